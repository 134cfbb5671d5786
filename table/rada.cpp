#include "table/rada.h"

#include "dice/die.h"
#include "dice/dieces.h"
#include "dice/optimum/optimum.h"
#include "dice/tuning.h"
#include "engine/core/game_object.h"
#include "engine/core/mesh_renderer.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "menus/hints.h"
#include "menus/nastavenia.h"
#include "table/announcements.h"
#include "table/text_skript.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>

namespace {

// One solve per residue of the turn points, made when first needed and kept for the run (about 20 kB).
const optimum::Solver& solver(int residue) {
    static std::map<int, std::unique_ptr<optimum::Solver>> solved;
    auto& s = solved[residue];
    if (!s) {
        s = std::make_unique<optimum::Solver>(residue);
    }
    return *s;
}

// The mark of a die: a flat bar on the felt, a little wider than the die, just in front of it (the camera
// looks along +z onto the felt, so in front is towards -z, and on the screen under the die). Its near edge
// stays clear of the die's corners whichever way the die lies turned.
constexpr float hranaKocky = kockyLadenie::velkostKocky * kockyLadenie::mierkaKocky;
constexpr engine::Vec3 velkostZnacky{hranaKocky * 0.9f, 0.1f, 0.28f};
engine::Vec3 polohaZnacky(engine::Vec3 kocka) {
    // Half the diagonal of the die's footprint: the farthest its lower edges reach, turned 45 degrees.
    const float odstup = hranaKocky * 0.7072f + velkostZnacky.z * 0.5f + 0.12f;
    return {kocka.x, kockyLadenie::stolPodlaha + velkostZnacky.y * 0.5f + 0.01f, kocka.z - odstup};
}

std::string body(double v) {
    return std::to_string(static_cast<long long>(std::lround(v)));
}

// A die that belongs to the throw just settled.
bool hodena(const Die* d) {
    return d && d->isEnabled && !d->isSelected && d->ustalenaHodnotaKocky >= 0 &&
           d->ustalenaHodnotaKocky <= 5;
}

} // namespace

Rada* Rada::pre(TextSkript& stol) {
    engine::GameObject* o = stol.gameObject();
    engine::Scene* scena = o ? o->scene() : nullptr;
    if (!scena) {
        return nullptr;
    }
    if (auto* r = o->getComponent<Rada>()) {
        return r;
    }
    auto* r = o->addComponent<Rada>();
    r->stol_ = &stol;
    for (std::size_t i = 0; i < 6; ++i) {
        // A flat amber bar on the felt in front of the die, like a line under it: it marks the die without
        // hiding any of its faces.
        engine::GameObject* z = scena->createObject("RadaZnacka" + std::to_string(i + 1));
        auto* m = z->addComponent<engine::MeshRenderer>();
        m->mesh = "cube";
        m->material().color = {1.0f, 0.72f, 0.1f, 1};
        z->transform().setLocalScale(velkostZnacky);
        z->setActive(false);
        r->znacky_[i] = z;
    }
    return r;
}

void Rada::poHode(TextSkript& stol) {
    if (stol.PCaleboClovek() != TextSkript::CLOVEK || !stol.allK() || !stol.allK()->jePovolenySelect ||
        !hints::on(nastavenia::priecinokDat())) {
        return;
    }
    Dieces& kocky = *stol.allK();
    optimum::Counts hod{};
    for (const Die* d : kocky.k) {
        if (hodena(d)) {
            ++hod[static_cast<std::size_t>(d->ustalenaHodnotaKocky)];
        }
    }
    const int body0 = std::max(0, kocky.bodyAktualHodu);
    const optimum::Advice a = optimum::advise(solver(body0 % 50), hod, body0);
    Rada* r = pre(stol);
    if (a.zeroThrow || !r) {
        return;
    }
    optimum::Counts zostava = a.selection;
    for (std::size_t i = 0; i < 6; ++i) {
        const Die* d = kocky.k[i];
        bool oznac = hodena(d) && zostava[static_cast<std::size_t>(d->ustalenaHodnotaKocky)] > 0;
        if (oznac) {
            --zostava[static_cast<std::size_t>(d->ustalenaHodnotaKocky)];
            r->znacky_[i]->transform().setPosition(polohaZnacky(d->transform().position()));
        }
        r->znacky_[i]->setActive(oznac);
    }
    // In words a new player follows: what to do, and the points each choice comes to.
    const Lang& l = stol.LMan();
    std::string text;
    if (a.throwOn) {
        text = Oznamy::vypln(l.getString("RadaHadzVeta"), {body(a.throwOnExpected), body(a.bankNow)});
    } else if (a.throwOnExpected > 0) {
        text = Oznamy::vypln(l.getString("RadaZapisVeta"), {body(a.bankNow), body(a.throwOnExpected)});
    } else {
        text = Oznamy::vypln(l.getString("RadaZapisLen"), {body(a.bankNow)});
    }
    stol.txtInfo(text, {0, 1, 0, 1});
}

std::array<bool, 6> Rada::oznacene() const {
    std::array<bool, 6> out{};
    for (std::size_t i = 0; i < 6; ++i) {
        out[i] = znacky_[i] && znacky_[i]->activeSelf();
    }
    return out;
}

void Rada::update() {
    if (!stol_ || !stol_->allK()) {
        return;
    }
    bool koniec = !stol_->allK()->jePovolenySelect;
    for (const Die* d : stol_->allK()->k) {
        koniec = koniec || !d || d->ustalenaHodnotaKocky < 0;
    }
    if (koniec) {
        for (engine::GameObject* z : znacky_) {
            if (z) {
                z->setActive(false);
            }
        }
    }
}
