// The table's layout at any screen size: where the side panels are open and closed, where the statistics
// and results are shown and hidden, where the buttons and the turn's strip stand, and how far back the camera
// is. Everything is worked out in canvas units from the places the scene designed, so a window that changes
// its size or scale gets the same layout as one that started at that size, whatever the panels are doing.

#include "engine/ads/ads.h"
#include "engine/core/app.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas.h"
#include "table/text_skript.h"

#include <algorithm>
#include <cmath>

namespace {

// Room kept between the top controls, and between a panel and the screen's edges, in canvas units.
constexpr float kMedzera = 20;

// The world position the object would have at this anchored position.
engine::Vec3 svetova(engine::GameObject& o, engine::Vec2 kotva) {
    engine::RectTransform* r = o.rectTransform();
    if (!r) {
        return o.transform().position();
    }
    const engine::Vec2 teraz = r->anchoredPosition();
    r->setAnchoredPosition(kotva);
    const engine::Vec3 p = o.transform().position();
    r->setAnchoredPosition(teraz);
    return p;
}

void nastavMierku(engine::GameObject* o, float m) {
    if (o) {
        o->transform().setLocalScale({m, m, 1});
    }
}

} // namespace

void TextSkript::zapamatajNavrh() {
    auto hladaj = [](const char* meno) { return engine::hasApp() ? engine::find(meno) : nullptr; };
    auto navrh = [](engine::GameObject* o) {
        Navrh n;
        n.objekt = o;
        if (o && o->rectTransform()) {
            n.poloha = o->rectTransform()->anchoredPosition();
        }
        return n;
    };
    navrhHracov_ = navrh(hladaj("PanelHracov"));
    navrhLogu_ = navrh(hladaj("PanelLog"));
    navrhStatistiky_ = navrh(hladaj("PanelStatistika"));
    navrhVyhodnotenia_ = navrh(hladaj("PanelVyhodnotenie"));
    navrhInfo_ = navrh(hladaj("PanelInfo"));
    navrhMaloStaci_ = navrh(hladaj("txtMaloStaci"));
    navrhPChlaska_ = navrh(hladaj("txtPChlaska"));
    navrhTlacidiel_.clear();
    for (const char* meno : {"tlHod", "tlDalsi", "tlPauza", "tlNovaHra"}) {
        navrhTlacidiel_.push_back(navrh(hladaj(meno)));
    }
    if (engine::GameObject* k = hladaj("Kamera")) {
        navrhKamery_ = k->transform().position();
        mamNavrhKamery_ = true;
    }
}

float TextSkript::plnaMierka(const engine::Transform& t) const {
    if (navrhVyhodnotenia_.objekt && &navrhVyhodnotenia_.objekt->transform() == &t) {
        return mierkaVyhodnotenia_;
    }
    if (navrhStatistiky_.objekt && &navrhStatistiky_.objekt->transform() == &t) {
        return mierkaStatistiky_;
    }
    return 1;
}

