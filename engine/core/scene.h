#pragma once
// A scene: a tree of named objects. Scenes are data files under resources/scenes (see scene_loader.h),
// loaded by name; the App holds the one running scene.

#include "engine/core/game_object.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }

    // A new object at the root, or under `parent` (which must belong to this scene).
    GameObject* createObject(std::string name, GameObject* parent = nullptr);

    // The first object of that name that is active in the hierarchy, or nullptr. Inactive objects are
    // never found: a screen sets its labels before it hides anything.
    GameObject* find(std::string_view name) const;
    // The first object of that name, active or not (the engine's own wiring, tests).
    GameObject* findAny(std::string_view name) const;

    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    // Every object in creation order (for a loaded scene: depth first, as in the file).
    const std::vector<GameObject*>& objects() const { return objects_; }

private:
    friend class GameObject;
    void adopt(GameObject* object);

    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<GameObject*> objects_;
    std::unordered_multimap<std::string, GameObject*> byName_;
};

} // namespace engine
