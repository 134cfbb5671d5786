// The review window of the results panel: for each player of the finished game what their choices gave
// away against the best play (in total and the three costliest decisions with their dice), how often they
// chose the best, and their luck, from the record of prehlad.h. The game draws it as one of its own modal
// windows over the table, sized to the screen, in the table's language.

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/gui/gui.h"
#include "engine/ui/canvas.h"
#include "table/announcements.h"
#include "table/prehlad.h"
#include "table/text_skript.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

constexpr engine::Color biela{1, 1, 1, 1};
constexpr engine::Color zlta{1, 0.92156863f, 0.015686275f, 1};
constexpr int oknoId = 22;

std::string jednoDesatinne(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return b;
}

std::string znamienko(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%+.0f", v);
    return b;
}

class PrehladOkno : public engine::Component {
public:
    TextSkript* stol = nullptr;
    bool otvorene = false;
    std::string text;

    void onGui() override {
        if (!otvorene || !stol) {
            return;
        }
        const engine::Vec2 obrazovka = engine::screenSize();
        const float s = stol->canvas() ? stol->canvas()->scaleFactor() : 1.0f;
        const float okraj = std::min(60 * s, obrazovka.x * 0.04f);
        const engine::Rect r{okraj, okraj, obrazovka.x - 2 * okraj, obrazovka.y - 2 * okraj};
        engine::gui::modalWindow(
            oknoId, r, [this, r, s](int) { obsah(r, s); }, stol->LMan().getString("PrehladNadpis"));
    }

    // For a script's `print` of the table's controller: whether the window is open and what it shows.
    std::string describe() const override { return otvorene ? "review=open\n" + text : "review=closed"; }

private:
    void obsah(const engine::Rect& r, float s) {
        engine::gui::Skin& skin = engine::gui::skin();
        const engine::gui::Style predtym = skin.label;
        const float hore = engine::gui::titleBarHeight() + 10 * s;
        const float tlacidlo = 120 * s;
        // The whole review in one label that wraps and, on a small screen or with many players, shrinks to
        // fit above the close button.
        skin.label.fontSize = static_cast<int>(40 * s);
        skin.label.alignment = engine::TextAlign::UpperLeft;
        skin.label.shrinkToFit = true;
        skin.label.minFontSize = 8;
        skin.label.maxLines = 0;
        engine::gui::setColor(biela);
        engine::gui::label({20 * s, hore, r.width - 40 * s, r.height - hore - tlacidlo - 40 * s}, text);
        skin.label = predtym;
        skin.button.fontSize = static_cast<int>(56 * s);
        engine::gui::setColor(zlta);
        const float sirka = std::min(420 * s, r.width - 40 * s);
        if (engine::gui::button({(r.width - sirka) / 2, r.height - tlacidlo - 20 * s, sirka, tlacidlo},
                                stol->LMan().getString("PrehladZavri"))) {
            otvorene = false;
        }
    }
};

std::string textPrehladu(const Lang& l, const review::Record& z) {
    std::string out;
    for (const review::PlayerSummary& p : review::summarize(z)) {
        out += p.name + "\n";
        out += "  " + Oznamy::vypln(l.getString("PrehladDal"), {jednoDesatinne(p.givenAway)}) + "\n";
        out += "  " +
               Oznamy::vypln(l.getString("PrehladNajlepsie"),
                             {std::to_string(p.bestChosen), std::to_string(p.decisions)}) +
               "\n";
        if (!p.costliest.empty()) {
            out += "  " + l.getString("PrehladNajdrahsie") + "\n";
            for (const review::Decision& d : p.costliest) {
                out += "    " +
                       Oznamy::vypln(l.getString("PrehladTah"),
                                     {std::to_string(d.turn), std::to_string(d.points), review::diceText(d),
                                      l.getString(d.throwOn ? "PrehladHodil" : "PrehladZapisal"),
                                      jednoDesatinne(d.givenAway())}) +
                       "\n";
            }
        }
        out += "  " +
               Oznamy::vypln(
                   l.getString("PrehladStastie"),
                   {std::to_string(p.banked), std::to_string(std::lround(p.expected)), znamienko(p.luck)}) +
               "\n";
    }
    return out;
}

} // namespace

namespace prehlad {

void otvor(TextSkript& stol) {
    engine::GameObject* o = stol.gameObject();
    if (!o) {
        return;
    }
    auto* okno = o->getComponent<PrehladOkno>();
    if (!okno) {
        okno = o->addComponent<PrehladOkno>();
        okno->stol = &stol;
    }
    okno->text = textPrehladu(stol.LMan(), zaznam());
    okno->otvorene = true;
}

bool otvorene(const TextSkript& stol) {
    engine::GameObject* o = stol.gameObject();
    auto* okno = o ? o->getComponent<PrehladOkno>() : nullptr;
    return okno && okno->otvorene;
}

void zavri(TextSkript& stol) {
    engine::GameObject* o = stol.gameObject();
    if (auto* okno = o ? o->getComponent<PrehladOkno>() : nullptr) {
        okno->otvorene = false;
    }
}

} // namespace prehlad
