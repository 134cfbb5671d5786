// Widgets driven through the same pointer path as a real press: clicks, interactable state, toggles,
// sliders, dropdowns, input fields, and presses that go to the 3D object under the pointer.

#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/app/scene_loader.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "tests/engine/probe.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace ui_test {

using namespace engine;
using enginetest::Probe;
using enginetest::probeLog;

namespace {

// A 1280×720 canvas at scale 1, so canvas units are pixels; centre-anchored rectangles.
const char* kScene = R"(<scene>
  <object name="ovladanie"><Probe/></object>
  <object name="Camera" position="0 0 -10"><Camera/></object>
  <object name="kocka1" position="0 0 0"><MeshRenderer/><Probe/></object>
  <object name="Canvas">
    <Canvas referenceResolution="1280 720"/>
    <object name="tlHod">
      <rect position="-400 200" size="200 100"/>
      <Image/><Button onClick="ovladanie.hod"/>
      <object name="Text"><rect anchorMin="0 0" anchorMax="1 1" size="0 0"/><Label text="Hod"/></object>
    </object>
    <object name="ToggleAutomat">
      <rect position="-400 0" size="100 100"/><Image/><Toggle isOn="false"/>
    </object>
    <object name="SliderKvalita">
      <rect position="0 -250" size="400 40"/><Image/><Slider minValue="0" maxValue="2" wholeNumbers="true" value="1"/>
    </object>
    <object name="DropdownLang">
      <rect position="400 250" size="200 50"/><Image/>
      <Dropdown options="English|Slovensky|Cesky|Deutsch" value="1"/>
      <object name="Label"><rect anchorMin="0 0" anchorMax="1 1" size="0 0"/><Label/></object>
    </object>
    <object name="InpFmenoHraca">
      <rect position="400 0" size="300 60"/><Image/>
      <InputField characterLimit="5" textLabel="txtMenoInput"/>
      <object name="txtMenoInput"><rect anchorMin="0 0" anchorMax="1 1" size="0 0"/><Label/></object>
      <object name="Placeholder"><rect anchorMin="0 0" anchorMax="1 1" size="0 0"/><Label text="meno"/></object>
    </object>
    <object name="Clona" active="false">
      <rect anchorMin="0 0" anchorMax="1 1" size="0 0"/><Image color="0 0 0 0.5"/>
    </object>
  </object>
</scene>)";

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto scene = parseScene(kScene, "ui.scene", "ui", runner.app().screenSize());
        ASSERT_TRUE(scene) << scene.error();
        runner.app().setScene(std::move(*scene));
        probeLog().clear();
    }
    template <class T> T* widget(const char* name) {
        return runner.app().scene()->findAny(name)->getComponent<T>();
    }
    int count(const std::string& entry) {
        return static_cast<int>(std::count(probeLog().begin(), probeLog().end(), entry));
    }
    // Before the run, so that the run ends first.
    const ResourceRootsScope fixtures = enginetest::useFixtures();
    Runner runner;
};

} // namespace

TEST_F(UiTest, AClickReachesTheButtonsActionOnlyWhenInteractable) {
    // Centre of tlHod: x = 640 − 400, y = 360 − 200 (screen y runs down).
    EXPECT_EQ(*runner.tapPoint("tlHod"), (Vec2{240, 160}));
    ASSERT_TRUE(runner.tap("tlHod"));
    EXPECT_EQ(count("ovladanie.hod"), 1);

    widget<Button>("tlHod")->interactable = false;
    ASSERT_TRUE(runner.tap("tlHod"));
    EXPECT_EQ(count("ovladanie.hod"), 1);

    widget<Button>("tlHod")->interactable = true;
    runner.find("tlHod")->setActive(false);
    runner.tapAt({240, 160});
    EXPECT_EQ(count("ovladanie.hod"), 1);
    EXPECT_FALSE(runner.tap("tlHod")); // an inactive object cannot be tapped by name

    // A press that leaves the button before it is released is no click.
    runner.find("Canvas")->findInChildren("tlHod")->setActive(true);
    runner.drag({240, 160}, {640, 600}, 0.1f);
    EXPECT_EQ(count("ovladanie.hod"), 1);
}

