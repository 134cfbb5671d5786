/*
 * Evaluates two kinds of demand on a scene. A SceneRequirements object gathers object names and
 * predicates through chained calls, and check() later runs them against what find() returns,
 * logging as it goes. Separately, a table shared by the whole process maps a scene name to its
 * controller, and missingController() compares a given scene with it, returning the reason as text
 * without logging.
 */
#include "engine/core/scene_requirements.h"

#include "engine/core/component.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

#include <utility>

namespace engine {

SceneRequirements::SceneRequirements(std::string scene) : scene_(std::move(scene)) {}

SceneRequirements& SceneRequirements::object(std::string name) {
    // A repeated name gets an entry of its own, so it can also be reported twice.
    objects_.push_back({std::move(name), {}});
    return *this;
}

SceneRequirements& SceneRequirements::with(std::string what, std::function<bool(const GameObject&)> holds) {
    // A need before any object has nothing to belong to: a programmer's slip, which the first check
    // reports as a missing object without a name rather than ignoring it.
    if (objects_.empty()) {
        objects_.push_back({"", {}});
    }
    objects_.back().needs.push_back({std::move(what), std::move(holds)});
    return *this;
}

std::vector<std::string> SceneRequirements::check() const {
    std::vector<std::string> missing;
    for (const Object& o : objects_) {
        std::string all, lacking;
        // Gathered before the lookup, because the error line lists the full needs even when the
        // object is absent.
        for (const Need& n : o.needs) {
            all += (all.empty() ? "" : ", ") + n.what;
        }
        // The order matters: find() is reached only when there is an App and the name is not
        // empty.
        const GameObject* found = hasApp() && !o.name.empty() ? find(o.name) : nullptr;
        if (found) {
            for (const Need& n : o.needs) {
                // The predicate must be callable, as an empty std::function throws here.
                if (!n.holds(*found)) {
                    lacking += (lacking.empty() ? "" : ", ") + n.what;
                }
            }
            if (lacking.empty()) {
                continue;
            }
        }
        std::string line = scene_ + ": the scene needs an active object \"" + o.name + "\"";
        if (!all.empty()) {
            line += " with " + all;
        }
        // For example, a found "tlHraj" without its Button ends in "with Button; it lacks Button".
        line += found ? "; it lacks " + lacking : "; there is none";
        logError(line + " (the scene stays idle)");
        missing.push_back(o.name);
    }
    return missing;
}

bool SceneRequirements::checkOrDisable(Component& controller) const {
    if (check().empty()) {
        return true;
    }
    controller.setEnabled(false);
    return false;
}

namespace {
struct ControllerNeed {
    std::string scene, object, type;
};
// A function-local static is built on first use, so registrations made during static
// initialisation do not depend on the order of source files.
std::vector<ControllerNeed>& controllerNeeds() {
    static std::vector<ControllerNeed> needs;
    return needs;
}
} // namespace

void requireController(std::string scene, std::string objectName, std::string componentType) {
    for (ControllerNeed& n : controllerNeeds()) {
        // One entry per scene: a later registration replaces the earlier one.
        if (n.scene == scene) {
            n = {std::move(scene), std::move(objectName), std::move(componentType)};
            return;
        }
    }
    controllerNeeds().push_back({std::move(scene), std::move(objectName), std::move(componentType)});
}

std::string missingController(const Scene& scene) {
    for (const ControllerNeed& n : controllerNeeds()) {
        if (n.scene != scene.name()) {
            continue;
        }
        // An inactive object counts too, but only the first of that name is examined.
        const GameObject* o = scene.findAny(n.object);
        bool has = false;
        if (o) {
            for (const auto& c : o->components()) {
                // Matches the exact type name, so a component reporting a derived type's name does
                // not count.
                has = has || c->typeName() == n.type;
            }
        }
        if (!has) {
            return "object \"" + n.object + "\": " + (o ? "lacks" : "missing, and with it") +
                   " the scene's controller " + n.type;
        }
    }
    return {};
}

} // namespace engine
