// Goals: an empty headless frame at most 5 µs; loading a scene of 200 objects at most 20 ms.

#include "engine/app/app.h"
#include "engine/app/scene_loader.h"
#include "engine/core/log.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

using namespace engine;

// 200 objects as a real screen has them: a canvas of panels, labels and buttons, and 3D objects.
std::string sceneOf200() {
    std::string xml =
        "<scene>\n<object name=\"Camera\" position=\"0 10 -10\" rotation=\"45 0 0\"><Camera/></object>\n";
    // The total of 200 comes from 1 camera, these 54 dice, 1 canvas and 16 panels of 9 objects
    // each (the panel, 4 buttons and 4 labels): 1 + 54 + 1 + 144. Changing a loop bound breaks the
    // count that loadSceneOf200Objects checks.
    for (int i = 0; i < 54; ++i) {
        xml += "<object name=\"kocka" + std::to_string(i) + "\" position=\"" + std::to_string(i) +
               " 1 0\" rotation=\"0 45 0\"><MeshRenderer mesh=\"die\"/></object>\n";
    }
    // The canvas element stays open here, so the panels become its children; it is closed after
    // the loop.
    xml += "<object name=\"Canvas\"><Canvas referenceResolution=\"1920 1080\"/>\n";
    for (int p = 0; p < 16; ++p) {
        xml +=
            "<object name=\"Panel" + std::to_string(p) +
            "\"><rect anchorMin=\"0 0\" anchorMax=\"0 1\" pivot=\"0 0.5\" position=\"10 0\" size=\"400 0\"/>"
            "<Image color=\"0 0 0 0.5\"/>\n";
        for (int k = 0; k < 4; ++k) {
            std::string n = std::to_string(p) + "_" + std::to_string(k);
            // Buttons hang from the panel's top edge, 60 units apart: k = 0 gives y = -40, k = 3
            // gives -220. The label is nested inside its button and stretches over it.
            xml += "<object name=\"tl" + n +
                   "\"><rect anchorMin=\"0.5 1\" anchorMax=\"0.5 1\" position=\"0 -" +
                   std::to_string(60 * k + 40) +
                   "\" size=\"300 50\"/><Image/><Button interactable=\"true\"/>"
                   "<object name=\"txt" +
                   n +
                   "\"><rect anchorMin=\"0 0\" anchorMax=\"1 1\" size=\"0 0\"/>"
                   "<Label text=\"Hod kockami\" fontSize=\"30\" align=\"center\"/></object></object>\n";
        }
        xml += "</object>\n";
    }
    xml += "</object>\n</scene>\n";
    return xml;
}

void emptyHeadlessFrame(benchmark::State& state) {
    App app;
    app.setScene(std::make_unique<Scene>("empty"));
    for (auto _ : state) {
        app.frame();
    }
}
BENCHMARK(emptyHeadlessFrame);

void frameOf200Objects(benchmark::State& state) {
    App app;
    auto scene = parseScene(sceneOf200(), "bench.scene", "bench", app.screenSize());
    // Parsing and handing over the scene happen before the loop, so only frames are timed.
    app.setScene(std::move(*scene));
    for (auto _ : state) {
        app.frame();
    }
}
BENCHMARK(frameOf200Objects);

void loadSceneOf200Objects(benchmark::State& state) {
    std::string xml = sceneOf200();
    // One untimed parse checks the text and the object count first, so a broken scene is reported
    // instead of measured.
    auto probe = parseScene(xml, "bench.scene", "bench", {1280, 720});
    if (!probe || probe->get()->objects().size() != 200) {
        state.SkipWithError(probe ? "the scene does not have 200 objects" : probe.error().c_str());
        return;
    }
    for (auto _ : state) {
        // The parsed scene is destroyed at the end of each pass, so the time includes its
        // teardown.
        auto scene = parseScene(xml, "bench.scene", "bench", {1280, 720});
        benchmark::DoNotOptimize(scene);
    }
}
BENCHMARK(loadSceneOf200Objects)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
