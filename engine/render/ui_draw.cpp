#include "engine/render/ui_draw.h"

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_view.h"
#include "engine/ui/widgets.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <imgui.h>
#include <vector>

namespace engine {
namespace {

ImU32 u32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                                                 std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// The largest font of the atlas: text is drawn scaled from it, so big labels stay sharp.
ImFont* textFont() {
    ImFont* best = ImGui::GetFont();
    for (ImFont* f : ImGui::GetIO().Fonts->Fonts)
        if (f->FontSize > best->FontSize)
            best = f;
    return best;
}

struct Line {
    const char* begin;
    const char* end;
    float width;
    bool ellipsis = false; // "…" follows the line (its width included)
};

// The start of the character after `p` (UTF-8), never past `end`.
const char* nextChar(const char* p, const char* end) {
    if (p >= end)
        return end;
    ++p;
    while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80)
        ++p;
    return p;
}

// The start of the character before `p` (UTF-8), never before `begin`.
const char* previousChar(const char* begin, const char* p) {
    while (p > begin) {
        --p;
        if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80)
            break;
    }
    return p;
}

constexpr const char* kEllipsis = "\xE2\x80\xA6"; // …

// Wrapped lines of `text` at `size` pixels within `wrapWidth` (0: no wrapping); "\r\n" breaks like "\n".
std::vector<Line> layout(ImFont* font, float size, float wrapWidth, std::string_view text) {
    std::vector<Line> lines;
    const char* p = text.data();
    const char* end = p + text.size();
    const float scale = size / font->FontSize;
    while (p <= end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* paraEnd = nl ? nl : end;
        const char* lineEnd = paraEnd;
        if (lineEnd > p && lineEnd[-1] == '\r')
            --lineEnd;
        const char* s = p;
        do {
            const char* e = lineEnd;
            if (wrapWidth > 0) {
                e = font->CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
                // A line always takes at least one whole character, however narrow the rectangle.
                if (e == s)
                    e = nextChar(s, lineEnd);
                while (e < lineEnd && (static_cast<unsigned char>(*e) & 0xC0) == 0x80)
                    ++e;
            }
            const char* trimmed = e;
            while (trimmed > s && trimmed[-1] == ' ')
                --trimmed;
            lines.push_back({s, trimmed, font->CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x});
            s = e;
            while (s < lineEnd && *s == ' ')
                ++s;
        } while (s < lineEnd);
        if (!nl)
            break;
        p = nl + 1;
    }
    return lines;
}

// Shortens the line at a character boundary until it and "…" take at most `width` pixels.
void cutWithEllipsis(ImFont* font, float size, float width, Line& l) {
    const float dots = font->CalcTextSizeA(size, FLT_MAX, 0, kEllipsis, kEllipsis + 3).x;
    const char* e = l.end;
    float w = l.width;
    while (e > l.begin && w + dots > width) {
        e = previousChar(l.begin, e);
        w = font->CalcTextSizeA(size, FLT_MAX, 0, l.begin, e).x;
    }
    while (e > l.begin && e[-1] == ' ')
        --e;
    l.end = e;
    l.width = font->CalcTextSizeA(size, FLT_MAX, 0, l.begin, e).x + dots;
    l.ellipsis = true;
}

// No glyph of the font is narrower than this share of its size; characters that advance by nothing are
// not in the atlas (a character missing from it is drawn as a "?").
constexpr float kNarrowestGlyph = 0.1f;

