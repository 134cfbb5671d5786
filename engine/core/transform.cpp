/*
 * Converts between the local position, rotation and scale stored in each Transform and world
 * space, walking the owner's parent chain on every call. No world value is cached, so a change to
 * an ancestor shows at the next read. Points go up the chain scaled, then rotated, then moved, and
 * come back down in the opposite order; the world setters use the inverse to store a local value.
 */
#include "engine/core/transform.h"

#include "engine/core/game_object.h"

namespace engine {

namespace {
float safeDivide(float a, float b, float fallback) {
    return std::fabs(b) > 1e-12f ? a / b : fallback;
}
} // namespace

Vec3 Transform::position() const {
    const GameObject* parent = owner_->parent();
    if (!parent) {
        return localPosition_;
    }
    return parent->transform().transformPoint(localPosition_);
}

void Transform::setPosition(Vec3 world) {
    const GameObject* parent = owner_->parent();
    if (!parent) {
        localPosition_ = world;
        return;
    }
    Vec3 local = parent->transform().inverseTransformPoint(world);
    // Under a parent scaled to nothing a coordinate cannot be recovered; keep the old one.
    Vec3 s = parent->transform().lossyScale();
    localPosition_ = {std::fabs(s.x) > 1e-12f ? local.x : localPosition_.x,
                      std::fabs(s.y) > 1e-12f ? local.y : localPosition_.y,
                      std::fabs(s.z) > 1e-12f ? local.z : localPosition_.z};
}

Quat Transform::rotation() const {
    Quat r = localRotation_;
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) {
        // Each ancestor multiplies from the left, so the object's own rotation acts on a vector
        // first and the root's last.
        r = p->transform().localRotation_ * r;
    }
    return r;
}

void Transform::setRotation(Quat world) {
    const GameObject* parent = owner_->parent();
    // World rotation is parent * local, so the parent's inverse goes on the left.
    localRotation_ = parent ? normalized(parent->transform().rotation().inverse() * world) : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const GameObject* p = owner_->parent(); p; p = p->parent()) {
        s = scale(s, p->transform().localScale_);
    }
    return s;
}

void Transform::rotate(Vec3 eulerDegrees) {
    localRotation_ = normalized(localRotation_ * Quat::euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z));
}

Vec3 Transform::transformPoint(Vec3 local) const {
    // Unrotated at x = 10 with scale 2, local 3 becomes 10 + 2 * 3 = 16.
    Vec3 p = localPosition_ + localRotation_ * scale(localScale_, local);
    for (const GameObject* o = owner_->parent(); o; o = o->parent()) {
        const Transform& t = o->transform();
        p = t.localPosition_ + t.localRotation_ * scale(t.localScale_, p);
    }
    return p;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 p = world;
    const GameObject* parent = owner_->parent();
    if (parent) {
        // The recursion undoes the root first and this object last.
        p = parent->transform().inverseTransformPoint(world);
    }
    Vec3 q = localRotation_.inverse() * (p - localPosition_);
    return {safeDivide(q.x, localScale_.x, 0), safeDivide(q.y, localScale_.y, 0),
            safeDivide(q.z, localScale_.z, 0)};
}

} // namespace engine
