/*
 * Keeps a tree of objects in which each parent owns its children and components through
 * unique_ptr, while the links back to parent and scene are plain pointers. siblings() picks the
 * list an object sits in, and the two sibling index methods work on that list. Name lookups and
 * actions walk in stored order and stop at the first match, whereas a collision goes on through
 * the whole component list.
 */
#include "engine/core/game_object.h"

#include "engine/core/scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() {
    // Components first, while their object and its children still exist for their destructors.
    components_.clear();
    children_.clear();
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) {
            return false;
        }
    }
    return true;
}

RectTransform& GameObject::addRectTransform() {
    if (!rect_) {
        rect_ = std::make_unique<RectTransform>(*this);
    }
    return *rect_;
}

GameObject* GameObject::childNamed(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
    }
    return nullptr;
}

GameObject* GameObject::findInChildren(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) {
            return c.get();
        }
        if (GameObject* g = c->findInChildren(name)) {
            return g;
        }
    }
    return nullptr;
}

std::vector<std::unique_ptr<GameObject>>* GameObject::siblings() const {
    if (parent_) {
        return &parent_->children_;
    }
    return scene_ ? &scene_->roots_ : nullptr;
}

std::size_t GameObject::siblingIndex() const {
    if (auto* list = siblings()) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            if ((*list)[i].get() == this) {
                return i;
            }
        }
    }
    // Also the answer for an object in no list, so setSiblingIndex() checks the list before it
    // asks.
    return 0;
}

void GameObject::setSiblingIndex(std::size_t index) {
    auto* list = siblings();
    if (!list || list->empty()) {
        return;
    }
    const std::size_t from = siblingIndex();
    // setAsLastSibling() passes the largest size_t, which this brings down to the last place.
    index = std::min(index, list->size() - 1);
    if (from == index) {
        return;
    }
    // Moved out first, so that erase() destroys an empty pointer and not this object. The index
    // counts places after the removal: in A, B, C, moving A to 2 leaves B, C and then gives B, C,
    // A.
    std::unique_ptr<GameObject> self = std::move((*list)[from]);
    list->erase(list->begin() + static_cast<std::ptrdiff_t>(from));
    list->insert(list->begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

GameObject* GameObject::addChild(std::string name) {
    auto child = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    if (scene_) {
        scene_->adopt(raw);
    }
    return raw;
}

Component* GameObject::attach(std::unique_ptr<Component> component) {
    component->object_ = this;
    components_.push_back(std::move(component));
    ++detail::startEpoch;
    return components_.back().get();
}

void GameObject::sendCollision(const Collision& collision) {
    // By index, with the size read anew each round, so a handler that attaches a component may
    // reallocate the list without breaking the loop.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->enabled()) {
            c->onCollision(collision);
        }
    }
}

bool GameObject::invokeAction(std::string_view name) {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        if (components_[i]->hasAction(name)) {
            return components_[i]->invokeAction(name);
        }
    }
    return false;
}

} // namespace engine
