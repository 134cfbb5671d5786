#include "engine/gui/gui.h"

#include "engine/core/context.h"
#include "engine/core/resources.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <filesystem>
#include <imgui.h>
#include <string>

namespace engine::gui {

namespace {
// The build copies the font into the resources, so a packaged game carries its own; a build whose
// resources lack it still finds the system's copy.
constexpr const char* kFontResource = "Fonts/DejaVuSans";
constexpr const char* kSystemFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kTitleFontSize = 18;
constexpr float kTextFontSize = 64; // drawn smaller or larger by scaling

// What belongs to ImGui's context rather than to a run: its fonts, whether one of its frames is open, and
// the window's drawer of the widgets. ImGui keeps its context once for the process (the library's own
// current-context pointer, made by init() and kept until shutdown()), and so does this.
struct ContextState {
    bool initialised = false;
    bool frameOpen = false;
    ImFont* titleFont = nullptr;
    ImFont* textFont = nullptr;
    std::function<void()> widgetDrawer;
};
ContextState& context() {
    static ContextState c;
    return c;
}

struct Overlays {
    std::vector<std::pair<int, std::function<void()>>> draw;
    std::vector<std::pair<int, std::function<bool()>>> backs;
    std::vector<std::pair<int, std::function<void()>>> foreground;

    void remove(int id) {
        std::erase_if(draw, [id](const auto& o) { return o.first == id; });
        std::erase_if(foreground, [id](const auto& o) { return o.first == id; });
        std::erase_if(backs, [id](const auto& o) { return o.first == id; });
    }
};

// What a run's GUI passes leave for the next one: the pointer, the skin and tint, what was drawn, and the
// overlays that the run's own parts (its notices) added. It belongs to the running App, so that a new run
// starts with none of the last one's.
struct State {
    bool modalThisPass = false, modalLastPass = false;
    Vec2 screen{1280, 720};
    float dt = 1.0f / 60;
    Vec2 pointer{};
    bool held = false;
    // Pointer events not yet shown to ImGui: each pass takes them up to and with the next press or release.
    std::deque<std::pair<Vec2, bool>> pending;
    Skin skin;
    Color tint{1, 1, 1, 1};
    std::vector<DrawnItem> drawn, last;
    int windowId = -1;
    Rect windowRect{};
    bool rendered = false;
    Overlays overlays;
};
State& st() {
    if (AppContext* a = AppContext::current()) {
        return a->owned<State>();
    }
    // Code that draws with no App running (tests of a component alone) has a state of its own.
    static State noApp;
    return noApp;
}

// The overlays of owners that outlive every run (a game service, the advertising, installed once for the
// process): each App that runs while they are there draws them, below its own.
Overlays& lasting() {
    static Overlays o;
    return o;
}

// Unique over the process, so that an owner that outlives one App can never remove another's overlay.
int nextOverlayId() {
    static int next = 1;
    return next++;
}

// Calls the overlays of a list. By index: an overlay may add or remove overlays while it draws.
inline void drawEach(const std::vector<std::pair<int, std::function<void()>>>& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::function<void()> draw = list[i].second;
        if (draw) {
            draw();
        }
    }
}

ImU32 toU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}

