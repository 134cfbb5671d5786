// Scene files, finding objects, and the order of the component hooks.

#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/app/scene_loader.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "tests/engine/probe.h"

#include <algorithm>
#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace scene_test {

using namespace engine;
using enginetest::Probe;
using enginetest::probeLog;

namespace {

// Exercises scene files and component hooks by running small scenes and reading back what they
// did. Most tests load a fixture scene by name through a local Runner, step it with frames(), and
// then look at the objects or at the shared probeLog(), where Probe components write their hook
// calls in order. The tests of broken files skip the Runner and pass XML text to the parser,
// checking the error it returns. Since the log is shared by all probes, tests clear it just before
// the part they measure.
class SceneTest : public ::testing::Test {
protected:
    // A fixture member is built before the test body and destroyed after it, so each local Runner
    // ends while these resource roots still apply.
    const ResourceRootsScope fixtures = enginetest::useFixtures();
};

// Wraps the body in the root element, so a case spells out only its objects. The path given here
// is the file name that the error checks look for.
Result<std::unique_ptr<Scene>> parse(const std::string& body) {
    return parseScene("<scene>" + body + "</scene>", "scenes/t.scene", "t", {1280, 720});
}

} // namespace

TEST_F(SceneTest, LoadsObjectsTransformsRectanglesAndComponentSettings) {
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    Scene* scene = runner.app().scene();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->name(), "basic");

    GameObject* kocka = scene->find("kocka1");
    ASSERT_NE(kocka, nullptr);
    EXPECT_EQ(kocka->transform().position(), (Vec3{-2, 0, 0}));
    auto* renderer = kocka->getComponent<MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->mesh, "die");
    EXPECT_EQ(renderer->material().mainTexture.path, "Textures/dot");
    EXPECT_TRUE(renderer->material().mainTexture);

    auto* sound = scene->find("ovladanie")->getComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip, "Sounds/click");
    EXPECT_FLOAT_EQ(sound->volume, 0.5f);

    // The button's label is found from the button, as controllers find captions.
    GameObject* hod = scene->find("tlHod");
    ASSERT_NE(hod, nullptr);
    // Checked on its own first, because the next line reads through the pointer.
    ASSERT_NE(hod->getComponentInChildren<Label>(), nullptr);
    EXPECT_EQ(hod->getComponentInChildren<Label>()->text, "Hod");
    EXPECT_EQ(hod->rectTransform()->size(), (Vec2{300, 120}));
    EXPECT_EQ(hod->parent()->name(), "Canvas");
}

TEST_F(SceneTest, TextureHintsNameTheFilesTexturesWithoutBuildingTheScene) {
    auto hints = sceneTextureHints("basic");
    // A count of 2 also shows that the list keeps duplicates: a texture used by two objects is
    // named twice.
    EXPECT_EQ(std::count(hints.begin(), hints.end(), "Textures/dot"), 2) << "inactive objects count too";
    // A scene that does not exist gives an empty list, not a failure.
    EXPECT_TRUE(sceneTextureHints("none").empty());
}

TEST_F(SceneTest, FindsOnlyActiveObjects) {
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    Scene& scene = *runner.app().scene();
    EXPECT_EQ(scene.find("kocka2"), nullptr); // inactive in the file
    EXPECT_NE(scene.findAny("kocka2"), nullptr);
    EXPECT_EQ(scene.find("txtSkryty"), nullptr);

    // The pointer is kept because find() skips inactive objects: once the panel is switched off,
    // looking it up the same way would give null.
    GameObject* panel = scene.find("PanelHracov");
    ASSERT_NE(scene.find("txtCas"), nullptr);
    panel->setActive(false); // an inactive parent hides its children too
    EXPECT_EQ(scene.find("txtCas"), nullptr);
    EXPECT_FALSE(scene.findAny("txtCas")->activeInHierarchy());
    // The child's own flag is untouched by its parent, so switching the panel back on is enough to
    // make it findable again.
    EXPECT_TRUE(scene.findAny("txtCas")->activeSelf());
    panel->setActive(true);
    // The free function takes no scene; it searches the one the running app holds.
    EXPECT_EQ(engine::find("txtCas"), scene.findAny("txtCas"));
    EXPECT_EQ(engine::find("nikto"), nullptr);
}

