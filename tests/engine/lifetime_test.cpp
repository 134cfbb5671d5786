// A component that is gone is never called back: references, guarded callbacks, posted work and bound
// control actions all check the target's lifetime.

#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/ui/widgets.h"
#include "tests/engine/probe.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace lifetime_test {

using namespace engine;
using enginetest::Probe;
using enginetest::probeLog;

TEST(Lifetime, CallbacksToADestroyedComponentAreNeverDelivered) {
    const auto fixtures = enginetest::useFixtures();
    Runner runner;
    auto scene = std::make_unique<Scene>("one");
    GameObject* o = scene->createObject("ctrl");
    auto* probe = o->addComponent<Probe>();
    GameObject* b = scene->createObject("button");
    auto* button = b->addComponent<Button>();
    runner.app().setScene(std::move(scene));

    int calls = 0;
    Ref<Probe> ref(probe);
    auto guarded = probe->guard([&] { ++calls; });
    button->onClick.bind(*probe, [&] { ++calls; });
    runner.app().post(*probe, [&] { ++calls; }); // e.g. a sign-in answer that arrives late

    // The scene goes before the posted work runs.
    runner.app().setScene(std::make_unique<Scene>("two"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    guarded();
    runner.frames(2);
    EXPECT_EQ(calls, 0);

    // Work posted for a live owner runs on the next frame, in order.
    auto scene3 = std::make_unique<Scene>("three");
    auto* live = scene3->createObject("ctrl")->addComponent<Probe>();
    runner.app().setScene(std::move(scene3));
    std::vector<int> order;
    runner.app().post(*live, [&] { order.push_back(1); });
    runner.app().post([&] { order.push_back(2); });
    EXPECT_TRUE(order.empty());
    runner.frames(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(Lifetime, ControlsBoundByNameFindTheActionWhenTheyFire) {
    const auto fixtures = enginetest::useFixtures();
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    probeLog().clear();
    auto* button = runner.find("tlHod")->getComponent<Button>();
    button->onClick.fire();
    EXPECT_EQ(probeLog(), (std::vector<std::string>{"ovladanie.hod"}));
}

} // namespace lifetime_test
