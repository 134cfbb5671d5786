#pragma once
// The window half shared by the frame benchmarks: one offscreen window and App at quality 2 (Mesa's software
// renderer), and the bare frame that every frame figure is compared with: a clear plus one GUI window.

#include "engine/app/app.h"
#include "engine/core/camera.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/gui/gui.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/window_driver.h"

#include <cstdlib>
#include <memory>

namespace bench {

class OneWindow : public engine::Component {
public:
    void onGui() override {
        engine::gui::modalWindow(
            1, {440, 260, 400, 200},
            [](int) {
                engine::gui::label({20, 40, 360, 60}, "Ukončiť hru?");
            },
            "Tambrel");
    }
};

// One window and App for all the benchmarks of a program, so that their figures come from the same process
// and GL context.
struct WindowBench {
    engine::WindowDriver* driver = nullptr;
    std::unique_ptr<engine::App> app;

    WindowBench() {
        engine::ensurePhysics();
        engine::WindowDriverOptions o;
        o.offscreen = true;
        o.idleWait = false;
        o.audio = false;
        o.qualityLevel = 2;
        auto d = engine::WindowDriver::create(o);
        if (!d)
            std::abort();
        driver = d.get();
        app = std::make_unique<engine::App>(std::move(d));
    }
    // Replaces the scene by the bare one: a camera and one GUI window.
    void showBare() {
        auto scene = std::make_unique<engine::Scene>("bare");
        scene->createObject("Kamera")->addComponent<engine::Camera>();
        scene->createObject("okno")->addComponent<OneWindow>();
        app->setScene(std::move(scene));
    }
};

} // namespace bench
