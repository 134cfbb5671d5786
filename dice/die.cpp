#include "dice/die.h"

#include "dice/dieces.h"
#include "dice/kolizia.h"
#include "dice/tuning.h"
#include "engine/app/app.h"
#include "engine/core/camera.h"
#include "engine/core/die_faces.h"
#include "engine/core/game_object.h"
#include "engine/core/mesh_renderer.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/picker.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigid_body.h"
#include "model/beh_hry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

// The table scene puts a "Die" and a "kolizia" on each of kocka1..kocka6. Both register here, so that any
// program that uses a die can load the table.
const engine::ComponentRegistrar<Die> registrar("Die");
const engine::ComponentRegistrar<kolizia> registrarKolizie("kolizia");

std::mt19937& nahoda() {
    return BehHry::aktualny().nahodaKociek;
}

// Uniform in [0, 1), the same with every standard library.
float nahodne01() {
    return static_cast<float>(nahoda()() >> 8) * (1.0f / 16777216.0f);
}

} // namespace

void Die::nastavNahodu(unsigned seed) {
    nahoda().seed(seed);
}

void Die::nastavTexturu(engine::Texture textura) {
    if (engine::GameObject* object = gameObject()) {
        if (auto* renderer = object->getComponent<engine::MeshRenderer>()) {
            renderer->setMainTexture(textura);
        }
    }
    textura_ = std::move(textura);
}

void Die::start() {
    // The scene has started its components but not yet built its bodies, so the tuning is what the
    // physics sees from the first step on.
    engine::GameObject* object = gameObject();
    if (!object) {
        return;
    }
    if (auto* body = object->getComponent<engine::RigidBody>()) {
        body->mass = kockyLadenie::hmotnostKocky;
        body->drag = kockyLadenie::tlmenieKocky;
        body->angularDrag = kockyLadenie::uhloveTlmenieKocky;
    }
    object->transform().setLocalScale(
        {kockyLadenie::mierkaKocky, kockyLadenie::mierkaKocky, kockyLadenie::mierkaKocky});
    // A die is a small target for a finger; its tap area reaches beyond its faces.
    if (!object->getComponent<engine::TapArea>()) {
        object->addComponent<engine::TapArea>()->size = kockyLadenie::plochaDotyku;
    }
    if (auto* collider = object->getComponent<engine::BoxCollider>()) {
        float a = kockyLadenie::velkostKocky;
        collider->size = {a, a, a};
        collider->friction = kockyLadenie::trenieKocky;
        collider->bounciness = kockyLadenie::odrazKocky;
    }
    // The world's gravity and the box that hold the dice are part of their tuning; every die writes the
    // same values.
    if (auto* system = engine::PhysicsSystem::current()) {
        system->world().setGravity({0, -kockyLadenie::tiazStola, 0});
    }
    if (engine::Scene* scene = object->scene()) {
        for (engine::GameObject* o : scene->objects()) {
            if (auto* area = o->getComponent<engine::PlayArea>()) {
                engine::TableDesc& t = area->table;
                t.floorY = kockyLadenie::stolPodlaha;
                t.minX = kockyLadenie::stolMinX;
                t.maxX = kockyLadenie::stolMaxX;
                t.minZ = kockyLadenie::stolMinZ;
                t.maxZ = kockyLadenie::stolMaxZ;
                t.roofY = kockyLadenie::stolStrop;
                t.friction = kockyLadenie::trenieStola;
                t.restitution = kockyLadenie::odrazStola;
                maStol_ = true;
                stolMinX_ = t.minX;
                stolMaxX_ = t.maxX;
                stolMinZ_ = t.minZ;
                stolMaxZ_ = t.maxZ;
                stolPodlaha_ = t.floorY;
                stolStrop_ = t.roofY;
                break;
            }
        }
    }
}

engine::RigidBody* Die::teleso() const {
    if (!teleso_) {
        if (engine::GameObject* object = gameObject()) {
            teleso_ = object->getComponent<engine::RigidBody>();
        }
    }
    return teleso_;
}

engine::BoxCollider* Die::kolider() const {
    if (!kolider_) {
        if (engine::GameObject* object = gameObject()) {
            kolider_ = object->getComponent<engine::BoxCollider>();
        }
    }
    return kolider_;
}

bool Die::rolling() const {
    auto* body = teleso();
    if (!body) {
        return false;
    }
    if (body->velocity().sqrMagnitude() >= kockyLadenie::prahPohybu) {
        return true;
    }
    return body->angularVelocity().sqrMagnitude() >= kockyLadenie::prahPohybu;
}

