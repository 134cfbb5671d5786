#pragma once
// A component for the engine's tests: it writes every hook it hears into one shared log.

#include "engine/core/component.h"
#include "engine/core/component_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"

#include <string>
#include <vector>

namespace enginetest {

std::vector<std::string>& probeLog();

class Probe : public engine::Component {
public:
    Probe() {
        exposeAction("hod", [this] { probeLog().push_back(name() + ".hod"); });
    }
    ~Probe() override { probeLog().push_back(name() + ".destroyed"); }
    std::string name() const { return gameObject() ? gameObject()->name() : std::string("?"); }

    void start() override { probeLog().push_back(name() + ".start"); }
    void update() override {
        if (logUpdates) {
            probeLog().push_back(name() + ".update");
        }
    }
    void onApplicationQuit() override { probeLog().push_back(name() + ".quit"); }
    void onPointerDown() override { probeLog().push_back(name() + ".down"); }
    void onPointerHover() override { ++hovers; }
    void onCollision(const engine::Collision& c) override {
        probeLog().push_back(name() + ".collision " + (c.other ? c.other->name() : "?"));
    }
    void configure(engine::ComponentSettings& s) override { s.read("logUpdates", logUpdates); }

    bool logUpdates = false;
    int hovers = 0;
};

// Registers Probe, empties its log and points the resources at tests/engine/fixtures for as long as the
// scope it gives lives.
[[nodiscard]] engine::ResourceRootsScope useFixtures();

} // namespace enginetest
