#include "engine/core/scene.h"

namespace engine {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Later objects first, so that controllers (usually early in a file) outlive the parts they hold.
    while (!roots_.empty()) {
        roots_.pop_back();
    }
}

GameObject* Scene::createObject(std::string name, GameObject* parent) {
    if (parent) {
        return parent->addChild(std::move(name));
    }
    roots_.push_back(std::make_unique<GameObject>(std::move(name)));
    GameObject* raw = roots_.back().get();
    adopt(raw);
    return raw;
}

void Scene::adopt(GameObject* object) {
    object->scene_ = this;
    object->sceneOrder_ = objects_.size();
    objects_.push_back(object);
    byName_.emplace(object->name(), object);
    for (const auto& child : object->children()) {
        adopt(child.get());
    }
}

GameObject* Scene::find(std::string_view name) const {
    GameObject* best = nullptr;
    auto [first, last] = byName_.equal_range(std::string(name));
    // Several objects may share a name; the first one in the file that is active wins.
    for (auto it = first; it != last; ++it) {
        GameObject* o = it->second;
        if ((!best || o->sceneOrder_ < best->sceneOrder_) && o->activeInHierarchy()) {
            best = o;
        }
    }
    return best;
}

GameObject* Scene::findAny(std::string_view name) const {
    GameObject* best = nullptr;
    auto [first, last] = byName_.equal_range(std::string(name));
    for (auto it = first; it != last; ++it) {
        if (!best || it->second->sceneOrder_ < best->sceneOrder_) {
            best = it->second;
        }
    }
    return best;
}

} // namespace engine