bool Die::localHit() {
    engine::GameObject* object = gameObject();
    auto* collider = kolider();
    if (!collider) {
        return false;
    }
    const engine::Transform& t = object->transform();
    float s = t.localScale().magnitude();
    engine::Ray ray{t.position() + engine::Vec3{0, 2 * s, 0}, {0, -1, 0}};
    auto hit = collider->raycast(ray, 3 * s);
    if (!hit) {
        return false;
    }
    engine::Vec3 local = t.inverseTransformPoint(hit->point);
    float length = local.magnitude();
    localHitNormalized = length > 0.00001f ? local / length : engine::Vec3{0, 0, 0};
    return true;
}

engine::Vec3 Die::HitVector(int side) {
    // The face layout of the die's mesh, so that the face found up is the face the player sees up.
    return engine::dieFaceDirection(side);
}

engine::Quat Die::natocenieHore(int stena) {
    switch (stena) {
    case 0:
        return engine::Quat::angleAxis(-90, {1, 0, 0}); // local +z up
    case 1:
        return engine::Quat::angleAxis(180, {1, 0, 0}); // local -y up
    case 2:
        return engine::Quat::angleAxis(-90, {0, 0, 1}); // local -x up
    case 3:
        return engine::Quat::angleAxis(90, {0, 0, 1}); // local +x up
    case 5:
        return engine::Quat::angleAxis(90, {1, 0, 0}); // local -z up
    default:
        return engine::Quat{}; // local +y up
    }
}

int Die::stenaHore() const {
    const engine::Quat q = gameObject() ? gameObject()->transform().rotation() : engine::Quat{};
    int najlepsia = 0;
    float najvyssie = -2;
    for (int side = 1; side <= 6; ++side) {
        const float y = (q * HitVector(side)).y;
        if (y > najvyssie) {
            najvyssie = y;
            najlepsia = side - 1;
        }
    }
    return najlepsia;
}

void Die::drzStenu(int stena) {
    engine::GameObject* object = gameObject();
    if (!object || stena < 0 || stena > 5) {
        return;
    }
    if (auto* body = teleso()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
        body->setIsKinematic(true);
    }
    engine::Transform& t = object->transform();
    const engine::Vec3 teraz = engine::normalized(t.rotation() * HitVector(stena + 1));
    const engine::Vec3 hore{0, 1, 0};
    const float c = std::clamp(engine::dot(teraz, hore), -1.0f, 1.0f);
    if (c > 0.99999f) {
        return; // flat on it already
    }
    // Upside down any horizontal axis serves; otherwise the axis square to both directions.
    engine::Vec3 os = engine::cross(teraz, hore);
    if (os.magnitude() < 1e-4f) {
        os = {1, 0, 0};
    }
    const float stupne = std::acos(c) * 180.0f / 3.14159265f;
    t.setRotation(engine::Quat::angleAxis(stupne, os) * t.rotation());
}

bool Die::valid(float t, float v) const {
    return t > v - validMargin && t < v + validMargin;
}

void Die::GetValue() {
    value = -1;
    if (ustalenaHodnotaKocky >= 0) {
        return;
    }
    float best = 1.0f;
    const engine::Vec3 n = localHitNormalized;
    for (int side = 1;; ++side) {
        engine::Vec3 d = HitVector(side);
        if (d.sqrMagnitude() < 1e-10f) {
            break;
        }
        if (valid(n.x, d.x) && valid(n.y, d.y) && valid(n.z, d.z)) {
            float e = std::abs(n.x - d.x) + std::abs(n.y - d.y) + std::abs(n.z - d.z);
            // Strictly nearer only, so on equal distance the lower face value stays.
            if (e < best) {
                best = e;
                value = side - 1;
            }
        }
    }
}

int Die::oznacenaKocka() const {
    engine::GameObject* object = gameObject();
    if (!object || object->name().size() <= 5) {
        return -1;
    }
    char c = object->name()[5];
    if (c < '1' || c > '6') {
        return -1;
    }
    return c - '1';
}

bool Die::zastavOtrasene(Dieces& kocky) const {
    bool otrasena = false;
    for (Die* d : kocky.k) {
        if (d && d != this && d->isEnabled && d->ustalenaHodnotaKocky >= 0 && d->rolling()) {
            d->ustalenaHodnotaKocky = -1;
            otrasena = true;
        }
    }
    return otrasena;
}