void openFrame() {
    ContextState& c = context();
    if (c.frameOpen) {
        return;
    }
    init();
    const State& s = st();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(s.screen.x > 0 ? s.screen.x : 1, s.screen.y > 0 ? s.screen.y : 1);
    io.DeltaTime = s.dt > 0 ? s.dt : 1.0f / 60;
    io.MousePos = ImVec2(s.pointer.x, s.pointer.y);
    io.MouseDown[0] = s.held;
    ImGui::NewFrame();
    c.frameOpen = true;
    // Labels and buttons outside any window go into one transparent window that covers the screen.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(io.DisplaySize);
    ImGui::Begin("##screen", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoBringToFrontOnFocus |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
}

Rect absolute(Rect r) {
    const State& s = st();
    if (s.windowId >= 0) {
        return {s.windowRect.x + r.x, s.windowRect.y + r.y, r.width, r.height};
    }
    return r;
}

ImFont* textFont() {
    return context().textFont ? context().textFont : ImGui::GetFont();
}

// The size `style` draws `text` at in `r`: its font size, or with shrinkToFit the largest size from there
// down to its minimum at which the wrapped text fits the rectangle (and its line cap).
float fittedSize(Rect r, std::string_view text, const Style& style) {
    float size = static_cast<float>(style.fontSize > 0 ? style.fontSize : 14);
    if (!style.shrinkToFit || text.empty()) {
        return size;
    }
    ImFont* font = textFont();
    const float smallest = std::min(size, static_cast<float>(std::max(style.minFontSize, 1)));
    const float wrapWidth = style.wordWrap ? r.width : 0.0f;
    for (; size > smallest; size -= 1) {
        ImVec2 extent = font->CalcTextSizeA(size, FLT_MAX, wrapWidth, text.data(), text.data() + text.size());
        // Lines follow each other at `size` pixels, but the letters of the first and the last line reach
        // beyond their line's box (accents above, descenders below) by the font's ascent and descent.
        const float lines = std::round(extent.y / size);
        const float ink = extent.y - size + (font->Ascent - font->Descent) * size / font->FontSize;
        bool fits = extent.x <= r.width + 0.5f && std::max(extent.y, ink) <= r.height + 0.5f &&
                    (style.maxLines <= 0 || lines <= static_cast<float>(style.maxLines));
        if (fits) {
            break;
        }
    }
    return size;
}

// Places text of `fontSize` pixels in `r` by the alignment, wrapping at the rectangle's width when asked.
// Returns the box the text's lines take.
Rect drawText(ImDrawList* list, Rect r, std::string_view text, float fontSize, TextAlign align, bool wrap,
              Color tint) {
    ImFont* font = textFont();
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    float wrapWidth = wrap ? r.width : 0.0f;
    ImVec2 extent = font->CalcTextSizeA(fontSize, FLT_MAX, wrapWidth, begin, end);
    int column = static_cast<int>(align) % 3, row = static_cast<int>(align) / 3;
    float x = r.x + (column == 0 ? 0 : column == 1 ? (r.width - extent.x) * 0.5f : r.width - extent.x);
    float y = r.y + (row == 0 ? 0 : row == 1 ? (r.height - extent.y) * 0.5f : r.height - extent.y);
    ImVec4 clip(r.x, r.y, r.x + r.width, r.y + r.height);
    list->AddText(font, fontSize, ImVec2(x, y), toU32(tint), begin, end, wrapWidth, &clip);
    return {x, y, extent.x, extent.y};
}
} // namespace

void init() {
    ContextState& s = context();
    if (s.initialised) {
        return;
    }
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Slovak and Czech letters (Latin Extended-A) and typographic dashes and quotes. The web page carries the
    // font cut down to these ranges (tools/assets/CMakeLists.txt): the two change together.
    static const ImWchar ranges[] = {0x0020, 0x00FF, 0x0100, 0x017F, 0x2010, 0x205E, 0};
    std::error_code ec;
    std::string fontFile = Resources::resolve(kFontResource, ResourceKind::Font).value_or(kSystemFontFile);
    if (std::filesystem::is_regular_file(fontFile, ec)) {
        s.titleFont = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), kTitleFontSize, nullptr, ranges);
        // The large text font is only ever drawn scaled from its atlas size, so horizontal oversampling adds
        // nothing to it but atlas width; and the atlas takes only the rows its letters need.
        ImFontConfig text;
        text.OversampleH = 1;
        io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
        // The atlas is sampled from smaller copies too (see the window's font texture): glyphs lie far
        // enough apart that the smallest copy used does not blend one into its neighbour, and lines are
        // drawn as shapes rather than from baked texels that the copies would blur.
        io.Fonts->TexGlyphPadding = 1 << kFontAtlasMipLevels;
        io.Fonts->Flags |= ImFontAtlasFlags_NoBakedLines;
        s.textFont = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), kTextFontSize, &text, ranges);
    }
    if (!s.titleFont) {
        s.titleFont = io.Fonts->AddFontDefault();
        s.textFont = s.titleFont;
    }
    prepareFontAtlas();
    ImGui::GetStyle().WindowRounding = 4;
    s.initialised = true;
}

