/*
 * Stores bodies in a map by handle value and answers queries from what was last set on them.
 * Contacts pass through two lists: queued ones become the current events at the next step and are
 * replaced at the one after. Rays go through rayBox() unless a body has a scripted answer. Unknown
 * handles are harmless throughout: setters ignore them and getters return default values.
 */
#include "engine/physics/scripted_world.h"

#include <algorithm>
#include <limits>

namespace engine {

// Cuts the segment against three pairs of planes and keeps the stretch inside all of them. With
// half extents 0.5 at the origin and a ray from y = 2 to y = -2, the y planes give 0.625 and
// 0.375; swapped, the entry is 0.375, the point y = 0.5 and the normal +y. A ray starting inside
// the box hits at fraction 0 with a zero normal.
std::optional<RayHit> rayBox(Vec3 center, Quat rotation, Vec3 h, Vec3 from, Vec3 to) {
    // Slab test in the box's own coordinates.
    Quat inv = rotation.inverse();
    Vec3 o = inv * (from - center);
    Vec3 d = inv * (to - from);
    // Starting from 0 and 1 limits the test to the segment, so boxes behind the start or past the
    // end are missed.
    float tmin = 0.0f, tmax = 1.0f;
    int axisHit = -1;
    float sign = 0;
    const float oc[3] = {o.x, o.y, o.z}, dc[3] = {d.x, d.y, d.z}, hc[3] = {h.x, h.y, h.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to these planes cannot be divided by its direction; it either runs
        // between them or misses.
        if (std::abs(dc[i]) < 1e-12f) {
            if (oc[i] < -hc[i] || oc[i] > hc[i])
                return std::nullopt;
            continue;
        }
        float t1 = (-hc[i] - oc[i]) / dc[i], t2 = (hc[i] - oc[i]) / dc[i];
        // The sign names the face entered: the negative one when travelling in the positive
        // direction, the positive one after a swap.
        float s = -1.0f;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1.0f;
        }
        if (t1 > tmin) {
            tmin = t1;
            axisHit = i;
            sign = s;
        }
        tmax = std::min(tmax, t2);
        if (tmin > tmax)
            return std::nullopt;
    }
    Vec3 n{};
    if (axisHit == 0)
        n.x = sign;
    if (axisHit == 1)
        n.y = sign;
    if (axisHit == 2)
        n.z = sign;
    // Rotation does not change fractions along the segment, so tmin applies directly to the
    // world-space ends; only the normal has to be turned back.
    return RayHit{BodyId{}, from + (to - from) * tmin, rotation * n, tmin};
}

BodyId ScriptedWorld::createBody(const BodyDesc& desc) {
    // Counting up before use makes the first handle 1, which keeps 0 free for the null handle.
    BodyId id{++lastId_};
    Body& b = bodies_[id.value];
    b.desc = desc;
    return id;
}

void ScriptedWorld::destroyBody(BodyId id) {
    bodies_.erase(id.value);
}
bool ScriptedWorld::contains(BodyId id) const {
    return bodies_.count(id.value) != 0;
}

void ScriptedWorld::step(float dt) {
    events_ = std::move(queued_);
    // A moved-from vector has no guaranteed contents, so it is cleared explicitly. Contacts queued
    // while these events are handled wait for the next step.
    queued_.clear();
    ++steps_;
    lastDt_ = dt;
}

ScriptedWorld::Body* ScriptedWorld::find(BodyId id) {
    auto it = bodies_.find(id.value);
    return it == bodies_.end() ? nullptr : &it->second;
}
const ScriptedWorld::Body* ScriptedWorld::find(BodyId id) const {
    auto it = bodies_.find(id.value);
    return it == bodies_.end() ? nullptr : &it->second;
}