void Die::update() {
    const std::shared_ptr<const StolKocky> stol = stol_.lock();
    Dieces* kocky = stol ? stol->kocky() : nullptr;
    bool pohyb = rolling();

    // A free die knocked by another after it settled, while the throw is still being collected, would show
    // one face and count another: it reads again and settles anew.
    if (pohyb && ustalenaHodnotaKocky >= 0 && isEnabled && kocky && !kocky->vsetkyHodene()) {
        ustalenaHodnotaKocky = -1;
    }
    // The ray is cast only when its reading is used: it is the costliest part of a die's frame.
    if (pohyb && ustalenaHodnotaKocky == -1 && localHit()) {
        GetValue();
        kockaPada = true;
    }
    // A die lifted for the throw is still (a glide carries it), but it is not at rest on the felt: the
    // reading it had when it was picked up must not settle it in the air.
    auto* telo = teleso();
    const bool cakajuca = telo && !telo->useGravity();
    if (!pohyb && kockaPada && !cakajuca && localHit()) {
        ustalenaHodnotaKocky = value;
        // The die that completes the six settled values hands the throw on; dice settle one after another
        // within a frame, so exactly one of them sees all six. A settled die that is moving again (knocked
        // in this very frame) reads again instead, and the throw waits for it.
        if (kocky && kocky->vsetkyHodene() && !zastavOtrasene(*kocky)) {
            stol->hodDopadol();
        }
        kockaPada = false;
    }

    auto* body = teleso();
    if (body && !body->useGravity()) {
        const float dt = engine::time().deltaTime;
        float najviac = dt * kockyLadenie::rotaciaCakajucej;
        float x = nahodne01() * najviac;
        float y = nahodne01() * najviac;
        float z = nahodne01() * najviac;
        transform().rotate({x, y, z});
        if (dt > 0) {
            // The frame's turn as an angular velocity: the three turns about the die's own axes over the
            // frame's time, in world axes. Taken axis by axis, it favours none of them, so no pair of
            // faces comes up more often after the throw.
            constexpr float kRad = 3.14159265f / 180.0f;
            rotacia_ = transform().rotation() * engine::Vec3{x * kRad / dt, y * kRad / dt, z * kRad / dt};
        }
    }

    skontrolujPolohu();
}

void Die::skontrolujPolohu() {
    const std::shared_ptr<const StolKocky> stol = stol_.lock();
    engine::GameObject* object = gameObject();
    if (!maStol_ || !stol || !object || !isEnabled) {
        return;
    }
    engine::Vec3 p = object->transform().position();
    bool mimo = p.x < stolMinX_ || p.x > stolMaxX_ || p.z < stolMinZ_ || p.z > stolMaxZ_ ||
                p.y < stolPodlaha_ || p.y > stolStrop_;
    if (!mimo) {
        vraciaSa_ = false;
        return;
    }
    // Once per escape: the glide back takes a few frames to bring it inside.
    if (vraciaSa_) {
        return;
    }
    int poradie = oznacenaKocka();
    if (poradie < 0) {
        return;
    }
    vraciaSa_ = true;
    // Whatever speed carried it out must not carry it out again from its start position.
    if (auto* body = object->getComponent<engine::RigidBody>()) {
        body->setVelocity({0, 0, 0});
        body->setAngularVelocity({0, 0, 0});
    }
    ustalenaHodnotaKocky = -1;
    stol->vrat(poradie);
}

void Die::mysPonadKocku(engine::Vec3 svih) {
    auto* body = teleso();
    if (body && !body->useGravity()) {
        oznacKockuSvihom(svih);
    }
}

void Die::oznacKocku() {
    const std::shared_ptr<const StolKocky> stol = stol_.lock();
    Dieces* kocky = stol ? stol->kocky() : nullptr;
    if (!kocky || !kocky->jePovolenySelect) {
        return;
    }
    auto* body = teleso();
    if (body && !body->useGravity()) {
        uvolni(*body, std::nullopt);
    } else if (isEnabled && !kockaPada) {
        int poradie = oznacenaKocka();
        if (poradie >= 0) {
            stol->vyber(poradie);
        }
    }
}