void prepareFontAtlas() {
    ContextState& s = context();
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    if (atlas->TexPixelsAlpha8 || atlas->TexPixelsRGBA32) {
        return; // rasterised, and not yet handed to a renderer
    }
    ImGuiIO& io = ImGui::GetIO();
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    // A glyph drawn a seventh of its atlas size can be narrower than a pixel, and a quad that covers no
    // pixel's centre draws nothing: an "i" went missing at random places of a line. Each glyph of the scaled
    // font takes half its padding of empty atlas around it, so its quad always reaches a pixel's centre; the
    // advances, and so every layout, stay as they are.
    if (s.textFont && s.textFont != s.titleFont && width > 0 && height > 0) {
        const float grow = static_cast<float>(io.Fonts->TexGlyphPadding / 2);
        for (ImFontGlyph& g : s.textFont->Glyphs) {
            if (!g.Visible) {
                continue;
            }
            g.X0 -= grow;
            g.Y0 -= grow;
            g.X1 += grow;
            g.Y1 += grow;
            g.U0 -= grow / static_cast<float>(width);
            g.V0 -= grow / static_cast<float>(height);
            g.U1 += grow / static_cast<float>(width);
            g.V1 += grow / static_cast<float>(height);
        }
    }
}

void shutdown() {
    ContextState& c = context();
    if (!c.initialised) {
        return;
    }
    if (c.frameOpen) {
        ImGui::End();
        ImGui::EndFrame();
    }
    ImGui::DestroyContext();
    // The runs' state (the skin, the pointer, the overlays) is their Apps' and outlives a window.
    c = ContextState{};
}

Skin& skin() {
    return st().skin;
}
void setColor(Color tint) {
    st().tint = tint;
}
Color color() {
    return st().tint;
}

void beginPass(Vec2 screenSize, float deltaSeconds, Vec2 pointer, bool pointerHeld) {
    State& s = st();
    s.screen = screenSize;
    s.dt = deltaSeconds;
    // ImGui reads one button state per frame: a press and a release in the same frame would cancel out.
    // The events go in order, and the pass stops after the first one that changes the button; the rest
    // waits for the next pass. Nothing queued: the pointer's state after the frame.
    if (s.pending.empty()) {
        s.pointer = pointer;
        s.held = pointerHeld;
    }
    while (!s.pending.empty()) {
        auto [position, held] = s.pending.front();
        s.pending.pop_front();
        const bool change = held != s.held;
        s.pointer = position;
        s.held = held;
        if (change) {
            break;
        }
    }
    s.tint = {1, 1, 1, 1};
    s.modalThisPass = false;
    s.drawn.clear();
    if (context().widgetDrawer) {
        openFrame();
    }
}

void queuePointer(Vec2 position, bool held) {
    State& s = st();
    // A pointer that nothing reads (no window for many frames) must not pile up events.
    if (s.pending.size() >= 256) {
        s.pending.pop_front();
    }
    s.pending.emplace_back(position, held);
}

void endPass() {
    State& s = st();
    ContextState& c = context();
    // The lasting overlays first, below the run's own.
    drawEach(lasting().draw);
    drawEach(s.overlays.draw);
    if (c.frameOpen && c.widgetDrawer) {
        c.widgetDrawer();
    }
    // Above the retained widgets too (a scene's full-screen panel would hide them otherwise).
    drawEach(s.overlays.foreground);
    s.rendered = c.frameOpen;
    if (c.frameOpen) {
        ImGui::End(); // the screen window
        ImGui::Render();
        c.frameOpen = false;
    }
    s.modalLastPass = s.modalThisPass;
    s.last.swap(s.drawn);
}

bool frameRendered() {
    return st().rendered;
}
void setWidgetDrawer(std::function<void()> draw) {
    context().widgetDrawer = std::move(draw);
}

namespace {
int addTo(Overlays& o, std::function<void()> draw, std::function<bool()> back) {
    const int id = nextOverlayId();
    o.draw.emplace_back(id, std::move(draw));
    if (back) {
        o.backs.emplace_back(id, std::move(back));
    }
    return id;
}
} // namespace

int addOverlay(std::function<void()> draw, std::function<bool()> back) {
    return addTo(st().overlays, std::move(draw), std::move(back));
}

int addLastingOverlay(std::function<void()> draw, std::function<bool()> back) {
    return addTo(lasting(), std::move(draw), std::move(back));
}

int addForegroundOverlay(std::function<void()> draw) {
    const int id = nextOverlayId();
    st().overlays.foreground.emplace_back(id, std::move(draw));
    return id;
}

