#pragma once
// Where an object is. Positions, rotations and scales are kept relative to the parent and read in world
// terms; 3D objects sit at the root, so for them local and world are the same. UI objects live under a
// canvas whose position is the screen centre in pixels and whose scale is the canvas scale factor, so a UI
// object's world position is in screen pixels with y pointing up from the bottom edge.

#include "engine/core/math.h"

namespace engine {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);

    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 local) { localPosition_ = local; }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat local) { localRotation_ = local; }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }
    // The product of the local scales up to the root (rotations ignored).
    Vec3 lossyScale() const;

    // Turns the object relative to its own orientation, by degrees about its own z, x and y axes.
    void rotate(Vec3 eulerDegrees);
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }

    // Local point of this object to world, and back.
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    GameObject& gameObject() const { return *owner_; }

private:
    GameObject* owner_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
};

} // namespace engine
