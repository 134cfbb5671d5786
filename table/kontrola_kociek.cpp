/*
 * Builds a view over the statistics panel that lets a player compare the dice thrown with what
 * fair dice would give: a bar chart of the faces, a verdict on them, and the measured rate of zero
 * throws beside the exact chance. One half covers the current game and the other all games. The
 * widgets are created once and kept hidden; opening the view reads the counts and writes them into
 * those widgets. Laying out moves the same widgets between a side-by-side and a stacked
 * arrangement, and both paths share the halves' vertical shifts, so that bars stay on their
 * chart's foot whichever ran last.
 */
#include "table/kontrola_kociek.h"

#include "dice/counts/dice_counts.h"
#include "dice/optimum/optimum.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "table/text_skript.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

// The statistics panel is 1560 × 820 canvas units; the view covers it, laid out from its top-left corner.
constexpr float kSirkaStlpca = 720;                  // one half: this game, all games
// With a width of 720 the halves span 40 to 760 and 800 to 1520, which leaves a margin of 40 at
// both sides of a panel 1560 wide.
constexpr std::array<float, 2> kStlpecX = {40, 800}; // left edges of the halves
constexpr float kGrafY = 190, kGrafVyska = 260;      // the bar chart's top and height
constexpr float kPlnyPodiel = 1.0f / 3;              // a bar of full height: twice the fair share
constexpr float kSirkaStlpceka = 70, kRozostup = 110;

constexpr engine::Color kBiela{1, 1, 1, 1};
constexpr engine::Color kSeda{0.85f, 0.85f, 0.85f, 1};
constexpr engine::Color kZlta{1, 0.92156863f, 0.015686275f, 1};
constexpr engine::Color kZelena{0, 1, 0, 1};
constexpr engine::Color kCervena{1, 0, 0, 1};

// A child of `rodic` placed from the parent's top-left corner: x to the right, y down, in canvas units.
engine::GameObject* prvok(engine::GameObject& rodic, const std::string& meno, float x, float y, float w,
                          float h) {
    engine::GameObject* o = rodic.addChild(meno);
    engine::RectTransform& r = o->addRectTransform();
    // Anchors and pivot all sit on the top-left corner, so the size delta is the plain size and
    // the anchored position the plain offset. Canvas y grows upwards, hence the minus sign.
    // Positions read back from these objects need the same sign change.
    r.setAnchors({0, 1}, {0, 1});
    r.setPivot({0, 1});
    r.setSizeDelta({w, h});
    r.setAnchoredPosition({x, -y});
    return o;
}

engine::Label* text(engine::GameObject& rodic, const std::string& meno, float x, float y, float w, float h,
                    const std::string& obsah, float velkost, engine::Color farba,
                    engine::TextAlign zarovnanie = engine::TextAlign::MiddleLeft) {
    auto* l = prvok(rodic, meno, x, y, w, h)->addComponent<engine::Label>();
    l->text = obsah;
    l->fontSize = velkost;
    l->color = farba;
    l->align = zarovnanie;
    return l;
}

engine::Image* obdlznik(engine::GameObject& rodic, const std::string& meno, float x, float y, float w,
                        float h, engine::Color farba) {
    auto* i = prvok(rodic, meno, x, y, w, h)->addComponent<engine::Image>();
    i->color = farba;
    // Bars and the fair-share line are decoration and must not take presses.
    i->raycastTarget = false;
    return i;
}

// A button of the panel's kind: a tinted rectangle with a centred caption.
engine::Button* tlacidlo(engine::GameObject& rodic, const std::string& meno, float x, float y, float w,
                         float h, engine::Color farba, const std::string& popis) {
    engine::GameObject* o = prvok(rodic, meno, x, y, w, h);
    o->addComponent<engine::Image>()->color = farba;
    auto* b = o->addComponent<engine::Button>();
    text(*o, "Text", 0, 0, w, h, popis, 44, kBiela, engine::TextAlign::MiddleCenter);
    return b;
}

// Takes a fraction, not a percentage: 1.0 / 6 gives "16.7 %".
std::string percento(double podiel) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f %%", 100 * podiel);
    return buf;
}

} // namespace