// The part of a label's text that its rectangle can show, at the smallest size the label may be drawn
// at: the lines that fit and one more, each cut after the characters that fit and one more (a cut line
// ends with "…", so that it still counts as too wide and never ends in a blank that would be trimmed).
// Fitting, cutting and drawing this part give what the whole text gives, however long it is: a name of
// megabytes costs what a screenful costs. '\r' advances by nothing and is not counted.
std::string shownPart(const Label& label, Rect r, float scale) {
    const std::string_view text = label.text;
    const float base = std::max(1.0f, label.fontSize * scale);
    const float smallest = label.shrinkToFit
                               ? std::min(base, std::max(1.0f, std::floor(label.smallestFontSize() * scale)))
                               : base;
    const auto lines = static_cast<std::size_t>(std::max(0.0f, r.height) / (smallest * 1.15f)) + 2;
    const auto perLine = static_cast<std::size_t>(std::max(0.0f, r.width) / (smallest * kNarrowestGlyph)) + 2;
    // A wrapped paragraph spreads its characters over the lines that fit.
    const std::size_t perParagraph = label.wordWrap ? perLine * lines : perLine;
    if (text.size() <= perParagraph) {
        return std::string(text);
    }
    std::string out;
    std::size_t p = 0;
    for (std::size_t line = 0; line < lines && p <= text.size(); ++line) {
        std::size_t count = 0, i = p;
        while (i < text.size() && text[i] != '\n' && count <= perParagraph) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            count += (c & 0xC0) != 0x80 && c != '\r' ? 1 : 0;
            if (count > perParagraph) {
                break;
            }
            ++i;
        }
        out.append(text.substr(p, i - p));
        if (i < text.size() && text[i] != '\n') {
            out += kEllipsis;
            const void* nl = std::memchr(text.data() + i, '\n', text.size() - i);
            i = nl ? static_cast<std::size_t>(static_cast<const char*>(nl) - text.data()) : text.size();
        }
        if (i >= text.size()) {
            break;
        }
        out += '\n';
        p = i + 1;
        if (line + 1 == lines && p < text.size()) {
            out += kEllipsis; // a line under the rectangle: there is more than fits
        }
    }
    return out;
}

// The labels of the running App's last pass: they point into its scene, so they live and go with it. Only
// the App's own pass draws.
struct DrawnLabelList {
    std::vector<DrawnLabel> list;
};
std::vector<DrawnLabel>& drawnLabelList() {
    return app().owned<DrawnLabelList>().list;
}

struct Fitted {
    float size = 0;
    std::vector<Line> lines;
};