void Die::oznacKockuSvihom(engine::Vec3 svih) {
    const std::shared_ptr<const StolKocky> stol = stol_.lock();
    Dieces* kocky = stol ? stol->kocky() : nullptr;
    auto* body = teleso();
    // A finger that barely moves taps; so does anything but a waiting die.
    if (!kocky || !kocky->jePovolenySelect || !body || body->useGravity() ||
        (svih * kockyLadenie::podielSvihu).magnitude() < kockyLadenie::drobnyStrcMin) {
        oznacKocku();
        return;
    }
    uvolni(*body, svih);
}

void Die::uvolni(engine::RigidBody& body, std::optional<engine::Vec3> svih) {
    // The throw of this die: it drops from where it hovers, still spinning, pushed across the felt.
    engine::Vec3 strc;
    if (svih) {
        strc = engine::Vec3{svih->x, 0, svih->z} * kockyLadenie::podielSvihu;
        const float v = strc.magnitude();
        if (v > kockyLadenie::najvacsiSvih) {
            strc = strc * (kockyLadenie::najvacsiSvih / v);
        }
    } else {
        const float uhol = nahodne01() * 6.28318531f;
        const float v = kockyLadenie::drobnyStrcMin +
                        nahodne01() * (kockyLadenie::drobnyStrcMax - kockyLadenie::drobnyStrcMin);
        strc = {std::cos(uhol) * v, 0, std::sin(uhol) * v};
    }
    engine::Vec3 rotacia = rotacia_;
    if (const float w = rotacia.magnitude(); w > kockyLadenie::najvacsiaRotacia) {
        rotacia = rotacia * (kockyLadenie::najvacsiaRotacia / w);
    }
    body.setIsKinematic(false);
    body.setUseGravity(true);
    body.setVelocity(strc);
    body.setAngularVelocity(rotacia);
}

engine::Vec3 Die::svihUkazovatela() const {
    engine::GameObject* object = gameObject();
    engine::Scene* scene = object ? object->scene() : nullptr;
    engine::Camera* camera = scene ? engine::Camera::main(*scene) : nullptr;
    if (!engine::hasApp() || !camera) {
        return {0, 0, 0};
    }
    const engine::Vec2 v = engine::app().input().pointerVelocity();
    if (v.magnitude() < 1e-3f) {
        return {0, 0, 0};
    }
    // Where the finger would be a short moment on, on the plane of the die: the distance over that moment.
    constexpr float kChvila = 0.05f;
    const engine::Vec2 obrazovka = engine::app().screenSize();
    const engine::Vec3 p = object->transform().position();
    const engine::Vec3 s = camera->worldToScreenPoint(p, obrazovka);
    if (s.z <= 0) {
        return {0, 0, 0};
    }
    const engine::Ray ray = camera->screenPointToRay({s.x + v.x * kChvila, s.y + v.y * kChvila}, obrazovka);
    if (std::abs(ray.direction.y) < 1e-4f) {
        return {0, 0, 0};
    }
    const float t = (p.y - ray.origin.y) / ray.direction.y;
    if (t <= 0) {
        return {0, 0, 0};
    }
    const engine::Vec3 kam = ray.at(t);
    return {(kam.x - p.x) / kChvila, 0, (kam.z - p.z) / kChvila};
}

namespace {
// Taps reach the dice only while the game runs and a person is on turn.
bool osobaHra(const std::weak_ptr<const StolKocky>& stol) {
    const std::shared_ptr<const StolKocky> s = stol.lock();
    return s && engine::time().timeScale != 0 && s->hraOsoba();
}
} // namespace

void Die::onPointerHover() {
    if (osobaHra(stol_)) {
        mysPonadKocku(svihUkazovatela());
    }
}

void Die::onPointerDown() {
    if (osobaHra(stol_)) {
        oznacKockuSvihom(svihUkazovatela());
    }
}

std::string Die::describe() const {
    auto* body = teleso();
    const char* stav = "unread";
    if (!isEnabled) {
        stav = "set-aside";
    } else if (body && !body->useGravity()) {
        stav = "waiting";
    } else if (isSelected) {
        stav = "selected";
    } else if (kockaPada || rolling()) {
        stav = "rolling";
    } else if (ustalenaHodnotaKocky >= 0) {
        stav = "settled";
    }
    std::string text = std::string("state=") + stav;
    const bool lezi = stav != std::string_view("waiting") && stav != std::string_view("rolling");
    if (lezi && ustalenaHodnotaKocky >= 0 && ustalenaHodnotaKocky <= 5) {
        text += " face=" + std::to_string(ustalenaHodnotaKocky + 1);
    }
    if (lezi) {
        text += " up=" + std::to_string(stenaHore() + 1);
    }
    return text;
}
