#pragma once
// Routing of the pointer to UI widgets and the focus for text entry. The App asks here first whether a
// press lands on the UI; only presses that miss every widget and blocking panel go on to the 3D pick.

#include "engine/core/math.h"

namespace engine {

class Scene;
class GameObject;
class Selectable;
class InputField;
struct InputEvent;

namespace ui {

// The topmost raycast target under a screen point: the last one drawn (latest in depth-first order of the
// tree as it stands, sibling moves included) that is active, enabled and contains the point; nullptr when
// none.
GameObject* hitTest(Scene& scene, Vec2 screenPoint);
// True when a press at the point is taken by the UI.
bool overUi(Scene& scene, Vec2 screenPoint);

// Handles one pointer or key event for the UI. Returns true when the UI took it. Keys go to the focused input
// field, then to an open dropdown (Up, Down, Enter), then to the slider or toggle used last (the arrow keys
// step a slider, Space flips a toggle).
bool handleEvent(Scene& scene, const InputEvent& event);
// Forgets the control holding the pointer and the focus (a scene is going).
void reset();
InputField* focusedField();
// Gives `field` the keyboard focus (any other field loses it), as a tap on it would.
void focus(InputField& field);

// Fits every canvas of the scene to the screen, keeping anchored positions when the size changes.
void fitCanvases(Scene& scene, Vec2 screenSize);

} // namespace ui
} // namespace engine
