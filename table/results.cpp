// What the table tells about the players outside the turn: the ranked results at the end of a game, the
// statistics panel, the players list, and the window in which a person confirms leaving the table.

#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/utf8.h"
#include "engine/gui/gui.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "menus/nastavenia.h"
#include "table/announcements.h"
#include "table/stat_portrait.h"
#include "table/text_skript.h"

#include <string>
#include <utility>

namespace {

constexpr engine::Color zelena{0, 1, 0, 1};
constexpr engine::Color zlta{1, 0.92156863f, 0.015686275f, 1};

// The roster of the game state; null when there is none (a table started without the menus).
jHraci* roster() {
    return nastavenia::varStavHry() ? &nastavenia::varStavHry()->hraci : nullptr;
}

// A name as the players list and the statistics show it. Both are rebuilt every frame while their panel is
// open, and their columns show a few dozen characters before the label cuts the line with "…"; the save
// file allows a name of any length, so a name of megabytes is cut here, long before anything would show.
constexpr std::size_t znakovMenaVStlpci = 256;
std::string_view menoVStlpci(const std::string& meno) {
    return engine::utf8Prefix(meno, znakovMenaVStlpci);
}

} // namespace

std::vector<TextSkript::Miesto> TextSkript::poradieVysledkov() const {
    // Equal points share a rank; the next different score takes the next number (1, 1, 2).
    std::vector<Miesto> out;
    int poradie = 0;
    long long predosle = -1;
    for (const Hrac* h : arrayHraci_) {
        if (!h) {
            continue;
        }
        if (h->body != predosle) {
            ++poradie;
        }
        out.push_back({poradie, h});
        predosle = h->body;
    }
    return out;
}

void TextSkript::vyhodnotenie() {
    nastavText("txtVyhMena", "");
    nastavText("txtVyhBody", "");
    openVyhodnotenie();

    // Highest first, by exactly this selection sort: for each place from the end, the first entry with
    // the fewest points among those before it goes there. Ties therefore do not keep the roster order.
    const int n = static_cast<int>(arrayHraci_.size());
    auto body = [this](int i) {
        return arrayHraci_[static_cast<std::size_t>(i)] ? arrayHraci_[static_cast<std::size_t>(i)]->body : 0;
    };
    for (int i = n - 1; i >= 1; --i) {
        int a = 0;
        for (int j = 1; j <= i; ++j) {
            if (body(j) < body(a)) {
                a = j;
            }
        }
        std::swap(arrayHraci_[static_cast<std::size_t>(a)], arrayHraci_[static_cast<std::size_t>(i)]);
    }

    std::string mena, bodyText;
    for (const Miesto& m : poradieVysledkov()) {
        mena += std::to_string(m.poradie) + ". " + m.hrac->meno + "\r\n";
        bodyText += std::to_string(m.hrac->body) + "\r\n";
    }
    nastavText("txtVyhMena", mena);
    nastavText("txtVyhBody", bodyText);

    // Everyone tied with the highest score has won.
    if (const Hrac* prvy = arrayHraci_.empty() ? nullptr : arrayHraci_.front()) {
        std::string vitazi;
        int pocetVitazov = 0;
        for (const Hrac* h : arrayHraci_) {
            if (h && h->body == prvy->body) {
                vitazi += (vitazi.empty() ? "" : ", ") + h->meno;
                ++pocetVitazov;
            }
        }
        Oznamy::ohlas(*this, {pocetVitazov == 1 ? "OznamVitaz" : "OznamVitazi",
                              "OznamVitazBody",
                              {vitazi, std::to_string(prvy->body)},
                              true});
    }

    // The kept log covers one game; the log panel keeps showing it until the next line is written.
    if (nastavenia::varStavHry()) {
        nastavenia::varStavHry()->logAutomatu.clear();
    }

    uspechyNaKonciHry();
}

void TextSkript::openVyhodnotenie() {
    engine::GameObject* panel = najdi("PanelVyhodnotenie");
    if (panel) {
        panel->transform().setPosition(polohaVyhodnotenia_);
        navrch(panel);
    }
    vyhodnotenieOtvorene_ = true;
    prehrajZvuk(zvPotlesk);
    if (panel) {
        startSequence(ZoomObject(panel->transform()));
    }
}

void TextSkript::closeVyhodnotenie() {
    if (engine::GameObject* panel = najdi("PanelVyhodnotenie")) {
        panel->transform().setPosition(newPolohaVyhodnotenia_);
    }
    vyhodnotenieOtvorene_ = false;
    novaHraPonuknuta_ = true;
    ukazNovuHru();
    rozlozStol();
    zobrazInterstitial();
    zobrazClonu();
}

void TextSkript::openStat() {
    if (engine::GameObject* panel = najdi("PanelStatistika")) {
        panel->transform().setPosition(polohaStatistiky_);
        navrch(panel);
    }
    statIsOpen_ = true;
}

void TextSkript::closeStat() {
    if (engine::GameObject* panel = najdi("PanelStatistika")) {
        panel->transform().setPosition(newPolohaStatistiky_);
    }
    statIsOpen_ = false;
}

