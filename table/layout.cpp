// The table's layout at any screen size: where the side panels are open and closed, where the statistics
// and results are shown and hidden, where the buttons and the turn's strip stand, and how far back the camera
// is. Everything is worked out in canvas units from the places the scene designed, so a window that changes
// its size or scale gets the same layout as one that started at that size, whatever the panels are doing.

#include "dice/die.h"
#include "dice/tuning.h"
#include "engine/ads/ads.h"
#include "engine/app/app.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "engine/ui/canvas.h"
#include "table/stat_portrait.h"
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

// A screen clearly taller than wide, where the table and the statistics take their portrait layouts.
bool naVysku(engine::Vec2 obrazovka) {
    return obrazovka.y > obrazovka.x * 1.2f;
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
        navrhOtoceniaKamery_ = k->transform().rotation();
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
    if (!canvas_ || !engine::hasApp()) {
        return;
    }
    const engine::Vec2 obrazovka = engine::screenSize();
    const float k = canvas_->scaleFactor();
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
                if (n.objekt != tlNovaHra_) {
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
        // "New game" stands under the action buttons once a game is over; the strip then goes under it too.
        for (const Navrh& n : navrhTlacidiel_) {
            if (!n.objekt || !n.objekt->rectTransform() || (n.objekt == tlNovaHra_ && !novaHraPonuknuta_)) {
                continue;
            }
            const engine::Rect b = n.objekt->rectTransform()->screenRect();
            if (n.objekt == tlPauza_) {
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
        startPolohaPaneluHracov_ = svetova(*p, zavrety);
        endPolohaPaneluHracov_ = svetova(*p, {zavrety.x + w, zavrety.y});
        p->transform().setPosition(panelHracovIsOpen_ ? endPolohaPaneluHracov_ : startPolohaPaneluHracov_);
    }

    // Log panel: its upper edge 200 units under the top, or under the turn's two buttons where they reach
    // lower; closed beyond the right edge, open by its width.
    if (engine::GameObject* p = navrhLogu_.objekt; p && p->rectTransform()) {
        engine::RectTransform* r = p->rectTransform();
        float horna = -200;
        for (const Navrh& n : navrhTlacidiel_) {
            if (n.objekt && n.objekt != tlPauza_ && n.objekt != tlNovaHra_ && n.objekt->rectTransform()) {
                const engine::Rect b = n.objekt->rectTransform()->screenRect();
                horna = std::min(horna, -((b.y + b.height) / k + kMedzera));
            }
        }
        r->setOffsetMax({r->offsetMax().x, horna});
        const engine::Vec2 zavrety{navrhLogu_.poloha.x, r->anchoredPosition().y};
        startPolohaLogu_ = svetova(*p, zavrety);
        endPolohaLogu_ = svetova(*p, {zavrety.x - r->rect().width, zavrety.y});
        p->transform().setPosition(panelLoguIsOpen_ ? endPolohaLogu_ : startPolohaLogu_);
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
    if (navrhStatistiky_.objekt) {
        statPortret::rozloz(*navrhStatistiky_.objekt, naVysku(obrazovka));
    }
    stred(navrhStatistiky_, mierkaStatistiky_, polohaStatistiky_, newPolohaStatistiky_, statIsOpen_);
    stred(navrhVyhodnotenia_, mierkaVyhodnotenia_, polohaVyhodnotenia_, newPolohaVyhodnotenia_,
          vyhodnotenieOtvorene_);

    zarovnajKameru();
    chranPodTlacidlami();
}

void TextSkript::chranPodTlacidlami() {
    engine::GameObject* o = engine::hasApp() ? engine::find("Kamera") : nullptr;
    engine::Camera* kamera = o ? o->getComponent<engine::Camera>() : nullptr;
    engine::GameObject* stolObjekt = engine::hasApp() ? engine::find("stol") : nullptr;
    auto* plocha = stolObjekt ? stolObjekt->getComponent<engine::PlayArea>() : nullptr;
    engine::Scene* scena = engine::hasApp() ? engine::app().scene() : nullptr;
    const engine::Vec2 obrazovka = engine::screenSize();
    if (!kamera || !plocha || !allK_ || !scena || obrazovka.x <= 0 || obrazovka.y <= 0) {
        return;
    }
    const engine::TableDesc& stol = plocha->table;
    if (!mamNavrhStartu_) {
        navrhStartu_ = allK_->startPoloha;
        navrhOdkladania_ = allK_->odkladaciaPoloha;
        for (std::size_t i = 0; i < 6; ++i) {
            if (Die* d = allK_->k[i]; d && d->gameObject()) {
                navrhKociek_[i] = d->transform().position();
            }
        }
        mamNavrhStartu_ = true;
    }

    // The controls over the felt, and the turn's strip, which hides what lies under it as they do, each as
    // its rectangle on the screen (pixels, y down) with a little room around it; the turn's two buttons,
    // one above the other, as one.
    const float okraj = obrazovka.y * 0.01f;
    auto obdlznik = [&](std::initializer_list<const char*> mena, engine::Rect& r) {
        bool ma = false;
        for (const char* meno : mena) {
            engine::GameObject* b = engine::find(meno);
            if (!b || !b->rectTransform()) {
                continue;
            }
            const engine::Rect br = b->rectTransform()->screenRect();
            if (!ma) {
                r = br;
                ma = true;
                continue;
            }
            const float x0 = std::min(r.x, br.x), y0 = std::min(r.y, br.y);
            const float x1 = std::max(r.x + r.width, br.x + br.width);
            const float y1 = std::max(r.y + r.height, br.y + br.height);
            r = {x0, y0, x1 - x0, y1 - y0};
        }
        if (ma) {
            r = {r.x - okraj, r.y - okraj, r.width + 2 * okraj, r.height + 2 * okraj};
        }
        return ma;
    };
    std::vector<engine::Rect> ovladace;
    for (auto mena : {std::initializer_list<const char*>{"tlHod", "tlDalsi"},
                      {"tlPauza"},
                      {"tlPlnaVerzia"},
                      {"PanelInfo"},
                      {"UchoHracov"},
                      {"UchoLogu"}}) {
        engine::Rect r{};
        if (obdlznik(mena, r)) {
            ovladace.push_back(r);
        }
    }

    // A die, seen as a circle as wide as its diagonal, and whether it shows under a control.
    const engine::Transform& t = o->transform();
    const float polomerSveta = 0.75f * kockyLadenie::mierkaKocky;
    auto pod = [&](engine::Vec3 p, const engine::Rect& r) {
        const engine::Vec3 s = kamera->worldToScreenPoint(p, obrazovka);
        const engine::Vec3 bok = kamera->worldToScreenPoint(p + t.right() * polomerSveta, obrazovka);
        const engine::Vec3 hore = kamera->worldToScreenPoint(p + t.up() * polomerSveta, obrazovka);
        const float polomer =
            std::max(std::hypot(bok.x - s.x, bok.y - s.y), std::hypot(hore.x - s.x, hore.y - s.y));
        const float nx = std::clamp(s.x, r.x, r.x + r.width), ny = std::clamp(s.y, r.y, r.y + r.height);
        return s.z > 0 && std::hypot(s.x - nx, s.y - ny) < polomer;
    };
    auto podNiektorym = [&](engine::Vec3 p) {
        return std::any_of(ovladace.begin(), ovladace.end(),
                           [&](const engine::Rect& r) { return pod(p, r); });
    };

    // A waiting die moves towards the player until it is clear of every control.
    const engine::Vec3 vpred = t.forward();
    engine::Vec3 kHracovi = engine::normalized(engine::Vec3{-vpred.x, 0, -vpred.z});
    if (kHracovi.magnitude() < 0.5f) {
        kHracovi = {0, 0, -1};
    }
    const bool pozdlzX = std::abs(kHracovi.x) > std::abs(kHracovi.z); // the table seen from its end
    auto mimoOvladacov = [&](engine::Vec3 p) {
        for (int krok = 0; krok < 40 && podNiektorym(p); ++krok) {
            const engine::Vec3 dalej = p + kHracovi * 0.25f;
            if (pozdlzX ? dalej.x < stol.minX + 1 || dalej.x > stol.maxX - 1
                        : dalej.z < stol.minZ + 1 || dalej.z > stol.maxZ - 1) {
                break;
            }
            p = dalej;
        }
        return p;
    };
    // The six dice wait in a row across the player's view. Each moves towards the player until it is clear
    // of every control. Seen from the table's end the row runs towards the player itself, and a die moved
    // alone would land on its neighbour: there the whole row moves, as far as its most hidden die needs and
    // no die nearer than a unit to a wall, keeping its spacing.
    auto rad = [&](const std::array<engine::Vec3, 6>& navrh, const std::array<bool, 6>& ktore) {
        std::array<engine::Vec3, 6> p = navrh;
        if (!pozdlzX) {
            for (std::size_t i = 0; i < 6; ++i) {
                p[i] = ktore[i] ? mimoOvladacov(navrh[i]) : navrh[i];
            }
            return p;
        }
        auto posunCely = [&](std::array<engine::Vec3, 6> q) {
            float posun = 0;
            for (std::size_t i = 0; i < 6; ++i) {
                if (ktore[i]) {
                    const engine::Vec3 m = mimoOvladacov(q[i]);
                    posun = std::max(posun, std::hypot(m.x - q[i].x, m.z - q[i].z));
                }
            }
            auto dovoli = [](float od, float k, float min, float max) {
                return k > 1e-4f ? (max - 1 - od) / k : k < -1e-4f ? (min + 1 - od) / k : 1e9f;
            };
            for (std::size_t i = 0; i < 6; ++i) {
                if (ktore[i]) {
                    posun = std::min({posun, dovoli(q[i].x, kHracovi.x, stol.minX, stol.maxX),
                                      dovoli(q[i].z, kHracovi.z, stol.minZ, stol.maxZ)});
                }
            }
            posun = std::max(posun, 0.0f);
            bool volne = true;
            for (std::size_t i = 0; i < 6; ++i) {
                if (ktore[i]) {
                    q[i] = q[i] + engine::Vec3{kHracovi.x * posun, 0, kHracovi.z * posun};
                    volne = volne && !podNiektorym(q[i]);
                }
            }
            return std::pair{q, volne};
        };
        auto [q, volne] = posunCely(navrh);
        if (volne) {
            return q;
        }
        // Too long for the room left: the row folds into a zigzag half as long, each die as far from its
        // neighbours as a spinning die needs.
        const engine::Vec3 bok{-kHracovi.z, 0, kHracovi.x};
        engine::Vec3 stred{};
        for (const engine::Vec3& v : navrh) {
            stred = stred + v * (1.0f / 6);
        }
        std::array<engine::Vec3, 6> zlozeny = navrh;
        for (std::size_t i = 0; i < 6; ++i) {
            const float k = static_cast<float>(i) - 2.5f;
            zlozeny[i] = stred + kHracovi * (1.9f * k) + bok * (i % 2 == 0 ? -1.25f : 1.25f);
            zlozeny[i].y = navrh[i].y;
        }
        return posunCely(zlozeny).first;
    };
    allK_->startPoloha = rad(navrhStartu_, {true, true, true, true, true, true});
    // The places of the set-aside dice are a row of the same kind, at the table's side.
    allK_->odkladaciaPoloha = rad(navrhOdkladania_, {true, true, true, true, true, true});

    // The dice of a new table lie in that row where the scene put them until the first throw, and move as
    // the waiting row does. A die that has moved since it was last laid is left where it is.
    std::array<bool, 6> lezi{};
    std::array<engine::Vec3, 6> navrh{};
    for (std::size_t i = 0; i < 6; ++i) {
        Die* d = allK_->k[i];
        if (!d || !d->gameObject()) {
            continue;
        }
        const engine::Vec3 teraz = d->transform().position();
        const engine::Vec3 bolo = navrhKociek_[i] + posunKociek_[i];
        lezi[i] = std::abs(teraz.x - bolo.x) <= 0.02f && std::abs(teraz.z - bolo.z) <= 0.02f;
        navrh[i] = {navrhKociek_[i].x, teraz.y, navrhKociek_[i].z};
    }
    const std::array<engine::Vec3, 6> polozene = rad(navrh, lezi);
    for (std::size_t i = 0; i < 6; ++i) {
        if (!lezi[i]) {
            continue;
        }
        engine::Transform& dt = allK_->k[i]->transform();
        const engine::Vec3 teraz = dt.position();
        posunKociek_[i] = {polozene[i].x - navrhKociek_[i].x, 0, polozene[i].z - navrhKociek_[i].z};
        if (std::abs(polozene[i].x - teraz.x) > 1e-4f || std::abs(polozene[i].z - teraz.z) > 1e-4f) {
            dt.setPosition({polozene[i].x, teraz.y, polozene[i].z});
        }
    }

    // Under each control, the part of the felt where a lying die would show under it becomes a wall: the
    // box around the places found on a grid of the felt, reaching to the table's walls where it touches
    // them so that no die slips in behind it.
    constexpr float krok = 0.25f;
    const float stred = stol.floorY + kockyLadenie::mierkaKocky * 0.5f;
    const float r = kockyLadenie::mierkaKocky * 0.5f;
    std::vector<std::array<float, 4>> steny; // x0, x1, z0, z1
    for (const engine::Rect& ovl : ovladace) {
        float x0 = stol.maxX, x1 = stol.minX, z0 = stol.maxZ, z1 = stol.minZ;
        bool ma = false;
        for (float x = stol.minX + r; x <= stol.maxX - r + 1e-3f; x += krok) {
            for (float z = stol.minZ + r; z <= stol.maxZ - r + 1e-3f; z += krok) {
                if (pod({x, stred, z}, ovl)) {
                    x0 = std::min(x0, x - krok);
                    x1 = std::max(x1, x + krok);
                    z0 = std::min(z0, z - krok);
                    z1 = std::max(z1, z + krok);
                    ma = true;
                }
            }
        }
        if (!ma) {
            continue;
        }
        // A die's centre stays half a die from the wall, so the wall starts half a die inside the places
        // that show under the control; towards a table wall it reaches through it.
        auto strana = [&](float& a, float& b, float min, float max) {
            const bool odMin = a <= min + r;
            const bool poMax = b >= max - r;
            a = odMin ? min - 1 : a + r;
            b = poMax ? max + 1 : b - r;
            if (b - a < 0.1f) {
                const float m = (a + b) * 0.5f;
                a = m - 0.05f;
                b = m + 0.05f;
            }
        };
        strana(x0, x1, stol.minX, stol.maxX);
        strana(z0, z1, stol.minZ, stol.maxZ);
        steny.push_back({x0, x1, z0, z1});
    }

    while (zabrany_.size() < steny.size()) {
        engine::GameObject* z = scena->createObject("ZabranaOvladaca");
        auto* c = z->addComponent<engine::BoxCollider>();
        c->size = {1, 1, 1};
        c->friction = kockyLadenie::trenieStola;
        c->bounciness = kockyLadenie::odrazStola;
        zabrany_.push_back(z);
        if (auto* system = engine::PhysicsSystem::current()) {
            system->refresh(*scena);
        }
    }
    const float vyska = stol.roofY - stol.floorY;
    for (std::size_t i = 0; i < zabrany_.size(); ++i) {
        engine::Transform& zt = zabrany_[i]->transform();
        if (i < steny.size()) {
            const auto& [x0, x1, z0, z1] = steny[i];
            zt.setPosition({(x0 + x1) * 0.5f, stol.floorY + vyska * 0.5f, (z0 + z1) * 0.5f});
            zt.setLocalScale({x1 - x0, vyska, z1 - z0});
        } else {
            // Nothing to keep free at this size: the wall waits under the felt, where no die comes.
            zt.setPosition(
                {(stol.minX + stol.maxX) * 0.5f, stol.floorY - 10, (stol.minZ + stol.maxZ) * 0.5f});
            zt.setLocalScale({0.1f, 0.1f, 0.1f});
        }
    }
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
    // On a screen taller than wide the table is seen from its short side, so that its long side runs down
    // the screen: the dice are drawn about half as big again as they would be across it.
    const bool vysoka = naVysku(obrazovka);
    const engine::Vec3 stred{(stol.minX + stol.maxX) * 0.5f, stol.floorY, (stol.minZ + stol.maxZ) * 0.5f};
    const engine::Quat otocenie = vysoka ? engine::Quat::angleAxis(90, {0, 1, 0}) : engine::Quat{};
    const engine::Vec3 navrh = vysoka ? stred + otocenie * (navrhKamery_ - stred) : navrhKamery_;
    o->transform().setRotation(vysoka ? otocenie * navrhOtoceniaKamery_ : navrhOtoceniaKamery_);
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
            const engine::Vec3 d = engine::Vec3{x, stol.floorY, z} - navrh;
            const float hlbka = d.x * vpred.x + d.y * vpred.y + d.z * vpred.z;
            const float bok = std::abs(d.x * vpravo.x + d.y * vpravo.y + d.z * vpravo.z);
            const float vyska = std::abs(d.x * hore.x + d.y * hore.y + d.z * hore.z);
            spat = std::max({spat, bok / tanH - hlbka, vyska / tanV - hlbka});
        }
    }
    o->transform().setPosition(navrh - vpred * spat);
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
    if (tlNovaHra_) {
        tlNovaHra_->setActive(novaHraPonuknuta_ && !panelLoguIsOpen_);
    }
}
