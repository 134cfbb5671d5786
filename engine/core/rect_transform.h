#pragma once
// The rectangle of a UI object, in canvas units, placed by anchors in its parent's rectangle. The
// transform's local position is the one source of truth for where the pivot is; the anchored position is
// read and written through it. Sizes that follow the parent (anchors apart) are computed from the parent's
// size when asked, and a change of a parent's size keeps every child's anchored position.

#include "engine/core/math.h"

namespace engine {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner_(&owner) {}

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 sizeDelta() const { return sizeDelta_; }
    // Keep the anchored position of this object and its children.
    void setAnchors(Vec2 min, Vec2 max);
    void setPivot(Vec2 pivot);
    void setSizeDelta(Vec2 sizeDelta);

    // The pivot's offset from the anchor reference point, in canvas units.
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);

    // Width and height in canvas units.
    Vec2 size() const;
    // The rectangle relative to the pivot, in canvas units: x = −pivot.x × width, and so on.
    Rect rect() const;
    // Lower-left and upper-right corners relative to the anchors.
    Vec2 offsetMin() const;
    Vec2 offsetMax() const;
    void setOffsetMin(Vec2 offset);
    void setOffsetMax(Vec2 offset);

    // The rectangle on screen in pixels, origin top-left and y down (the pointer's coordinates), after the
    // scales of this object and its parents (rotations ignored).
    Rect screenRect() const;

    GameObject& gameObject() const { return *owner_; }

    // The anchor reference point in the parent's local coordinates, for a parent of the given size.
    Vec2 anchorReference(Vec2 parentSize) const;
    Vec2 parentSize() const;

private:
    template <class F> void keepingChildren(F change);
    GameObject* owner_;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100, 100};
};

} // namespace engine