// Adds the opening button and the hidden view to the statistics panel, or returns null and adds
// nothing when that panel is not found or has no rectangle. Static captions are looked up here
// once; the headings, shares, verdicts and measured rates start empty and get their text in otvor.
KontrolaKociek* KontrolaKociek::pridaj(TextSkript& stol) {
    engine::GameObject* panel = engine::find("PanelStatistika");
    if (!panel || !panel->rectTransform()) {
        return nullptr;
    }
    const Lang& l = stol.LMan();
    const engine::Vec2 velkost = panel->rectTransform()->size();

    // The button first: the view, added after it, is drawn over it and takes the presses while open.
    engine::Button* otvorit = tlacidlo(*panel, "tlKontrola", 60, velkost.y - 150, 420, 120,
                                       {0.15f, 0.35f, 0.6f, 1}, l.getString("tlKontrola"));
    engine::GameObject* pohlad = panel->addChild("PanelKontrola");
    engine::RectTransform& r = pohlad->addRectTransform();
    // Stretched over the whole panel with no size of its own, so the view follows the panel's size
    // and rozloz need not resize it.
    r.setAnchors({0, 0}, {1, 1});
    r.setPivot({0.5f, 0.5f});
    r.setSizeDelta({0, 0});
    r.setAnchoredPosition({0, 0});
    pohlad->addComponent<engine::Image>()->color = {0.05f, 0.07f, 0.1f, 1};
    auto* self = pohlad->addComponent<KontrolaKociek>();
    self->stol_ = &stol;
    self->pohlad_ = pohlad;

    self->otvorit_ = otvorit->gameObject();
    // The title's width, the close button's x and the opening button's y follow from the panel's
    // size. rozloz repeats the same offsets (320, 250 and 150), so a change here has to be made
    // there too.
    self->nadpis_ = text(*pohlad, "txtKontrolaNadpis", 30, 15, velkost.x - 320, 70,
                         l.getString("KontrolaNadpis"), 52, kZlta, engine::TextAlign::MiddleCenter)
                        ->gameObject();
    engine::Button* zavriet = tlacidlo(*pohlad, "tlKontrolaZavri", velkost.x - 250, 15, 220, 70, {1, 0, 0, 1},
                                       l.getString("tlZavri"));
    zavriet->onClick.bind(*self, [self] { self->zavri(); });
    self->zavriet_ = zavriet->gameObject();

    for (std::size_t s = 0; s < 2; ++s) {
        // The count of children before this half is built marks where its widgets begin; the title
        // and the close button, made earlier, stay out of the list that rozloz shifts.
        const std::size_t predPolovicou = pohlad->childCount();
        Stlpec& st = self->stlpce_[s];
        const float x0 = kStlpecX[s];
        const std::string id = std::to_string(s);
        st.nadpis = text(*pohlad, "txtKontrolaHra" + id, x0, 95, kSirkaStlpca, 50, "", 38, kBiela);
        // The fair share as a line across the chart, under the bars.
        obdlznik(*pohlad, "KontrolaFer" + id, x0, kGrafY + kGrafVyska * (1 - (1.0f / 6) / kPlnyPodiel) - 2,
                 kRozostup * 6, 4, kZlta);
        for (std::size_t f = 0; f < 6; ++f) {
            const float x = x0 + 20 + kRozostup * static_cast<float>(f);
            const std::string fid = id + "_" + std::to_string(f + 1);
            // A bar starts with no height at the chart's foot, 190 + 260 = 450 down. otvor gives
            // it its height and raises its top to match.
            st.stlpce[f] = obdlznik(*pohlad, "KontrolaStlpec" + fid, x, kGrafY + kGrafVyska, kSirkaStlpceka,
                                    0, {0.55f, 0.75f, 0.95f, 1});
            // The label is 70 + 40 = 110 wide, exactly the distance between bars, so neighbours
            // meet without overlapping. It ends at y 186, above the chart's top at 190, so even a
            // full bar does not reach it.
            st.podiely[f] = text(*pohlad, "txtKontrolaPodiel" + fid, x - 20, kGrafY - 40, kSirkaStlpceka + 40,
                                 36, "", 24, kSeda, engine::TextAlign::MiddleCenter);
            text(*pohlad, "txtKontrolaStena" + fid, x, kGrafY + kGrafVyska + 5, kSirkaStlpceka, 40,
                 std::to_string(f + 1), 32, kBiela, engine::TextAlign::MiddleCenter);
        }
        text(*pohlad, "txtKontrolaSteny" + id, x0, kGrafY + kGrafVyska + 45, kSirkaStlpca, 36,
             l.getString("KontrolaSteny"), 26, kSeda);
        st.verdikt = text(*pohlad, "txtKontrolaVerdikt" + id, x0, kGrafY + kGrafVyska + 85, kSirkaStlpca, 50,
                          "", 36, kBiela);

        // The zero throws as a small table: the dice thrown, the player's rate and the exact chance.
        text(*pohlad, "txtKontrolaNulove" + id, x0, kGrafY + kGrafVyska + 140, kSirkaStlpca, 44,
             l.getString("KontrolaNulove"), 32, kBiela);
        const char* riadky[3] = {"KontrolaKocky", "KontrolaNamerane", "KontrolaPresne"};
        for (int riadok = 0; riadok < 3; ++riadok) {
            // The rows start at y 640, 682 and 724, so the last ends at 764. The stacked second
            // half begins at 95 + 720 = 815, clear of it; a further row here would need a larger
            // kPodPrvou.
            const float y = kGrafY + kGrafVyska + 190 + 42 * static_cast<float>(riadok);
            text(*pohlad, "txtKontrolaRiadok" + id + "_" + std::to_string(riadok), x0, y, 200, 40,
                 l.getString(riadky[riadok]), 24, kSeda);
            for (int n = 1; n <= 6; ++n) {
                // The row headers take the room their longest language needs; six columns share the rest.
                const float x = x0 + 200 + 86 * static_cast<float>(n - 1);
                const std::string meno =
                    "txtKontrolaNulove" + id + "_" + std::to_string(riadok) + "_" + std::to_string(n);
                // The dice numbers and the exact chances do not depend on the player's throws, so
                // they are written now. The middle row stays blank, and its labels are kept for
                // otvor to fill.
                std::string obsah = riadok == 0   ? std::to_string(n)
                                    : riadok == 2 ? percento(optimum::zeroChance(n))
                                                  : "";
                engine::Label* lbl = text(*pohlad, meno, x, y, 84, 40, obsah, 26,
                                          riadok == 1 ? kBiela : kSeda, engine::TextAlign::MiddleRight);
                if (riadok == 1) {
                    st.nulove[static_cast<std::size_t>(n - 1)] = lbl;
                }
            }
        }
        // Remembers the side-by-side place of each direct child of this half, with y turned back
        // to growing downwards. The bars are recognised by the prefix of their name, so renaming
        // them would make rozloz treat them as ordinary widgets and lose their foot line.
        for (std::size_t i = predPolovicou; i < pohlad->childCount(); ++i) {
            engine::RectTransform* r = pohlad->child(i)->rectTransform();
            const engine::Vec2 a = r->anchoredPosition();
            self->prvky_.push_back({r,
                                    {a.x, -a.y},
                                    static_cast<int>(s),
                                    pohlad->child(i)->name().starts_with("KontrolaStlpec")});
        }
    }
    pohlad->setActive(false);

    otvorit->onClick.bind(*self, [self] { self->otvor(); });
    return self;
}

