#pragma once
// What a scene's controller needs of its scene, stated once and checked when the scene starts. A scene
// file edited by hand can lack an object that the controller would otherwise reach for in the middle of a
// game; checked up front, the scene still shows, its controller stays idle, and the log names every
// missing piece at once instead of the game failing later at the first use.
//
//   void start() override {
//       engine::SceneRequirements need("hlMenu");
//       need.object("tlHraj").with<engine::Button>("Button");
//       need.object("txtVerzia").withInChildren<engine::Label>("Label");
//       if (!need.checkOrDisable(*this)) return;
//       ...
//   }
//
// A controller that has disabled itself gets no update, GUI pass or quit from the App; the actions it
// exposes to the scene's controls must check enabled() themselves.
//
// And for the controller itself, which cannot check a scene it is not in: requireController() makes the
// scene's loading fail with one error naming the object when the scene file lacks it.

#include "engine/core/game_object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

class SceneRequirements {
public:
    // `scene` starts every error line.
    explicit SceneRequirements(std::string scene);

    // An active object of this name; the calls that follow say what it must carry.
    SceneRequirements& object(std::string name);
    // The object named last carries `what`: `holds` says whether it does.
    SceneRequirements& with(std::string what, std::function<bool(const GameObject&)> holds);
    // The object named last carries at least `count` components of type C on itself.
    template <class C> SceneRequirements& with(std::string_view typeName, int count = 1) {
        std::string what =
            count == 1 ? std::string(typeName) : std::to_string(count) + " " + std::string(typeName);
        return with(std::move(what), [count](const GameObject& o) {
            return static_cast<int>(o.getComponents<C>().size()) >= count;
        });
    }
    // The object named last or one of its descendants carries a component of type C.
    template <class C> SceneRequirements& withInChildren(std::string_view typeName) {
        return with(std::string(typeName),
                    [](const GameObject& o) { return o.getComponentInChildren<C>() != nullptr; });
    }

    // Checks every object against the active scene of the App. Logs one error line for each object that is
    // missing or lacks something, naming the object and all it needs, and returns those objects' names
    // (empty when everything is there). Without an App every object is missing.
    std::vector<std::string> check() const;
    // check(); when something is missing, disables `controller` (which then stays idle) and returns false.
    bool checkOrDisable(Component& controller) const;

private:
    struct Need {
        std::string what;
        std::function<bool(const GameObject&)> holds;
    };
    struct Object {
        std::string name;
        std::vector<Need> needs;
    };
    std::string scene_;
    std::vector<Object> objects_;
};

// Loading the scene `scene` fails unless the file holds an object `objectName` carrying a component
// registered as `componentType`: a scene without its controller would run with nothing in charge.
void requireController(std::string scene, std::string objectName, std::string componentType);
// The reason the built scene lacks its controller, or empty when it has it (or needs none).
std::string missingController(const Scene& scene);

} // namespace engine
