#pragma once
// A named node of a scene: an active flag, a transform, an optional UI rectangle, components and children.

#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

class Scene;

class GameObject {
public:
    // An object outside any scene (tests); scenes create theirs with Scene::createObject.
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }

    bool activeSelf() const { return active_; }
    // Active itself and all its parents active.
    bool activeInHierarchy() const;
    void setActive(bool active) {
        if (active && !active_) {
            ++detail::startEpoch;
        }
        active_ = active;
    }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // nullptr for an object without a UI rectangle (3D objects).
    RectTransform* rectTransform() { return rect_.get(); }
    const RectTransform* rectTransform() const { return rect_.get(); }
    RectTransform& addRectTransform();

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    GameObject* child(std::size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    // A direct child by name, active or not.
    GameObject* childNamed(std::string_view name) const;
    // A descendant by name (depth first), active or not.
    GameObject* findInChildren(std::string_view name) const;
    // This object's place among its parent's children (or the scene's roots). Later siblings are drawn
    // above earlier ones and take the presses first; moving one changes only that order.
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index); // clamped to the last place
    void setAsLastSibling() { setSiblingIndex(static_cast<std::size_t>(-1)); }
    // Appends a new child (the scene it belongs to learns of it).
    GameObject* addChild(std::string name);
    Scene* scene() const { return scene_; }

    template <class T, class... Args> T* addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        attach(std::move(c));
        return raw;
    }
    // Takes a component made elsewhere (the scene loader).
    Component* attach(std::unique_ptr<Component> component);

    // The first component of type T on this object, or nullptr.
    template <class T> T* getComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                return t;
            }
        }
        return nullptr;
    }
    // Every component of type T on this object, in order.
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get())) {
                out.push_back(t);
            }
        }
        return out;
    }
    // The first component of type T on this object or its descendants (depth first, inactive ones too).
    template <class T> T* getComponentInChildren() const {
        if (T* t = getComponent<T>()) {
            return t;
        }
        for (const auto& child : children_) {
            if (T* t = child->getComponentInChildren<T>()) {
                return t;
            }
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Delivers a collision to every enabled component (the physics side calls this).
    void sendCollision(const Collision& collision);
    // A named action of the first component on this object that exposes it; false when none does.
    bool invokeAction(std::string_view name);

    const Lifetime& lifetime() const { return lifetime_; }

private:
    friend class Scene;
    // The list that holds this object: its parent's children, the scene's roots, or none.
    std::vector<std::unique_ptr<GameObject>>* siblings() const;
    std::string name_;
    bool active_ = true;
    Transform transform_;
    std::unique_ptr<RectTransform> rect_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::size_t sceneOrder_ = 0; // position in the scene's creation order
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Lifetime lifetime_;
};

} // namespace engine