TEST_F(UiTest, PressesMissingTheUiPickThe3DObjectAndPanelsBlockThem) {
    Vec2 die = *runner.tapPoint("kocka1");
    EXPECT_NEAR(die.x, 640, 0.01);
    EXPECT_NEAR(die.y, 360, 0.01);
    auto* probe = runner.find("kocka1")->getComponent<Probe>();
    ASSERT_TRUE(runner.tap("kocka1"));
    EXPECT_EQ(count("kocka1.down"), 1);
    // The finger hovered while it touched; once lifted, nothing is hovered.
    EXPECT_EQ(probe->hovers, 1);
    runner.frames(3);
    EXPECT_EQ(probe->hovers, 1);
    // A mouse resting over the die: hover every frame.
    runner.app().input().push(InputEvent::pointerMove(die));
    runner.frames(3);
    EXPECT_EQ(probe->hovers, 4);
    int before = probe->hovers;
    // Slid over while held, as a die is slid over to release it.
    runner.drag({die.x - 300, die.y}, {die.x + 300, die.y}, 0.2f);
    EXPECT_GT(probe->hovers, before);

    // The curtain covers the screen: the die hears neither press nor hover.
    runner.app().scene()->findAny("Clona")->setActive(true);
    runner.tapAt(die);
    runner.app().input().push(InputEvent::pointerMove(die));
    before = probe->hovers;
    runner.frames(3);
    EXPECT_EQ(count("kocka1.down"), 1);
    EXPECT_EQ(probe->hovers, before);
}

TEST_F(UiTest, TogglesSlidersAndDropdownsChangeAndNotify) {
    int changes = 0;
    auto* toggle = widget<Toggle>("ToggleAutomat");
    toggle->onValueChanged.bindUnowned([&] { ++changes; });
    ASSERT_TRUE(runner.tap("ToggleAutomat"));
    EXPECT_TRUE(toggle->isOn());
    EXPECT_EQ(changes, 1);

    auto* slider = widget<Slider>("SliderKvalita");
    slider->onValueChanged.bindUnowned([&] { ++changes; });
    Rect r = runner.find("SliderKvalita")->rectTransform()->screenRect();
    // Dragged to the right end: the maximum, a whole number; then most of the way back left.
    runner.drag({r.x + r.width * 0.5f, r.center().y}, {r.x + r.width + 50, r.center().y});
    EXPECT_EQ(slider->value(), 2.0f);
    runner.drag({r.x + r.width - 1, r.center().y}, {r.x + r.width * 0.2f, r.center().y});
    EXPECT_EQ(slider->value(), 0.0f);
    slider->setValue(7.4f);
    EXPECT_EQ(slider->value(), 2.0f);
    int afterSlider = changes;
    slider->setValue(2.0f); // no change, no notification
    EXPECT_EQ(changes, afterSlider);

    auto* dropdown = widget<Dropdown>("DropdownLang");
    EXPECT_EQ(runner.find("DropdownLang")->getComponentInChildren<Label>()->text, "Slovensky");
    ASSERT_TRUE(runner.tap("DropdownLang"));
    ASSERT_TRUE(dropdown->isOpen());
    runner.tapAt(dropdown->rowScreenRect(3).center());
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_EQ(runner.find("DropdownLang")->getComponentInChildren<Label>()->text, "Deutsch");
    // Open, then a tap elsewhere closes it without choosing and without reaching what lies there.
    ASSERT_TRUE(runner.tap("DropdownLang"));
    ASSERT_TRUE(runner.tap("ToggleAutomat"));
    EXPECT_FALSE(dropdown->isOpen());
    EXPECT_EQ(dropdown->value(), 3);
    EXPECT_TRUE(toggle->isOn());
}