// The size and lines of a label's text in its rectangle: the font size when all fits, else the largest size
// down to the label's smallest at which it fits, else the smallest with the lines that still do not fit cut
// with "…". A column of unwrapped lines (rows level with a neighbouring column) keeps its size and only cuts.
Fitted fitText(ImFont* font, const Label& label, std::string_view text, Rect r, float scale, float pad,
               float outline) {
    Fitted f;
    f.size = std::max(1.0f, label.fontSize * scale);
    const bool wrap = label.wordWrap;
    const float width = std::max(1.0f, r.width - 2 * pad);
    // The break that ends the last line starts no line under it: a column of ten rows that ends each row
    // with a break is ten lines high, not eleven.
    auto laid = [&](float size) {
        std::vector<Line> lines = layout(font, size, wrap ? width : 0, text);
        while (lines.size() > 1 && lines.back().begin == lines.back().end)
            lines.pop_back();
        return lines;
    };
    auto fits = [&](float size, const std::vector<Line>& lines) {
        if (size * 1.15f * static_cast<float>(lines.size()) + 2 * outline > r.height + 0.5f)
            return false;
        return std::all_of(lines.begin(), lines.end(),
                           [&](const Line& l) { return l.width <= width + 0.5f; });
    };
    f.lines = laid(f.size);
    if (!label.shrinkToFit || fits(f.size, f.lines))
        return f;
    const bool column = !wrap && f.lines.size() > 1;
    if (!column) {
        // Integer pixel sizes from the smallest up: the largest that fits, found by halving.
        int lo = static_cast<int>(std::max(1.0f, std::floor(label.smallestFontSize() * scale)));
        int hi = static_cast<int>(std::floor(f.size)) - 1;
        int best = 0;
        std::vector<Line> bestLines;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            std::vector<Line> lines = laid(static_cast<float>(mid));
            if (fits(static_cast<float>(mid), lines)) {
                best = mid;
                bestLines = std::move(lines);
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        if (best > 0) {
            f.size = static_cast<float>(best);
            f.lines = std::move(bestLines);
            return f;
        }
        f.size = std::max(1.0f, std::floor(label.smallestFontSize() * scale));
        f.lines = laid(f.size);
    }
    // What is left over is cut: the lines under the rectangle go, the last one kept ends with "…", and
    // every line too wide ends with "…" where it still fits.
    const auto keep =
        static_cast<std::size_t>(std::max(1.0f, std::floor((r.height - 2 * outline) / (f.size * 1.15f))));
    if (f.lines.size() > keep) {
        f.lines.resize(keep);
        cutWithEllipsis(font, f.size, width, f.lines.back());
    }
    for (Line& l : f.lines) {
        if (l.width > width + 0.5f)
            cutWithEllipsis(font, f.size, width, l);
    }
    return f;
}

// `caret`: the label shows a focused input field's text; a caret stands after its last character.
void drawLabel(ImDrawList* list, const Label& label, Rect r, float scale, bool caret = false) {
    if (label.text.empty() && !caret)
        return;
    ImFont* font = textFont();
    const float base = std::max(1.0f, label.fontSize * scale);
    // A large text's soft edge is wider, and so is its outline: a fifteenth of its size at the least.
    const float outline = label.outline.a > 0
                              ? std::max(1.0f, std::max(label.outlineWidth, label.fontSize / 15) * scale)
                              : 0.0f;
    Fitted fitted;
    std::string visible; // holds the text the lines point into
    float pad = 0;
    if (const auto* view = dynamic_cast<const TextView*>(&label)) {
        // Only the stretch that can show is laid out; wrapped lines beyond the rectangle drop off the top.
        const float lh = base * 1.15f;
        const int fit = std::max(1, static_cast<int>(r.height / lh));
        std::string_view slice = view->visibleSlice(fit);
        // The break that ends the last line starts no empty line under it.
        if (!slice.empty() && slice.back() == '\n')
            slice.remove_suffix(1);
        if (!slice.empty() && slice.back() == '\r')
            slice.remove_suffix(1);
        visible.assign(slice);
        fitted.size = base;
        fitted.lines = layout(font, base, label.wordWrap ? r.width : 0, visible);
        if (fitted.lines.size() > static_cast<std::size_t>(fit))
            fitted.lines.erase(fitted.lines.begin(), fitted.lines.end() - fit);
    } else {
        // A little room at the sides keeps neighbouring labels' texts a space apart.
        pad = base * 0.15f;
        visible = shownPart(label, r, scale);
        fitted = fitText(font, label, visible, r, scale, pad, outline);
    }
    const float size = fitted.size;
    const std::vector<Line>& lines = fitted.lines;
    const float lineHeight = size * 1.15f;
    const float inner = r.width - 2 * pad;
    // Unwrapped lines may be wider than the rectangle: they are cut at its edges.
    if (!label.wordWrap)
        list->PushClipRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), true);
    const float height = lineHeight * static_cast<float>(lines.size());
    const int column = static_cast<int>(label.align) % 3, row = static_cast<int>(label.align) / 3;
    float y = r.y + (row == 0   ? outline
                     : row == 1 ? (r.height - height) * 0.5f
                                : r.height - height - outline);
    const Color drawn = label.drawnColor();
    const ImU32 col = u32(drawn);
    // The ring stays as dark as asked under a translucent text colour; only a fade takes it along.
    const ImU32 ring = u32({label.outline.r, label.outline.g, label.outline.b,
                            label.outline.a * std::clamp(label.fadeAlpha(), 0.0f, 1.0f)});
    ImVec2 caretAt(r.x + (column == 0 ? pad : column == 1 ? r.width * 0.5f : r.width - pad), y);
    DrawnLabel record{&label, r, {}, size, {}};
    float left = FLT_MAX, right = -FLT_MAX;
    const float dotsWidth = font->CalcTextSizeA(size, FLT_MAX, 0, kEllipsis, kEllipsis + 3).x;
    auto text = [&](ImVec2 at, ImU32 c, const Line& l) {
        list->AddText(font, size, at, c, l.begin, l.end);
        if (l.ellipsis)
            list->AddText(font, size, ImVec2(at.x + l.width - dotsWidth, at.y), c, kEllipsis, kEllipsis + 3);
    };
    for (const Line& l : lines) {
        float x = r.x + pad + (column == 0 ? 0 : column == 1 ? (inner - l.width) * 0.5f : inner - l.width);
        const ImVec2 at(x, y + (lineHeight - size) * 0.5f);
        if (outline > 0) {
            // Copies at half and at the full width in eight directions: the ring has no gaps beside thin
            // strokes.
            for (float w : {outline * 0.5f, outline}) {
                const float d = w * 0.7071f;
                const ImVec2 around[8] = {{w, 0}, {-w, 0}, {0, w},  {0, -w},
                                          {d, d}, {-d, d}, {d, -d}, {-d, -d}};
                for (ImVec2 o : around)
                    text(ImVec2(at.x + o.x, at.y + o.y), ring, l);
            }
        }
        text(at, col, l);
        caretAt = ImVec2(x + l.width, y);
        left = std::min(left, x - outline);
        right = std::max(right, x + l.width + outline);
        if (!record.shown.empty())
            record.shown += '\n';
        record.shown.append(l.begin, l.end);
        if (l.ellipsis)
            record.shown += kEllipsis;
        y += lineHeight;
    }
    if (!lines.empty()) {
        const float top = r.y + (row == 0   ? outline
                                 : row == 1 ? (r.height - height) * 0.5f
                                            : r.height - height - outline);
        record.textRect = {left, top - outline, right - left, height + 2 * outline};
    }
    drawnLabelList().push_back(std::move(record));
    if (caret) {
        const float w = std::max(2.0f, size * 0.08f);
        const float x = std::min(caretAt.x + w, r.x + r.width - w);
        list->AddRectFilled(ImVec2(x, caretAt.y + lineHeight * 0.1f),
                            ImVec2(x + w, caretAt.y + lineHeight * 0.9f), col);
    }
    if (!label.wordWrap)
        list->PopClipRect();
}

