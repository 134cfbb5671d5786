#pragma once
// Immediate-mode windows, drawn from Component::onGui. Rectangles are screen pixels (origin top-left,
// y down); a window's contents are placed in window coordinates (from the window's top-left corner). The
// calls are backed by Dear ImGui, which also runs headless, so a button can be pressed by injected input.
//
//   void onGui() override {
//       if (!zobrazDialog) return;
//       engine::gui::modalWindow(0, {200 * s, 300 * s, W - 400 * s, 600 * s}, [this](int id) { okno(id); },
//       title);
//   }
//   void okno(int) {
//       engine::gui::skin().label.fontSize = int(120 * s);
//       engine::gui::setColor({0, 1, 0, 1});
//       engine::gui::label({0, 80 * s, W - 400 * s, 400 * s}, text);
//       if (engine::gui::button({...}, "Ano")) { ... }
//   }

#include "engine/core/math.h"
#include "engine/ui/graphic.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::gui {

struct Style {
    int fontSize = 14; // pixels
    TextAlign alignment = TextAlign::UpperLeft;
    bool wordWrap = true;
    // When set, text that would not fit its rectangle at fontSize is drawn at the largest size that fits,
    // down to minFontSize (below which it is drawn at minFontSize and clipped). maxLines, when above 0,
    // also caps the lines the wrapped text may take: a rectangle that controls overlap can keep its text
    // clear of them.
    bool shrinkToFit = false;
    int minFontSize = 8;
    int maxLines = 0;
};

struct Skin {
    Style label{14, TextAlign::UpperLeft, true};
    Style button{14, TextAlign::MiddleCenter, false};
    Style window{14, TextAlign::UpperCenter, false};
};

// The skin of the running App's GUI passes; its styles stay as set until changed again, and a new App
// starts with the default one.
Skin& skin();

// The tint of what is drawn next (labels, buttons); white until set. It is reset to white at the start
// of each GUI pass.
void setColor(Color tint);
Color color();

// A modal window with an id, a rectangle and a title; `contents` draws its inside (given the id). While a
// modal window is up, presses go to it only: not to the UI widgets nor to the 3D objects behind.
// Returns the rectangle.
Rect modalWindow(int id, Rect rect, const std::function<void(int)>& contents, std::string_view title);

// The height of a modal window's title bar, in pixels: contents placed above it would lie under it.
float titleBarHeight();

// Inside a window's contents: a label and a button at rectangles in window coordinates.
void label(Rect rect, std::string_view text);
// True in the frame in which a press that began on the button is released over it.
bool button(Rect rect, std::string_view text);

// Engine internals, driven by the App.
// Every pointer event of a frame, in order (where the pointer is and whether it is held after it). A press
// and its release can come within one frame; the GUI then sees the press in one pass and the release in
// the next, so that no click on a window's button is lost however short it was.
void queuePointer(Vec2 position, bool held);
// `pointer` and `pointerHeld` are the pointer's state after the frame's events; the queued events come
// first, one press or release a pass.
void beginPass(Vec2 screenSize, float deltaSeconds, Vec2 pointer, bool pointerHeld);
void endPass();
// A modal window was drawn in the last pass.
bool modalActive();
// What the last pass drew, for tests and the renderer: windows and their controls in screen pixels.
struct DrawnItem {
    enum class Kind { Window, Label, Button } kind;
    int windowId = 0;
    Rect rect{};
    std::string text;
    Color tint{};
    int fontSize = 0;
    TextAlign alignment = TextAlign::UpperLeft;
    // The size the text was drawn at (below fontSize when the style shrank it to fit) and the box its lines
    // take, in screen pixels, before clipping to the rectangle.
    float drawnFontSize = 0;
    Rect textRect{};
};
const std::vector<DrawnItem>& lastPass();
// For a windowed driver: whether the last pass produced ImGui draw data to render (ImGui::GetDrawData()).
bool frameRendered();
// Calls `draw` in every pass (which then always opens an ImGui frame), just before the frame is
// rendered: the place to draw the UI widgets into ImGui's background draw list. nullptr removes it.
void setWidgetDrawer(std::function<void()> draw);
// Calls `draw` in every pass of the running App after the scene's components have drawn theirs: the place
// for screens that belong to no scene (what the run tells the player), which therefore sit above the scene's
// windows. It lasts as long as that App. Returns the id that removeOverlay takes. `back`, when given, answers
// the back key while the overlay shows a screen: it closes that screen and gives true, or gives false when
// nothing of it is on the screen.
int addOverlay(std::function<void()> draw, std::function<bool()> back = {});
// The same for an owner that outlives the runs (a game service's own windows, advertising, installed once for
// the process): every App draws it, below the overlays of its own, until the owner removes it.
int addLastingOverlay(std::function<void()> draw, std::function<bool()> back = {});
// Like addOverlay, drawn after the scene's retained widgets as well, for what no scene may cover.
int addForegroundOverlay(std::function<void()> draw);
// Removes a lasting overlay, or one of the running App's (call it while the App that it was added in runs).
void removeOverlay(int id);
// The back key for the overlays: the topmost one (added last) that shows a screen closes it. True when one
// did; the key is then theirs, and the scene does not see it.
bool backToOverlays();
// How many halved copies of the font atlas a renderer may sample text from, below the full size.
inline constexpr int kFontAtlasMipLevels = 3;
// Builds the font atlas (DejaVu Sans with Latin Extended-A, dashes and quotes) and the ImGui context, once;
// it touches nothing of a run, so a thread may build it while the window opens.
void init();
// Rasterises the font atlas again where a renderer has freed its pixels, as each window does once it has its
// font texture: a later window's backend would otherwise rasterise it itself, and lose what init() does to
// the glyphs for small text. Call it before a renderer builds its font texture; with the pixels there it
// does nothing.
void prepareFontAtlas();
// Destroys the ImGui context and its fonts. What the runs keep (skin, pointer, overlays) stays with them.
void shutdown();

} // namespace engine::gui