TEST_F(SceneTest, BrokenScenesFailWithOneErrorNamingFileObjectAndValue) {
    struct Case {
        const char* body;
        std::vector<const char*> mentions;
    };
    // Each row pairs a body holding one mistake with the fragments its error must contain. In row
    // "c" the middle number is bad and the whole attribute "1 x 2" is expected back. Row "j"
    // expects no object name, since the XML itself does not parse.
    const Case cases[] = {
        {R"(<object name="a"><Dei/></object>)", {"scenes/t.scene", "\"a\"", "Dei"}},
        {R"(<object name="b"><MeshRenderer texture="Textures/none"/></object>)",
         {"\"b\"", "Textures/none", "missing"}},
        {R"(<object name="c" position="1 x 2"/>)", {"\"c\"", "1 x 2"}},
        {R"(<object name="d"><AudioSource volume="loud"/></object>)", {"\"d\"", "volume", "loud"}},
        {R"(<object name="e"><Label txt="typo"/></object>)", {"\"e\"", "txt"}},
        {R"(<object name="f" colour="1 1 1 1"/>)", {"\"f\"", "colour"}},
        {R"(<object name="g"><rect anchorMin="0"/></object>)", {"\"g\"", "anchorMin"}},
        {R"(<object name="h"><Button onClick="nodot"/></object>)", {"\"h\"", "nodot"}},
        {R"(<object name="i"><Label align="sideways"/></object>)", {"\"i\"", "sideways"}},
        {R"(<object><Label/></object>)", {"without a name"}},
        {R"(<object name="j"><Label></object>)", {"scenes/t.scene", "malformed XML"}},
    };
    for (const auto& c : cases) {
        auto result = parse(c.body);
        // Stops the test if a broken body was accepted, because error() below has a meaning only
        // for a failed result. The fragment checks go on after a miss, so one run shows them all.
        ASSERT_FALSE(result) << c.body;
        for (const char* m : c.mentions) {
            EXPECT_NE(result.error().find(m), std::string::npos) << c.body << " gave: " << result.error();
        }
    }
    // A sound body passes through the same wrapper, so the failures above come from the mistakes
    // and not from the wrapping.
    EXPECT_TRUE(parse(R"(<object name="ok" position="1 2 3"><Label text="x"/></object>)"));
}

// A chain of `depth` objects, each inside the one before, named o1, o2, ...
std::string nested(int depth) {
    // Opening and closing tags grow separately and are joined at the end: depth 2 gives o1 opened,
    // o2 opened, then two closing tags.
    std::string open, close;
    for (int i = 1; i <= depth; ++i) {
        open += "<object name=\"o" + std::to_string(i) + "\">";
        close += "</object>";
    }
    return open + close;
}

TEST_F(SceneTest, NestingDeeperThanSixtyFourLevelsIsRefusedWithFileObjectAndReason) {
    EXPECT_TRUE(parse(nested(64)));
    // 65 is the first depth refused. At 100000 the message must still name o64 and o65, so the
    // parser gives up at the first level too deep instead of descending through the rest.
    for (int depth : {65, 100000}) {
        auto result = parse(nested(depth));
        ASSERT_FALSE(result) << depth;
        for (const char* m : {"scenes/t.scene", "\"o64\"", "nested deeper than 64", "\"o65\""}) {
            EXPECT_NE(result.error().find(m), std::string::npos) << depth << " gave: " << result.error();
        }
    }
}

TEST_F(SceneTest, AFailedLoadKeepsTheRunningScene) {
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    Scene* before = runner.app().scene();
    // Starts after the good load, so the single error expected below can come only from the failed
    // one.
    LogCapture log;
    // This call only asks for the scene. The frame that follows carries out the request, so the
    // error and the unchanged scene are checked after it.
    runner.app().loadScene("nowhere");
    runner.frames(1);
    EXPECT_EQ(runner.app().scene(), before);
    ASSERT_EQ(log.errorCount(), 1);
    EXPECT_NE(log.lines()[0].text.find("nowhere"), std::string::npos);
    EXPECT_FALSE(runner.loadScene("nowhere"));
    EXPECT_EQ(runner.app().scene(), before);
}