void TextSkript::rozlozStol() {
    if (!canvas || !engine::hasApp()) {
        return;
    }
    const engine::Vec2 obrazovka = engine::screenSize();
    const float k = canvas->scaleFactor();
    if (k <= 0 || obrazovka.x <= 0 || obrazovka.y <= 0) {
        return;
    }
    ++rozlozenie_;
    rozlozeneNa_ = obrazovka;
    rozlozenaMierka_ = k;
    // The canvas in its own units, and the shift unit (whole pixels, as the scene start takes it) in them.
    const float sirka = obrazovka.x / k;
    const float vyska = obrazovka.y / k;
    const float su = static_cast<float>(posun()) / k;

    // The buttons stand one shift unit under their designed places, clear of the banner band; where the
    // banner is higher than that (a banner is sized by the screen, the shift by the canvas), they go
    // further down, under it.
    const float pasPx = std::max(0.0f, engine::ads::sdk().adaptiveBannerSize().height);
    const float podPasom = pasPx > 0 ? (pasPx + 4) / k : 0;
    float posunTlacidiel = su;
    for (int krok = 0; krok < 2; ++krok) {
        float hore = vyska;
        for (const Navrh& n : navrhTlacidiel_) {
            if (n.objekt && n.objekt->rectTransform()) {
                n.objekt->rectTransform()->setAnchoredPosition({n.poloha.x, n.poloha.y - posunTlacidiel});
                if (n.objekt != tlNovaHra) {
                    hore = std::min(hore, n.objekt->rectTransform()->screenRect().y / k);
                }
            }
        }
        if (hore >= podPasom) {
            break;
        }
        posunTlacidiel += podPasom - hore;
    }

    // The turn's strip sits between the pause button and the action buttons when there is room for it;
    // on a narrow screen it goes under the action buttons, with the two info lines under it, so that no
    // top control covers another.
    if (navrhInfo_.objekt && navrhInfo_.objekt->rectTransform()) {
        engine::RectTransform* info = navrhInfo_.objekt->rectTransform();
        const float w = info->size().x;
        float vpravoPauzy = 0, vlavoTlacidiel = sirka, podTlacidlami = 0;
        for (const Navrh& n : navrhTlacidiel_) {
            if (!n.objekt || !n.objekt->rectTransform() || n.objekt == tlNovaHra) {
                continue;
            }
            const engine::Rect b = n.objekt->rectTransform()->screenRect();
            if (n.objekt == tlPauza) {
                vpravoPauzy = (b.x + b.width) / k;
            } else {
                vlavoTlacidiel = std::min(vlavoTlacidiel, b.x / k);
                podTlacidlami = std::max(podTlacidlami, (b.y + b.height) / k);
            }
        }
        const float navrhStred = sirka * 0.5f + navrhInfo_.poloha.x;
        const float volnoOd = vpravoPauzy + kMedzera, volnoDo = vlavoTlacidiel - kMedzera;
        engine::Vec2 poloha = navrhInfo_.poloha;
        // Between the buttons, the strip keeps under the banner as they do.
        info->setAnchoredPosition(poloha);
        const float infoHore = info->screenRect().y / k;
        if (infoHore < podPasom) {
            poloha.y -= podPasom - infoHore;
        }
        if (navrhStred - w * 0.5f >= volnoOd && navrhStred + w * 0.5f <= volnoDo) {
            // As designed.
        } else if (volnoDo - volnoOd >= w) {
            poloha.x = (volnoOd + volnoDo) * 0.5f - sirka * 0.5f;
        }
        const bool podTlacidla = !(volnoDo - volnoOd >= w);
        if (podTlacidla) {
            poloha = {0, -(podTlacidlami + kMedzera)};
        }
        info->setAnchoredPosition(poloha);
        const engine::Vec2 posunInfo = poloha - navrhInfo_.poloha;
        for (const Navrh* n : {&navrhMaloStaci_, &navrhPChlaska_}) {
            if (n->objekt && n->objekt->rectTransform()) {
                n->objekt->rectTransform()->setAnchoredPosition(
                    {podTlacidla ? 0 : n->poloha.x + posunInfo.x, n->poloha.y + posunInfo.y});
            }
        }
    }

    // Players panel: closed beyond the left edge two shift units down, open by its own drawn width. Where
    // the screen is too low for it, it is drawn smaller, so that its clock and statistics button stay on it.
    if (engine::GameObject* p = navrhHracov_.objekt; p && p->rectTransform()) {
        const engine::Vec2 zavrety{navrhHracov_.poloha.x, navrhHracov_.poloha.y - 2 * su};
        const float hore = -zavrety.y;
        const float h = p->rectTransform()->size().y;
        mierkaHracov_ = std::clamp((vyska - hore - kMedzera) / h, 0.3f, 1.0f);
        nastavMierku(p, mierkaHracov_);
        const float w = p->rectTransform()->rect().width * mierkaHracov_;
        startPolohaPaneluHracov = svetova(*p, zavrety);
        endPolohaPaneluHracov = svetova(*p, {zavrety.x + w, zavrety.y});
        p->transform().setPosition(panelHracovIsOpen ? endPolohaPaneluHracov : startPolohaPaneluHracov);
    }

    // Log panel: its upper edge 200 units under the top, or under the turn's two buttons where they reach
    // lower; closed beyond the right edge, open by its width.
    if (engine::GameObject* p = navrhLogu_.objekt; p && p->rectTransform()) {
        engine::RectTransform* r = p->rectTransform();
        float horna = -200;
        for (const Navrh& n : navrhTlacidiel_) {
            if (n.objekt && n.objekt != tlPauza && n.objekt != tlNovaHra && n.objekt->rectTransform()) {
                const engine::Rect b = n.objekt->rectTransform()->screenRect();
                horna = std::min(horna, -((b.y + b.height) / k + kMedzera));
            }
        }
        r->setOffsetMax({r->offsetMax().x, horna});
        const engine::Vec2 zavrety{navrhLogu_.poloha.x, r->anchoredPosition().y};
        startPolohaLogu = svetova(*p, zavrety);
        endPolohaLogu = svetova(*p, {zavrety.x - r->rect().width, zavrety.y});
        p->transform().setPosition(panelLoguIsOpen ? endPolohaLogu : startPolohaLogu);
    }

    // Statistics and results: shown where designed, hidden one screen width less a pixel to the left; on a
    // screen too small for them they are drawn smaller, whole.
    auto stred = [&](const Navrh& n, float& mierka, engine::Vec3& ukazana, engine::Vec3& skryta,
                     bool ukazany) {
        engine::GameObject* p = n.objekt;
        if (!p || !p->rectTransform()) {
            return;
        }
        const engine::Vec2 v = p->rectTransform()->size();
        mierka = std::min(
            {1.0f, (sirka - 2 * kMedzera) / v.x, (vyska - 2 * kMedzera - 2 * std::abs(n.poloha.y)) / v.y});
        mierka = std::max(mierka, 0.3f);
        // A zoom under way takes this scale from its next step on.
        nastavMierku(p, mierka);
        ukazana = svetova(*p, n.poloha);
        skryta = {ukazana.x - obrazovka.x + 1, ukazana.y, ukazana.z};
        p->transform().setPosition(ukazany ? ukazana : skryta);
    };
    stred(navrhStatistiky_, mierkaStatistiky_, polohaStatistiky, newPolohaStatistiky, statIsOpen);
    stred(navrhVyhodnotenia_, mierkaVyhodnotenia_, polohaVyhodnotenia, newPolohaVyhodnotenia,
          vyhodnotenieOtvorene_);

    zarovnajKameru();
}

