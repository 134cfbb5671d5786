/*
 * Turns anchors, pivot and size delta into rectangles, and writes placement back into the
 * transform's local position. Nothing is cached: a size query climbs from parent to parent until
 * it meets an object without a UI parent, which measures itself against the screen. The setters
 * that alter the rectangle work out the new anchored position first, then change the fields inside
 * keepingChildren(), which restores the positions of the UI objects below.
 */
#include "engine/core/rect_transform.h"

#include "engine/core/context.h"
#include "engine/core/game_object.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
Vec2 mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// Anchored positions of every UI object below `object`, parents before children, so that a change of
// `object`'s rectangle can be followed by putting them back.
void capture(GameObject& object, std::vector<std::pair<RectTransform*, Vec2>>& out) {
    // A child without a RectTransform is skipped together with everything below it.
    for (const auto& child : object.children()) {
        if (RectTransform* r = child->rectTransform()) {
            out.emplace_back(r, r->anchoredPosition());
            capture(*child, out);
        }
    }
}
} // namespace

template <class F> void RectTransform::keepingChildren(F change) {
    std::vector<std::pair<RectTransform*, Vec2>> saved;
    // Must run before change(), because an anchored position is computed from the parent's present
    // size and pivot. The saved pointers are raw, so change() must not destroy objects.
    capture(*owner_, saved);
    change();
    for (auto& [r, position] : saved) {
        r->setAnchoredPosition(position);
    }
}

Vec2 RectTransform::parentSize() const {
    const GameObject* parent = owner_->parent();
    if (parent && parent->rectTransform()) {
        return parent->rectTransform()->size();
    }
    return screenSize();
}

Vec2 RectTransform::anchorReference(Vec2 parentSize) const {
    const GameObject* parent = owner_->parent();
    // A UI object at the root sits in the screen, whose rectangle starts at the origin.
    Vec2 parentMin{};
    if (parent && parent->rectTransform()) {
        // Local coordinates start at the parent's pivot: a parent 200 wide with pivot 0.25 has its
        // left edge at -50.
        parentMin = mul(parent->rectTransform()->pivot(), parentSize) * -1.0f;
    }
    // Anchors that are apart are reduced to one point by the pivot: 0.2 and 0.6 with pivot 0.5
    // give 0.4.
    Vec2 anchor{anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x,
                anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y};
    return parentMin + mul(anchor, parentSize);
}

Vec2 RectTransform::anchoredPosition() const {
    Vec3 local = owner_->transform().localPosition();
    return Vec2{local.x, local.y} - anchorReference(parentSize());
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    Vec2 p = anchorReference(parentSize()) + position;
    Vec3 local = owner_->transform().localPosition();
    owner_->transform().setLocalPosition({p.x, p.y, local.z});
}

Vec2 RectTransform::size() const {
    // With anchors 0 and 1 in a parent 200 wide, a delta of -20 gives 180; with equal anchors the
    // delta is the size itself.
    return mul(anchorMax_ - anchorMin_, parentSize()) + sizeDelta_;
}

Rect RectTransform::rect() const {
    Vec2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

Vec2 RectTransform::offsetMin() const {
    return anchoredPosition() - mul(sizeDelta_, pivot_);
}

Vec2 RectTransform::offsetMax() const {
    return anchoredPosition() + mul(sizeDelta_, Vec2{1, 1} - pivot_);
}

void RectTransform::setOffsetMin(Vec2 offset) {
    Vec2 d = offset - offsetMin();
    // Holds the upper-right corner still. From size 100, pivot 0.5 and position 0, moving the
    // minimum from -50 to -30 gives position 10 and size 80, so the maximum stays 50.
    Vec2 position = anchoredPosition() + mul(d, Vec2{1, 1} - pivot_);
    keepingChildren([&] {
        sizeDelta_ = sizeDelta_ - d;
        setAnchoredPosition(position);
    });
}

void RectTransform::setOffsetMax(Vec2 offset) {
    Vec2 d = offset - offsetMax();
    // The mirror case: the pivot follows by its own fraction of the move, so the lower-left corner
    // stays.
    Vec2 position = anchoredPosition() + mul(d, pivot_);
    keepingChildren([&] {
        sizeDelta_ = sizeDelta_ + d;
        setAnchoredPosition(position);
    });
}

void RectTransform::setAnchors(Vec2 min, Vec2 max) {
    Vec2 position = anchoredPosition();
    keepingChildren([&] {
        anchorMin_ = min;
        anchorMax_ = max;
        setAnchoredPosition(position);
    });
}

void RectTransform::setPivot(Vec2 pivot) {
    // Read before pivot_ changes, since the reference point depends on it when the anchors are
    // apart.
    Vec2 position = anchoredPosition();
    keepingChildren([&] {
        pivot_ = pivot;
        setAnchoredPosition(position);
    });
}

void RectTransform::setSizeDelta(Vec2 sizeDelta) {
    Vec2 position = anchoredPosition();
    keepingChildren([&] {
        sizeDelta_ = sizeDelta;
        setAnchoredPosition(position);
    });
}

Rect RectTransform::screenRect() const {
    const Transform& t = owner_->transform();
    Vec3 p = t.position();
    Vec3 s = t.lossyScale();
    Rect r = rect();
    float x0 = p.x + s.x * r.x, x1 = p.x + s.x * (r.x + r.width);
    float y0 = p.y + s.y * r.y, y1 = p.y + s.y * (r.y + r.height);
    // A negative scale reverses the edges; swapping them keeps width and height from going
    // negative.
    if (x1 < x0) {
        std::swap(x0, x1);
    }
    if (y1 < y0) {
        std::swap(y0, y1);
    }
    float h = screenSize().y;
    // The upper edge becomes the top: on a screen 720 high, edges 100 and 150 give y 570 and
    // height 50.
    return {x0, h - y1, x1 - x0, y1 - y0};
}

} // namespace engine