struct Drawer {
    ImDrawList* list;
    const TextureLookup& textures;
    std::vector<const Dropdown*> openLists;
    const Label* caretLabel = nullptr; // the text label of the focused input field

    void object(GameObject& o) {
        if (!o.activeSelf())
            return;
        if (RectTransform* rt = o.rectTransform()) {
            Rect r = rt->screenRect();
            ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
            float scale = std::abs(o.transform().lossyScale().y);
            for (const auto& c : o.components()) {
                if (!c->enabled())
                    continue;
                if (auto* img = dynamic_cast<const Image*>(c.get())) {
                    Color col = img->drawnColor();
                    if (img->sprite)
                        list->AddImage(reinterpret_cast<ImTextureID>(
                                           static_cast<std::uintptr_t>(textures(img->sprite.path))),
                                       a, b, ImVec2(0, 0), ImVec2(1, 1), u32(col));
                    else
                        list->AddRectFilled(a, b, u32(col));
                } else if (auto* label = dynamic_cast<const Label*>(c.get())) {
                    drawLabel(list, *label, r, scale, label == caretLabel);
                } else if (auto* toggle = dynamic_cast<const Toggle*>(c.get())) {
                    float side = std::min(r.height, r.width) * 0.8f;
                    ImVec2 p(r.x + r.height * 0.1f, r.y + (r.height - side) * 0.5f);
                    Color tint = toggle->interactable ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1};
                    list->AddRectFilled(p, ImVec2(p.x + side, p.y + side), u32(tint), side * 0.12f);
                    list->AddRect(p, ImVec2(p.x + side, p.y + side), u32({0.2f, 0.2f, 0.2f, 1}), side * 0.12f,
                                  0, 2);
                    if (toggle->isOn()) {
                        ImVec2 q[3] = {{p.x + side * 0.2f, p.y + side * 0.52f},
                                       {p.x + side * 0.42f, p.y + side * 0.75f},
                                       {p.x + side * 0.8f, p.y + side * 0.25f}};
                        list->AddPolyline(q, 3, u32({0.1f, 0.5f, 0.1f, 1}), 0, std::max(2.0f, side * 0.14f));
                    }
                } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
                    float range = slider->maxValue() - slider->minValue();
                    float t = range > 0 ? (slider->value() - slider->minValue()) / range : 0;
                    float cy = r.y + r.height * 0.5f, h = std::max(2.0f, r.height * 0.25f);
                    list->AddRectFilled(ImVec2(r.x, cy - h * 0.5f), ImVec2(r.x + r.width, cy + h * 0.5f),
                                        u32({0.35f, 0.35f, 0.35f, 1}), h * 0.5f);
                    const Rect track = Slider::knobTrack(r);
                    list->AddRectFilled(ImVec2(r.x, cy - h * 0.5f),
                                        ImVec2(track.x + track.width * t, cy + h * 0.5f),
                                        u32({0.85f, 0.75f, 0.3f, 1}), h * 0.5f);
                    list->AddCircleFilled(
                        ImVec2(track.x + track.width * t, cy), Slider::knobRadius(r),
                        u32(slider->interactable ? Color{1, 1, 1, 1} : Color{0.6f, 0.6f, 0.6f, 1}));
                } else if (auto* dd = dynamic_cast<const Dropdown*>(c.get())) {
                    float s = r.height * 0.18f;
                    ImVec2 m(r.x + r.width - r.height * 0.5f, r.y + r.height * 0.5f);
                    list->AddTriangleFilled(ImVec2(m.x - s, m.y - s * 0.5f), ImVec2(m.x + s, m.y - s * 0.5f),
                                            ImVec2(m.x, m.y + s * 0.7f), u32({0.2f, 0.2f, 0.2f, 1}));
                    if (dd->isOpen())
                        openLists.push_back(dd);
                } else if (auto* field = dynamic_cast<const InputField*>(c.get())) {
                    if (field->focused()) {
                        list->AddRect(a, b, u32({0.2f, 0.5f, 1, 1}), 0, 0, 3);
                        caretLabel = field->textLabel();
                    }
                }
            }
        }
        for (const auto& child : o.children())
            object(*child);
    }

    void dropdownLists() {
        ImFont* font = textFont();
        for (const Dropdown* dd : openLists) {
            for (int i = 0; i < static_cast<int>(dd->options().size()); ++i) {
                Rect r = dd->rowScreenRect(i);
                Color bg = i == dd->value() ? Color{0.8f, 0.85f, 1, 1} : Color{1, 1, 1, 1};
                list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), u32(bg));
                list->AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                              u32({0.6f, 0.6f, 0.6f, 1}));
                float size = r.height * 0.5f;
                const std::string& t = dd->options()[static_cast<std::size_t>(i)];
                list->AddText(font, size, ImVec2(r.x + r.height * 0.3f, r.y + (r.height - size) * 0.5f),
                              u32({0.1f, 0.1f, 0.1f, 1}), t.data(), t.data() + t.size());
            }
        }
    }
};