// Refreshes both halves from the counts and then shows the view. The figures are taken at this
// moment and do not follow later throws while it stays open.
void KontrolaKociek::otvor() {
    if (!pohlad_ || !stol_) {
        return;
    }
    const Lang& l = stol_->LMan();
    const counts::Record& zaznam = counts::current(nastavenia::priecinokDat());
    // A new game shows no throws of its own until its first throw settles.
    const counts::Tally tatoHra =
        nastavenia::varStavHry() ? counts::thisGame(zaznam, nastavenia::varStavHry()->hraci) : zaznam.game;
    const std::array<const counts::Tally*, 2> pocty = {&tatoHra, &zaznam.all};
    const std::array<const char*, 2> nadpisy = {"KontrolaTatoHra", "KontrolaVsetky"};
    for (std::size_t s = 0; s < 2; ++s) {
        const counts::Tally& t = *pocty[s];
        const counts::FaceCheck c = counts::checkFaces(t);
        Stlpec& st = stlpce_[s];
        st.nadpis->text =
            l.getString(nadpisy[s]) + " – " + l.getString("KontrolaKocky") + ": " + std::to_string(t.dice());
        for (std::size_t f = 0; f < 6; ++f) {
            // A share of 0.25 gives 260 * 0.75 = 195, and the fair 1/6 gives 130, level with the
            // yellow line. Shares above one third are cut at the full 260, while the label above
            // still tells the real figure.
            const float h = kGrafVyska * std::clamp(static_cast<float>(c.share[f]) / kPlnyPodiel, 0.0f, 1.0f);
            engine::RectTransform* r = st.stlpce[f]->gameObject()->rectTransform();
            r->setSizeDelta({kSirkaStlpceka, h});
            // The rectangle hangs from its top edge, so the top must move with the height to keep
            // the foot at 450: a bar of 195 starts at y 255. The half's shift is added so that
            // opening in the stacked layout puts the bars in the right half.
            r->setAnchoredPosition({r->anchoredPosition().x, -(posunPolovice_[s] + kGrafY + kGrafVyska - h)});
            // Without any dice there is no share to tell, so the label stays blank instead of
            // showing a percentage.
            st.podiely[f]->text = t.dice() > 0 ? percento(c.share[f]) : "";
        }
        std::string verdikt;
        engine::Color farba = kSeda;
        switch (c.verdict) {
        case counts::Verdict::TooFew:
            verdikt = l.getString("KontrolaMalo");
            break;
        case counts::Verdict::NothingUnusual:
            verdikt = l.getString("KontrolaOK");
            farba = kZelena;
            break;
        case counts::Verdict::Unusual:
            verdikt = l.getString("KontrolaZvlastne");
            farba = kCervena;
            break;
        }
        // With too few dice the p-value is left out and only the grey message shows; the other
        // verdicts get it in front, to three decimals.
        if (c.verdict != counts::Verdict::TooFew) {
            char p[32];
            std::snprintf(p, sizeof p, "%.3f", c.p);
            verdikt = l.getString("KontrolaPHodnota") + " " + p + ": " + verdikt;
        }
        st.verdikt->text = verdikt;
        st.verdikt->color = farba;
        for (std::size_t n = 0; n < 6; ++n) {
            st.nulove[n]->text =
                t.throws[n] > 0
                    ? percento(static_cast<double>(t.zeroThrows[n]) / static_cast<double>(t.throws[n]))
                    : "–";
        }
    }
    pohlad_->setActive(true);
}