void TextSkript::zarovnajKameru() {
    engine::GameObject* o = engine::hasApp() ? engine::find("Kamera") : nullptr;
    engine::Camera* kamera = o ? o->getComponent<engine::Camera>() : nullptr;
    if (!kamera || !mamNavrhKamery_) {
        return;
    }
    const engine::Vec2 obrazovka = engine::screenSize();
    if (obrazovka.x <= 0 || obrazovka.y <= 0) {
        return;
    }
    engine::TableDesc stol;
    if (engine::GameObject* s = engine::find("stol")) {
        if (auto* plocha = s->getComponent<engine::PlayArea>()) {
            stol = plocha->table;
        }
    }
    const engine::Transform& t = o->transform();
    const engine::Vec3 vpred = t.forward();
    const engine::Vec3 vpravo = t.right();
    const engine::Vec3 hore = t.up();
    const float tanV = std::tan(kamera->fieldOfView * 3.14159265f / 360.0f);
    const float tanH = tanV * obrazovka.x / obrazovka.y;
    // The felt's corners, a little beyond the walls so that the rail's inner edge shows too.
    const float okraj = 0.5f;
    float spat = 0;
    for (float x : {stol.minX - okraj, stol.maxX + okraj}) {
        for (float z : {stol.minZ - okraj, stol.maxZ + okraj}) {
            const engine::Vec3 d = engine::Vec3{x, stol.floorY, z} - navrhKamery_;
            const float hlbka = d.x * vpred.x + d.y * vpred.y + d.z * vpred.z;
            const float bok = std::abs(d.x * vpravo.x + d.y * vpravo.y + d.z * vpravo.z);
            const float vyska = std::abs(d.x * hore.x + d.y * hore.y + d.z * hore.z);
            spat = std::max({spat, bok / tanH - hlbka, vyska / tanV - hlbka});
        }
    }
    o->transform().setPosition(navrhKamery_ - vpred * spat);
}

void TextSkript::navrch(engine::GameObject* panel) {
    if (!panel) {
        return;
    }
    if (panel == navrhStatistiky_.objekt || panel == navrhVyhodnotenia_.objekt) {
        panel->setAsLastSibling();
        return;
    }
    engine::GameObject* druhy = panel == panelHracov ? panelLogu : panelHracov;
    if (druhy && druhy->parent() == panel->parent() && druhy->siblingIndex() > panel->siblingIndex()) {
        panel->setSiblingIndex(druhy->siblingIndex());
    }
}

void TextSkript::ukazNovuHru() {
    if (tlNovaHra) {
        tlNovaHra->setActive(novaHraPonuknuta_ && !panelLoguIsOpen);
    }
}