void removeOverlay(int id) {
    st().overlays.remove(id);
    lasting().remove(id);
}

bool backToOverlays() {
    // A copy: closing a screen may add or remove overlays. The run's own are drawn above the lasting ones,
    // so they are asked first.
    std::vector<std::function<bool()>> backs;
    for (const Overlays* o : {&lasting(), &st().overlays}) {
        for (const auto& b : o->backs) {
            backs.push_back(b.second);
        }
    }
    for (auto it = backs.rbegin(); it != backs.rend(); ++it) {
        if (*it && (*it)()) {
            return true;
        }
    }
    return false;
}

bool modalActive() {
    return st().modalLastPass;
}
const std::vector<DrawnItem>& lastPass() {
    return st().last;
}

Rect modalWindow(int id, Rect rect, const std::function<void(int)>& contents, std::string_view title) {
    openFrame();
    State& s = st();
    s.modalThisPass = true;
    s.drawn.push_back({DrawnItem::Kind::Window, id, rect, std::string(title), s.tint, s.skin.window.fontSize,
                       s.skin.window.alignment});
    std::string label = std::string(title) + "###window" + std::to_string(id);
    ImGui::SetNextWindowPos(ImVec2(rect.x, rect.y), ImGuiCond_Always);
    ImGui::SetNextWindowSize(ImVec2(rect.width, rect.height), ImGuiCond_Always);
    ImGui::SetNextWindowFocus();
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    const ContextState& c = context();
    if (c.titleFont) {
        ImGui::PushFont(c.titleFont);
    }
    bool open = ImGui::Begin(label.c_str(), nullptr,
                             ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                                 ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings |
                                 ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
    ImGui::PopStyleVar();
    if (open) {
        int outerId = s.windowId;
        Rect outerRect = s.windowRect;
        s.windowId = id;
        s.windowRect = rect;
        contents(id);
        s.windowId = outerId;
        s.windowRect = outerRect;
    }
    ImGui::End();
    if (c.titleFont) {
        ImGui::PopFont();
    }
    return rect;
}

float titleBarHeight() {
    const float padding = ImGui::GetCurrentContext() ? ImGui::GetStyle().FramePadding.y : 3.0f;
    return kTitleFontSize + 2 * padding;
}

void label(Rect rect, std::string_view text) {
    openFrame();
    State& s = st();
    Rect r = absolute(rect);
    const float size = fittedSize(r, text, s.skin.label);
    Rect box = drawText(ImGui::GetWindowDrawList(), r, text, size, s.skin.label.alignment,
                        s.skin.label.wordWrap, s.tint);
    s.drawn.push_back({DrawnItem::Kind::Label, s.windowId, r, std::string(text), s.tint,
                       s.skin.label.fontSize, s.skin.label.alignment, size, box});
}

bool button(Rect rect, std::string_view text) {
    openFrame();
    State& s = st();
    Rect r = absolute(rect);
    const float size = fittedSize(r, text, s.skin.button);
    s.drawn.push_back({DrawnItem::Kind::Button,
                       s.windowId,
                       r,
                       std::string(text),
                       s.tint,
                       s.skin.button.fontSize,
                       s.skin.button.alignment,
                       size,
                       {}});
    ImGui::SetCursorScreenPos(ImVec2(r.x, r.y));
    // Identified by caption and place, so that a button keeps its identity from the press to the release
    // even when what is drawn before it changes.
    ImGui::PushID(text.data(), text.data() + text.size());
    ImGui::PushID(static_cast<int>(rect.x) * 65536 + static_cast<int>(rect.y));
    bool pressed =
        ImGui::InvisibleButton("button", ImVec2(r.width > 0 ? r.width : 1, r.height > 0 ? r.height : 1));
    bool hovered = ImGui::IsItemHovered();
    bool active = ImGui::IsItemActive();
    ImGui::PopID();
    ImGui::PopID();
    float shade = active ? 0.55f : hovered ? 0.45f : 0.35f;
    Color back{s.tint.r * shade, s.tint.g * shade, s.tint.b * shade, 0.95f * s.tint.a};
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), toU32(back), 4.0f);
    s.drawn.back().textRect =
        drawText(list, r, text, size, s.skin.button.alignment, s.skin.button.wordWrap, s.tint);
    return pressed;
}

} // namespace engine::gui