// Places the widgets for the given panel size, side by side or, when naVysku is true, stacked. It
// starts from the places stored by pridaj and not from the current ones, so repeated calls and
// turns of the screen do not add up.
void KontrolaKociek::rozloz(engine::Vec2 velkostPanela, bool naVysku) {
    // On a portrait screen the second half goes under the first, at the first's left edge.
    constexpr float kPodPrvou = 720;
    for (std::size_t s = 0; s < 2; ++s) {
        posunPolovice_[s] = naVysku ? kPodPrvou * static_cast<float>(s) : 0;
    }
    for (const Prvok& p : prvky_) {
        const std::size_t s = static_cast<std::size_t>(p.polovica);
        engine::Vec2 kde = p.poloha;
        // Moves the second half left by 760, so its first bar goes from x 820 to 60; for the first
        // half the difference is zero. Side by side, the stored x is put back just below.
        kde.x += kStlpecX[0] - kStlpecX[s];
        if (!naVysku) {
            kde.x = p.poloha.x;
        }
        kde.y += posunPolovice_[s];
        // A bar keeps its height; its top follows from it and the chart's foot.
        if (p.stlpec) {
            // The stored y of a bar is that of its empty state, so it cannot be used once otvor
            // has given the bar a height.
            kde.y = posunPolovice_[s] + kGrafY + kGrafVyska - p.r->sizeDelta().y;
        }
        p.r->setAnchoredPosition({kde.x, -kde.y});
    }
    if (nadpis_) {
        nadpis_->rectTransform()->setSizeDelta({velkostPanela.x - 320, 70});
    }
    if (zavriet_) {
        zavriet_->rectTransform()->setAnchoredPosition({velkostPanela.x - 250, -15});
    }
    if (otvorit_) {
        otvorit_->rectTransform()->setAnchoredPosition({60, -(velkostPanela.y - 150)});
    }
}

void KontrolaKociek::zavri() {
    if (pohlad_) {
        pohlad_->setActive(false);
    }
}

// Reads the flag that otvor and zavri set on the view itself; false as well when there is no view.
bool KontrolaKociek::jeOtvorena() const {
    return pohlad_ && pohlad_->activeSelf();
}

// The height now set on a bar in canvas units, 0 to 260, or 0 when the bar does not exist. The
// half s must be 0 or 1 and f 0 to 5, where f is the face less one.
float KontrolaKociek::vyskaStlpca(int s, int f) const {
    const engine::Image* i = stlpce_[static_cast<std::size_t>(s)].stlpce[static_cast<std::size_t>(f)];
    return i ? i->gameObject()->rectTransform()->sizeDelta().y : 0;
}