Vec3 ScriptedWorld::position(BodyId id) const {
    const Body* b = find(id);
    return b ? b->desc.position : Vec3{};
}
Quat ScriptedWorld::rotation(BodyId id) const {
    const Body* b = find(id);
    return b ? b->desc.rotation : Quat{};
}
void ScriptedWorld::setPose(BodyId id, Vec3 p, Quat q) {
    if (Body* b = find(id)) {
        b->desc.position = p;
        b->desc.rotation = q;
    }
}
Vec3 ScriptedWorld::linearVelocity(BodyId id) const {
    const Body* b = find(id);
    return b ? b->linear : Vec3{};
}
Vec3 ScriptedWorld::angularVelocity(BodyId id) const {
    const Body* b = find(id);
    return b ? b->angular : Vec3{};
}
void ScriptedWorld::setLinearVelocity(BodyId id, Vec3 v) {
    if (Body* b = find(id))
        b->linear = v;
}
void ScriptedWorld::setAngularVelocity(BodyId id, Vec3 w) {
    if (Body* b = find(id))
        b->angular = w;
}
void ScriptedWorld::setKinematic(BodyId id, bool kinematic) {
    Body* b = find(id);
    // Setting the same mode again keeps the velocities; a real switch in either direction zeroes
    // them.
    if (!b || b->desc.kinematic == kinematic)
        return;
    b->desc.kinematic = kinematic;
    b->linear = b->angular = Vec3{};
}
bool ScriptedWorld::isKinematic(BodyId id) const {
    const Body* b = find(id);
    return b && b->desc.kinematic;
}
void ScriptedWorld::setUseGravity(BodyId id, bool on) {
    if (Body* b = find(id))
        b->desc.useGravity = on;
}
bool ScriptedWorld::usesGravity(BodyId id) const {
    const Body* b = find(id);
    return b && b->desc.useGravity;
}
void ScriptedWorld::setHalfExtents(BodyId id, Vec3 h) {
    if (Body* b = find(id))
        b->desc.halfExtents = h;
}
Vec3 ScriptedWorld::halfExtents(BodyId id) const {
    const Body* b = find(id);
    return b ? b->desc.halfExtents : Vec3{};
}
std::uintptr_t ScriptedWorld::userData(BodyId id) const {
    const Body* b = find(id);
    return b ? b->desc.userData : 0;
}

std::optional<RayHit> ScriptedWorld::rayCastBody(BodyId id, Vec3 from, Vec3 to) const {
    const Body* b = find(id);
    if (!b)
        return std::nullopt;
    if (b->scripted) {
        if (!b->scriptedPoint)
            return std::nullopt;
        Vec3 p = b->desc.position + b->desc.rotation * *b->scriptedPoint;
        Vec3 d = to - from;
        float len2 = d.sqrMagnitude();
        // The fraction is the scripted point projected onto the ray. From y = 4 to y = 0 with the
        // point at y = 1 it is 12 / 16 = 0.75. The point need not lie on the ray, so the fraction
        // can fall outside 0 to 1; a ray of no length gives 0.
        float t = len2 > 0 ? dot(p - from, d) / len2 : 0.0f;
        return RayHit{id, p, normalized(from - p), t};
    }
    auto hit = rayBox(b->desc.position, b->desc.rotation, b->desc.halfExtents, from, to);
    if (hit)
        hit->body = id;
    return hit;
}

std::optional<RayHit> ScriptedWorld::rayCast(Vec3 from, Vec3 to) const {
    std::optional<RayHit> best;
    for (auto& [value, b] : bodies_) {
        if (!b.desc.pickable)
            continue;
        auto hit = rayCastBody(BodyId{value}, from, to);
        // On equal fractions the lower handle wins, as the map is ordered and the comparison
        // strict. A pickable body with a scripted point competes here wherever the ray goes.
        if (hit && (!best || hit->fraction < best->fraction))
            best = hit;
    }
    return best;
}

void ScriptedWorld::scriptRay(BodyId id, std::optional<Vec3> localPoint) {
    if (Body* b = find(id)) {
        // The flag is separate from the point because an empty point means a scripted miss, not a
        // return to the box test.
        b->scripted = true;
        b->scriptedPoint = localPoint;
    }
}
void ScriptedWorld::clearScriptedRay(BodyId id) {
    if (Body* b = find(id)) {
        b->scripted = false;
        b->scriptedPoint.reset();
    }
}

} // namespace engine