struct Hash {
    std::uint64_t h = 1469598103934665603ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 1099511628211ull;
        }
    }
    template <class T> void value(const T& v) { bytes(&v, sizeof v); }
    // Which object it is, as its address: another object in the same place is another picture.
    void address(const void* p) { value(reinterpret_cast<std::uintptr_t>(p)); }
    void text(const std::string& s) {
        bytes(s.data(), s.size());
        value(s.size());
    }
};

void signature(Hash& h, GameObject& o) {
    if (!o.activeSelf())
        return;
    h.address(&o);
    if (RectTransform* rt = o.rectTransform()) {
        Rect r = rt->screenRect();
        h.value(r);
        for (const auto& c : o.components()) {
            h.value(c->enabled());
            if (auto* g = dynamic_cast<const Graphic*>(c.get()))
                h.value(g->drawnColor());
            if (auto* v = dynamic_cast<const TextView*>(c.get())) {
                // What can show and how long the text is: hashing a log of megabytes every frame would cost
                // more than drawing it.
                h.text(std::string(v->visibleSlice(v->linesThatFit())));
                h.value(v->text.size());
                h.value(v->scrollBack());
            } else if (auto* l = dynamic_cast<const Label*>(c.get())) {
                // What the label can show, which is all of any text that fits its rectangle.
                h.text(shownPart(*l, r, std::abs(o.transform().lossyScale().y)));
                h.value(l->text.size());
            }
            if (auto* t = dynamic_cast<const Toggle*>(c.get()))
                h.value(t->isOn());
            if (auto* s = dynamic_cast<const Slider*>(c.get()))
                h.value(s->value());
            if (auto* d = dynamic_cast<const Dropdown*>(c.get())) {
                h.value(d->isOpen());
                h.value(d->value());
            }
            if (auto* f = dynamic_cast<const InputField*>(c.get()))
                h.value(f->focused());
        }
    }
    for (const auto& child : o.children())
        signature(h, *child);
}

} // namespace

const std::vector<DrawnLabel>& drawnLabels() {
    static const std::vector<DrawnLabel> none;
    return hasApp() ? drawnLabelList() : none;
}

void drawUiWidgets(Scene& scene, const TextureLookup& textures) {
    drawnLabelList().clear();
    Drawer d{ImGui::GetWindowDrawList(), textures, {}};
    d.list->PushClipRectFullScreen();
    for (const auto& root : scene.roots())
        d.object(*root);
    d.dropdownLists();
    d.list->PopClipRect();
}

std::uint64_t uiSignature(Scene& scene) {
    Hash h;
    for (const auto& root : scene.roots())
        signature(h, *root);
    return h.h;
}

} // namespace engine