TEST_F(SceneTest, LoadingReplacesTheSceneAtTheEndOfTheFrame) {
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    probeLog().clear();
    struct Loader : Component {
        void update() override {
            app().loadScene("second");
            // Still the old scene for the rest of this frame.
            stillOld = app().find("ovladanie") != nullptr;
        }
        bool stillOld = false;
    };
    auto* loader = runner.app().scene()->findAny("kocka1")->addComponent<Loader>();
    // Taken while the component is alive. The raw pointer dangles once the scene is replaced,
    // whereas the Ref can still be tested and turns false.
    Ref<Loader> ref(loader);
    runner.frames(1);
    EXPECT_EQ(runner.app().scene()->name(), "second");
    EXPECT_FALSE(ref); // gone with its scene
    // The old scene's components end before the new scene starts.
    auto destroyed = std::find(probeLog().begin(), probeLog().end(), "ovladanie.destroyed");
    auto started = std::find(probeLog().begin(), probeLog().end(), "druhy.start");
    ASSERT_NE(destroyed, probeLog().end());
    // Needed before the comparison: a missing start would give end(), which lies after every
    // entry, and the order check would pass for nothing.
    ASSERT_NE(started, probeLog().end());
    EXPECT_LT(destroyed, started);
}

TEST_F(SceneTest, EveryStartRunsBeforeAnyUpdate) {
    auto scene = std::make_unique<Scene>("order");
    for (const char* name : {"a", "b", "c"}) {
        scene->createObject(name)->addComponent<Probe>()->logUpdates = true;
    }
    // A component on an inactive object starts only when its object becomes active, before its update.
    GameObject* later = scene->createObject("later");
    later->addComponent<Probe>()->logUpdates = true;
    later->setActive(false);

    Runner runner;
    runner.app().setScene(std::move(scene));
    runner.frames(1);
    std::vector<std::string> expected = {"a.start", "b.start", "c.start", "a.update", "b.update", "c.update"};
    EXPECT_EQ(probeLog(), expected);

    probeLog().clear();
    later->setActive(true);
    runner.frames(1);
    // Starts come before all updates, so later.start leads, yet its update is last because updates
    // follow the order in which the objects were created.
    expected = {"later.start", "a.update", "b.update", "c.update", "later.update"};
    EXPECT_EQ(probeLog(), expected);

    // A component added during the game starts before its first update, once.
    probeLog().clear();
    // Object "a" now holds two probes that log under the same name. Over two frames only the new
    // one may write a.start, hence the count of 1, and it must come before even the older probe's
    // update.
    runner.app().scene()->findAny("a")->addComponent<Probe>()->logUpdates = true;
    runner.frames(2);
    EXPECT_EQ(std::count(probeLog().begin(), probeLog().end(), "a.start"), 1);
    EXPECT_EQ(probeLog().front(), "a.start");
}

TEST_F(SceneTest, QuitTellsTheActiveComponentsOnce) {
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    probeLog().clear();
    runner.app().quit();
    EXPECT_FALSE(runner.app().frame());
    // The second call must add nothing to the log: quitting is announced once, however often
    // frame() is called afterwards.
    EXPECT_FALSE(runner.app().frame());
    std::vector<std::string> expected = {"ovladanie.quit", "kocka1.quit"};
    EXPECT_EQ(probeLog(), expected);
}

TEST_F(SceneTest, CollisionsReachEveryEnabledComponent) {
    GameObject a("a"), b("b");
    auto* p = a.addComponent<Probe>();
    // The second probe is disabled, so one log entry, not two, shows that it was passed over. The
    // objects belong to no scene; sendCollision() delivers straight to the components.
    a.addComponent<Probe>()->setEnabled(false);
    a.sendCollision({&b, 2.0f, {}});
    ASSERT_EQ(probeLog().size(), 1u);
    EXPECT_EQ(probeLog()[0], "a.collision b");
    (void)p;
}

TEST_F(SceneTest, ASceneAskedForDuringAFrameReplacesTheOldOneOnlyAtItsEnd) {
    Runner runner;
    ASSERT_TRUE(runner.loadScene("basic"));
    // Reports through pointers to the test's locals, because the component is destroyed with the
    // old scene before the results are read.
    struct Switcher : Component {
        void update() override {
            *ok = static_cast<bool>(app().loadSceneNow("second"));
            *sawOld = app().find("kocka1") != nullptr; // still there: nothing is destroyed under the loop
        }
        bool* ok = nullptr;
        bool* sawOld = nullptr;
    };
    bool ok = false, sawOld = false;
    auto* s = runner.app().scene()->findAny("ovladanie")->addComponent<Switcher>();
    // Both pointers must be set before the first frame, since update() writes through them without
    // a null check.
    s->ok = &ok;
    s->sawOld = &sawOld;
    Ref<Switcher> ref(s);
    runner.frames(1);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sawOld);
    EXPECT_FALSE(ref);
    EXPECT_EQ(runner.app().scene()->name(), "second");
}

} // namespace scene_test
