#include "table/stat_portrait.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/graphic.h"
#include "table/kontrola_kociek.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

// Canvas units from the panel's top-left corner, y down, as the scene gives its columns.
struct Miesto {
    const char* meno;
    float x, y, w, h;
};

// Two blocks of 1060 × 1560: the throws and zero throws, then the bankruptcies and the best and worst turn,
// each under its headers and beside the names. The title and the close button keep their anchors.
constexpr engine::Vec2 kPortret{1060, 1560};
constexpr float kDruhyBlok = 650; // how far the second block lies under the first
constexpr std::array<Miesto, 14> kMiesta = {{
    {"txtHlStatMeno", 30, 100, 330, 60},
    {"txtHlHody", 380, 100, 200, 60},
    {"txtHlNulove", 600, 100, 220, 60},
    {"txtStMena", 30, 170, 330, 470},
    {"txtStHody", 380, 170, 200, 470},
    {"txtStNulove", 600, 170, 220, 470},
    {"txtHlStatMeno2", 30, 100 + kDruhyBlok, 330, 60},
    {"txtHlBankroty", 380, 100 + kDruhyBlok, 220, 60},
    {"txtHlMaxPlatny", 600, 100 + kDruhyBlok, 210, 60},
    {"txtHlMaxNeplatny", 810, 100 + kDruhyBlok, 230, 60},
    {"txtStMena2", 30, 170 + kDruhyBlok, 330, 470},
    {"txtStBankroty", 380, 170 + kDruhyBlok, 220, 470},
    {"txtStMaxPlatny", 600, 170 + kDruhyBlok, 210, 470},
    {"txtStMaxNeplatny", 810, 170 + kDruhyBlok, 230, 470},
}};
// The close button keeps its place at the bottom, moved right of the dice check's button.
constexpr engine::Vec2 kZavriNaVysku{255, 30};

// The designed places, kept from the first layout so that a wide screen gets them back.
class NavrhStatistiky : public engine::Component {
public:
    struct Povodne {
        engine::RectTransform* r;
        engine::Vec2 poloha, velkost;
    };
    engine::Vec2 velkost{};
    std::vector<Povodne> povodne;
    bool naVysku = false;
};

// A copy of a label of the panel (its look and place), for the second block.
engine::GameObject* kopia(engine::GameObject& panel, const char* zdroj, const char* meno) {
    engine::GameObject* z = panel.childNamed(zdroj);
    const engine::Label* l = z ? z->getComponent<engine::Label>() : nullptr;
    if (!l || !z->rectTransform()) {
        return nullptr;
    }
    engine::GameObject* o = panel.addChild(meno);
    engine::RectTransform& r = o->addRectTransform();
    r.setAnchors(z->rectTransform()->anchorMin(), z->rectTransform()->anchorMax());
    r.setPivot(z->rectTransform()->pivot());
    auto* k = o->addComponent<engine::Label>();
    k->text = l->text;
    k->fontSize = l->fontSize;
    k->color = l->color;
    k->align = l->align;
    k->wordWrap = l->wordWrap;
    k->shrinkToFit = l->shrinkToFit;
    k->minFontSize = l->minFontSize;
    o->setActive(false);
    // Under the dice check's view, which covers the panel when open.
    if (engine::GameObject* pohlad = panel.childNamed("PanelKontrola")) {
        o->setSiblingIndex(pohlad->siblingIndex());
    }
    return o;
}

} // namespace

namespace statPortret {

void rozloz(engine::GameObject& panel, bool naVysku) {
    engine::RectTransform* p = panel.rectTransform();
    if (!p) {
        return;
    }
    auto* navrh = panel.getComponent<NavrhStatistiky>();
    if (!navrh) {
        if (!naVysku) {
            return; // as designed, and nothing moved yet
        }
        navrh = panel.addComponent<NavrhStatistiky>();
        navrh->velkost = p->sizeDelta();
        for (const Miesto& m : kMiesta) {
            if (engine::GameObject* o = panel.childNamed(m.meno); o && o->rectTransform()) {
                navrh->povodne.push_back({o->rectTransform(), o->rectTransform()->anchoredPosition(),
                                          o->rectTransform()->sizeDelta()});
            }
        }
        if (engine::GameObject* o = panel.childNamed("tlZavri"); o && o->rectTransform()) {
            navrh->povodne.push_back({o->rectTransform(), o->rectTransform()->anchoredPosition(),
                                      o->rectTransform()->sizeDelta()});
        }
        kopia(panel, "txtHlStatMeno", "txtHlStatMeno2");
        kopia(panel, "txtStMena", "txtStMena2");
    }
    if (navrh->naVysku == naVysku) {
        return;
    }
    navrh->naVysku = naVysku;
    if (naVysku) {
        p->setSizeDelta(kPortret);
        for (const Miesto& m : kMiesta) {
            if (engine::GameObject* o = panel.childNamed(m.meno); o && o->rectTransform()) {
                o->rectTransform()->setSizeDelta({m.w, m.h});
                o->rectTransform()->setAnchoredPosition({m.x, -m.y});
            }
        }
        if (engine::GameObject* o = panel.childNamed("tlZavri"); o && o->rectTransform()) {
            o->rectTransform()->setAnchoredPosition(kZavriNaVysku);
        }
    } else {
        p->setSizeDelta(navrh->velkost);
        for (const NavrhStatistiky::Povodne& o : navrh->povodne) {
            o.r->setSizeDelta(o.velkost);
            o.r->setAnchoredPosition(o.poloha);
        }
    }
    for (const char* meno : {"txtHlStatMeno2", "txtStMena2"}) {
        if (engine::GameObject* o = panel.childNamed(meno)) {
            o->setActive(naVysku);
        }
    }
    skopirujMena(panel);
    if (engine::GameObject* k = panel.childNamed("PanelKontrola")) {
        if (auto* kontrola = k->getComponent<KontrolaKociek>()) {
            kontrola->rozloz(p->sizeDelta(), naVysku);
        }
    }
}

void skopirujMena(engine::GameObject& panel) {
    for (auto [zdroj, meno] :
         {std::pair{"txtHlStatMeno", "txtHlStatMeno2"}, std::pair{"txtStMena", "txtStMena2"}}) {
        engine::GameObject* z = panel.childNamed(zdroj);
        engine::GameObject* k = panel.childNamed(meno);
        const engine::Label* lz = z ? z->getComponent<engine::Label>() : nullptr;
        engine::Label* lk = k ? k->getComponent<engine::Label>() : nullptr;
        if (lz && lk) {
            lk->text = lz->text;
        }
    }
}

} // namespace statPortret
