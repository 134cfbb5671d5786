#pragma once
// Draws the scene's UI widgets (images, labels, toggles, sliders, dropdowns, input fields) from their state,
// through the GUI pass's Dear ImGui draw list, beneath the modal windows. Text uses the GUI's DejaVu Sans
// font, whose atlas carries Latin Extended-A and the punctuation block.

#include <cstdint>
#include <functional>
#include <string>

namespace engine {

class Scene;

// The GL texture of an image's sprite by resource path.
using TextureLookup = std::function<unsigned int(const std::string& path)>;

// Appends the widgets of the scene to the current ImGui window's draw list. Call inside the GUI pass.
void drawUiWidgets(Scene& scene, const TextureLookup& textures);

// A hash of everything the UI shows (rectangles, colours, texts, widget states), so that the window can tell a
// still frame from a changed one.
std::uint64_t uiSignature(Scene& scene);

} // namespace engine