void TextSkript::vyplnStatistiku() {
    std::string mena, hody, nulove, bankroty, maxPlatny, maxNeplatny;
    if (jHraci* r = roster()) {
        for (int i = 0; i < r->pocHracov; ++i) {
            const Hrac& h = r->getHrac(i);
            mena.append(menoVStlpci(h.meno)).append("\r\n");
            hody += std::to_string(h.pocHodov) + "\r\n";
            nulove += std::to_string(h.pocNulovychHodov) + "\r\n";
            bankroty += std::to_string(h.pocBankrotov) + "\r\n";
            maxPlatny += std::to_string(h.maxPlatnyHod) + "\r\n";
            maxNeplatny += std::to_string(h.maxNeplatnyHod) + "\r\n";
        }
    }
    nastavText("txtStMena", mena);
    nastavText("txtStHody", hody);
    nastavText("txtStNulove", nulove);
    nastavText("txtStBankroty", bankroty);
    nastavText("txtStMaxPlatny", maxPlatny);
    nastavText("txtStMaxNeplatny", maxNeplatny);
    if (engine::GameObject* panel = najdi("PanelStatistika")) {
        statPortret::skopirujMena(*panel);
    }
}

void TextSkript::vyplnZoznamHracov() {
    std::string mena, bodyText;
    if (jHraci* r = roster()) {
        for (int i = 0; i < r->pocHracov; ++i) {
            const Hrac& h = r->getHrac(i);
            mena.append(menoVStlpci(h.meno)).append("\r\n");
            bodyText += std::to_string(h.body) + "\r\n";
        }
    }
    nastavText("txtMenaHracov", mena);
    nastavText("txtBodyHracov", bodyText);
    zvyrazniHraca();
}

void TextSkript::zvyrazniHraca() {
    engine::GameObject* pas = panelHracov ? panelHracov->findInChildren("ZvyraznenieHraca") : nullptr;
    engine::GameObject* mena = panelHracov ? panelHracov->findInChildren("txtMenaHracov") : nullptr;
    if (!pas || !pas->rectTransform() || !mena || !mena->rectTransform()) {
        return;
    }
    const jHraci* r = roster();
    const bool je = r && r->aktualHrac >= 0 && r->aktualHrac < r->pocHracov;
    pas->setActive(je);
    if (!je) {
        return;
    }
    // One row of the names column: its lines are as high as the renderer spaces them.
    const auto* label = mena->getComponent<engine::Label>();
    const float riadok = label ? label->fontSize * 1.15f : 0;
    const engine::Vec2 hore = mena->rectTransform()->anchoredPosition();
    engine::RectTransform* p = pas->rectTransform();
    p->setSizeDelta({p->sizeDelta().x, riadok});
    p->setAnchoredPosition({p->anchoredPosition().x, hore.y - riadok * static_cast<float>(r->aktualHrac)});
}

bool TextSkript::poNulovomHode() const {
    const std::string info = citajText("txtMaloStaci");
    return info == hlaskaNic_ || info == hlaskaBANKROT_;
}

void TextSkript::onGui() {
    if (!zobrazDialogUkoncenia_) {
        return;
    }
    const float s = canvas_ ? canvas_->scaleFactor() : 1.0f;
    const float w = sirkaObrazovky();
    const std::string titul = LMan_.getString("Ukoncenie");
    engine::gui::modalWindow(
        0, {200 * s, 300 * s, w - 400 * s, 600 * s}, [this](int id) { ukoncovacieOkno(id); }, titul);
}

void TextSkript::ukoncovacieOkno(int windowID) {
    (void)windowID;
    const float s = canvas_ ? canvas_->scaleFactor() : 1.0f;
    const float w = sirkaObrazovky();
    const float sirka = w - 400 * s;

    engine::gui::Skin& skin = engine::gui::skin();
    skin.label.fontSize = static_cast<int>(120 * s);
    skin.button.fontSize = static_cast<int>(120 * s);
    skin.label.alignment = engine::TextAlign::UpperCenter;
    // The label's rectangle reaches down under the buttons, and a long translation wraps into a third line
    // there: the text keeps to two lines, above the buttons, in a smaller font when it must.
    const engine::gui::Style predtym = skin.label;
    skin.label.shrinkToFit = true;
    skin.label.maxLines = 2;
    skin.label.minFontSize = static_cast<int>(40 * s);

    engine::gui::setColor(zelena);
    engine::gui::label({0, 80 * s, sirka, 400 * s}, LMan_.getString("Prerusenie"));
    // The fitting is this label's own; other windows' labels keep the skin's.
    skin.label.shrinkToFit = predtym.shrinkToFit;
    skin.label.maxLines = predtym.maxLines;
    skin.label.minFontSize = predtym.minFontSize;

    engine::gui::setColor(zlta);
    if (engine::gui::button({0.5f * sirka - 350 * s, 390 * s, 300 * s, 160 * s}, LMan_.getString("Ano"))) {
        // A throw that has just scored nothing would be replayed after a return; the dice pass first.
        if (poNulovomHode()) {
            odovzdajKocky(false);
        }
        DestroyBannerAd();
        DestroyInterstAd();
        zobrazDialogUkoncenia_ = false;
        pridajDoLogu("------- STOP -------\r\n");
        // The time scale is engine-wide: a curtain raised behind this window (a computer's pass can raise
        // it) would otherwise freeze the menu's timed steps too.
        if (engine::time().timeScale == 0) {
            engine::time().timeScale = 1;
        }
        if (engine::hasApp()) {
            engine::app().loadScene("hlMenu");
        }
    } else if (engine::gui::button({0.5f * sirka + 50 * s, 390 * s, 300 * s, 160 * s},
                                   LMan_.getString("Nie"))) {
        zobrazDialogUkoncenia_ = false;
    }
}
