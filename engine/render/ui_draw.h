#pragma once
// Draws the scene's UI widgets (images, labels, toggles, sliders, dropdowns, input fields) from their state,
// through the GUI pass's Dear ImGui draw list, beneath the modal windows. Text uses the GUI's DejaVu Sans
// font, whose atlas carries Latin Extended-A and the punctuation block.

#include "engine/core/math.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Scene;

// The GL texture of an image's sprite by resource path.
using TextureLookup = std::function<unsigned int(const std::string& path)>;

class Label;

// A label as the last pass drew it: its rectangle, the box its letters take (outline included) and the size
// they were drawn at, in screen pixels, and the lines it showed ("…" where they were cut), joined by "\n".
// The running App keeps them (none without one).
struct DrawnLabel {
    const Label* label = nullptr;
    Rect rect{};
    Rect textRect{};
    float fontSize = 0;
    std::string shown;
};
const std::vector<DrawnLabel>& drawnLabels();

// Appends the widgets of the scene to the current ImGui window's draw list. Call inside the GUI pass.
void drawUiWidgets(Scene& scene, const TextureLookup& textures);

// A hash of everything the UI shows (rectangles, colours, texts, widget states), so that the window can tell
// a still frame from a changed one.
std::uint64_t uiSignature(Scene& scene);

} // namespace engine