TEST_F(UiTest, TheSliderOrToggleUsedLastTakesTheArrowKeysAndSpace) {
    auto* slider = widget<Slider>("SliderKvalita");
    auto* toggle = widget<Toggle>("ToggleAutomat");
    runner.pressKey(Key::Right); // nothing used yet: the keys go past the UI
    EXPECT_EQ(slider->value(), 1.0f);

    ASSERT_TRUE(runner.tap("SliderKvalita")); // the middle: 1 of 0..2
    runner.pressKey(Key::Right);
    EXPECT_EQ(slider->value(), 2.0f);
    runner.pressKey(Key::Up); // held at the maximum
    EXPECT_EQ(slider->value(), 2.0f);
    runner.pressKey(Key::Left);
    runner.pressKey(Key::Down);
    EXPECT_EQ(slider->value(), 0.0f);
    runner.pressKey(Key::Space);
    EXPECT_FALSE(toggle->isOn()) << "Space is the toggle's, not the slider's";

    ASSERT_TRUE(runner.tap("ToggleAutomat"));
    ASSERT_TRUE(toggle->isOn());
    runner.pressKey(Key::Space);
    EXPECT_FALSE(toggle->isOn());
    runner.pressKey(Key::Right);
    EXPECT_EQ(slider->value(), 0.0f) << "the slider is no longer the one used last";
    toggle->interactable = false;
    runner.pressKey(Key::Space);
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(UiTest, AnOpenDropdownFollowsTheArrowKeysAndOpensUpwardNearTheBottom) {
    auto* dropdown = widget<Dropdown>("DropdownLang");
    ASSERT_TRUE(runner.tap("DropdownLang"));
    EXPECT_FALSE(dropdown->opensUpward());
    runner.pressKey(Key::Down);
    EXPECT_EQ(dropdown->value(), 2);
    runner.pressKey(Key::Up);
    runner.pressKey(Key::Up);
    runner.pressKey(Key::Up); // stops at the first entry
    EXPECT_EQ(dropdown->value(), 0);
    runner.pressKey(Key::Enter);
    EXPECT_FALSE(dropdown->isOpen());

    // Near the bottom edge four rows do not fit under it: the list stands above, its last row touching it.
    RectTransform* r = runner.find("DropdownLang")->rectTransform();
    r->setAnchoredPosition({400, -300});
    Rect box = r->screenRect();
    ASSERT_TRUE(runner.tap("DropdownLang"));
    EXPECT_TRUE(dropdown->opensUpward());
    EXPECT_FLOAT_EQ(dropdown->rowScreenRect(3).y + box.height, box.y);
    runner.tapAt(dropdown->rowScreenRect(0).center());
    EXPECT_EQ(dropdown->value(), 0);
    ASSERT_TRUE(runner.tap("DropdownLang"));
    runner.tapAt(dropdown->rowScreenRect(3).center());
    EXPECT_EQ(dropdown->value(), 3);
}

TEST_F(UiTest, InputFieldTakesTypedTextUpToItsLimit) {
    auto* field = widget<InputField>("InpFmenoHraca");
    Label* shown = runner.app().scene()->findAny("txtMenoInput")->getComponent<Label>();
    Label* placeholder = field->placeholderLabel();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_TRUE(placeholder->enabled());

    runner.type("ignored"); // no focus yet
    EXPECT_EQ(field->text(), "");
    ASSERT_TRUE(runner.tap("InpFmenoHraca"));
    EXPECT_TRUE(field->focused());
    runner.type("Ľubo");
    runner.type("šťastný"); // cut at five characters, counted as letters, not bytes
    EXPECT_EQ(field->text(), "Ľuboš");
    EXPECT_EQ(shown->text, "Ľuboš");
    EXPECT_FALSE(placeholder->enabled());
    runner.pressKey(Key::Backspace);
    EXPECT_EQ(field->text(), "Ľubo");
    int submits = 0, ends = 0;
    field->onSubmit.bindUnowned([&] {
        ++submits;
        EXPECT_EQ(field->text(), "Ľubo"); // the form reads the text before the entry ends
    });
    field->onEndEdit.bindUnowned([&] { ++ends; });
    runner.pressKey(Key::Enter);
    EXPECT_FALSE(field->focused());
    EXPECT_EQ(submits, 1);
    EXPECT_EQ(ends, 1);
    runner.pressKey(Key::Enter); // no focus: nothing is submitted again
    EXPECT_EQ(submits, 1);
    runner.type("x");
    EXPECT_EQ(field->text(), "Ľubo");
    field->setText("");
    EXPECT_EQ(shown->text, "");
    EXPECT_TRUE(placeholder->enabled());
}

// The field holds valid UTF-8 within its limit whatever reaches it: text typed straight into it, text set by
// code, and a paste of a megabyte, which keeps only the characters that fit.
TEST_F(UiTest, InputFieldHoldsValidTextWithinItsLimitWhateverItIsGiven) {
    auto* field = widget<InputField>("InpFmenoHraca");
    field->setFocused(true);
    field->typeText("\xC3\x01\xA9"
                    "a\xF8\x88\x80\x80\x80"
                    "b"); // a control byte never joins two halves
    EXPECT_EQ(field->text(), "ab");
    field->setText("\xED\xA0\x80xyz\xC3");
    EXPECT_EQ(field->text(), "xyz");
    field->setText("");
    field->typeText(std::string(1 << 20, 'x') + "\xC5\xA0");
    EXPECT_EQ(field->text(), "xxxxx");
    field->setText("\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0"); // six characters, twelve bytes
    EXPECT_EQ(field->text(), "\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0\xC5\xA0");
}

TEST_F(UiTest, KeysAreHeldBetweenPressAndRelease) {
    struct Watcher : Component {
        int heldFrames = 0, downs = 0;
        void update() override {
            heldFrames += input().key(Key::Escape) ? 1 : 0;
            downs += input().keyDown(Key::Escape) ? 1 : 0;
        }
    };
    auto* w = runner.app().scene()->findAny("ovladanie")->addComponent<Watcher>();
    runner.pressKey(Key::Escape, 0.1f); // five frames at 50 per second, plus the press frame
    EXPECT_EQ(w->downs, 1);
    EXPECT_EQ(w->heldFrames, 6);
    EXPECT_EQ(keyFromName("back"), Key::Escape);
    EXPECT_EQ(keyFromName("jump"), Key::Unknown);
}

} // namespace ui_test
