#include "table/rada.h"

#include "dice/counts/hints.h"
#include "dice/die.h"
#include "dice/dieces.h"
#include "dice/optimum/optimum.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "menus/nastavenia.h"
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
        // A small amber diamond, like the outline of a selected die, hovering over the die.
        engine::GameObject* z = scena->createObject("RadaZnacka" + std::to_string(i + 1));
        auto* m = z->addComponent<engine::MeshRenderer>();
        m->mesh = "cube";
        m->material().color = {1.0f, 0.72f, 0.1f, 1};
        z->transform().setLocalScale({0.5f, 0.5f, 0.5f});
        z->transform().setRotation(engine::Quat::angleAxis(45, {0, 0, 1}));
        z->setActive(false);
        r->znacky_[i] = z;
    }
    return r;
}

void Rada::poHode(TextSkript& stol) {
    if (stol.PCaleboClovek != TextSkript::CLOVEK || !stol.allK || !stol.allK->jePovolenySelect ||
        !hints::on(nastavenia::priecinokDat)) {
        return;
    }
    Dieces& kocky = *stol.allK;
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
            r->znacky_[i]->transform().setPosition(d->transform().position() + engine::Vec3{0, 1.5f, 0});
        }
        r->znacky_[i]->setActive(oznac);
    }
    const Lang& l = stol.LMan;
    std::string text = l.getString(a.throwOn ? "RadaHadz" : "RadaZapis") + " (";
    if (a.throwOnExpected > 0) {
        text += l.getString("RadaDalej") + " " + body(a.throwOnExpected) + ", ";
    }
    text += l.getString("RadaTeraz") + " " + body(a.bankNow) + ")";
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
    if (!stol_ || !stol_->allK) {
        return;
    }
    bool koniec = !stol_->allK->jePovolenySelect;
    for (const Die* d : stol_->allK->k) {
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
