// Immediate-mode windows run headless through Dear ImGui: a modal window's button pressed by injected
// input, the skin's font sizes and the tint as drawn, and the modal keeping presses from what lies behind.

#include "engine/app/app.h"
#include "engine/app/runner.h"
#include "engine/gui/gui.h"
#include "engine/gui/notice.h"
#include "engine/ui/widgets.h"
#include "tests/engine/probe.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace gui_test {

using namespace engine;

namespace {

// The leave-the-table window as a controller draws it.
struct Dialog : Component {
    bool shown = true;
    int ano = 0, nie = 0;
    float s = 1.5f;
    void onGui() override {
        if (!shown) {
            return;
        }
        float w = screenSize().x;
        gui::modalWindow(
            0, {200 * s, 100 * s, w - 400 * s, 300 * s}, [this](int id) { contents(id); }, "Ukončenie");
    }
    void contents(int) {
        float w = screenSize().x;
        gui::skin().label.fontSize = static_cast<int>(40 * s);
        gui::skin().button.fontSize = static_cast<int>(40 * s);
        gui::skin().label.alignment = TextAlign::UpperCenter;
        gui::setColor({0, 1, 0, 1});
        gui::label({0, 30 * s, w - 400 * s, 100 * s}, "Prerušiť hru?");
        gui::setColor({1, 0.92156863f, 0.015686275f, 1});
        if (gui::button({0.5f * (w - 400 * s) - 350 * s, 150 * s, 300 * s, 100 * s}, "Áno")) {
            ++ano;
            shown = false;
        } else if (gui::button({0.5f * (w - 400 * s) + 50 * s, 150 * s, 300 * s, 100 * s}, "Nie")) {
            ++nie;
        }
    }
};

const gui::DrawnItem* drawn(gui::DrawnItem::Kind kind, const std::string& text) {
    for (const auto& item : gui::lastPass()) {
        if (item.kind == kind && item.text == text) {
            return &item;
        }
    }
    return nullptr;
}

} // namespace

TEST(Gui, AModalWindowsButtonIsPressedHeadless) {
    Runner runner(1.0f / 50, {1280, 720});
    auto scene = std::make_unique<Scene>("gui");
    auto* dialog = scene->createObject("ovladanie")->addComponent<Dialog>();
    runner.app().setScene(std::move(scene));
    runner.frames(2);

    const auto* window = drawn(gui::DrawnItem::Kind::Window, "Ukončenie");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->rect, (Rect{300, 150, 680, 450}));
    const auto* label = drawn(gui::DrawnItem::Kind::Label, "Prerušiť hru?");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->rect, (Rect{300, 195, 680, 150})); // window coordinates moved onto the screen
    EXPECT_EQ(label->fontSize, 60);
    EXPECT_EQ(label->alignment, TextAlign::UpperCenter);
    EXPECT_EQ(label->tint, (Color{0, 1, 0, 1}));
    const auto* nie = drawn(gui::DrawnItem::Kind::Button, "Nie");
    ASSERT_NE(nie, nullptr);
    EXPECT_EQ(nie->tint, (Color{1, 0.92156863f, 0.015686275f, 1}));

    runner.tapAt(nie->rect.center());
    EXPECT_EQ(dialog->nie, 1);
    EXPECT_EQ(dialog->ano, 0);
    // Pressed outside any button: nothing.
    runner.tapAt({310, 160});
    EXPECT_EQ(dialog->nie, 1);

    // The runner taps a window's button by its caption, as a script does with "tap Áno".
    ASSERT_TRUE(runner.tap("Áno"));
    EXPECT_EQ(dialog->ano, 1);
    runner.frames(1);
    EXPECT_EQ(drawn(gui::DrawnItem::Kind::Window, "Ukončenie"), nullptr);
    EXPECT_FALSE(gui::modalActive());
}

TEST(Gui, AModalWindowKeepsPressesFromTheWidgetsBehind) {
    Runner runner(1.0f / 50, {1280, 720});
    auto scene = std::make_unique<Scene>("gui");
    auto* dialog = scene->createObject("ovladanie")->addComponent<Dialog>();
    GameObject* b = scene->createObject("tlHod");
    RectTransform& r = b->addRectTransform();
    r.setAnchors({0, 0}, {0, 0});
    r.setSizeDelta({100, 100});
    r.setAnchoredPosition({50, 50}); // at the screen's lower-left corner, outside the window
    auto* button = b->addComponent<Button>();
    int clicks = 0;
    button->onClick.bindUnowned([&] { ++clicks; });
    runner.app().setScene(std::move(scene));
    runner.frames(2);

    runner.tapAt({50, 670});
    EXPECT_EQ(clicks, 0);
    dialog->shown = false;
    runner.frames(1);
    runner.tapAt({50, 670});
    EXPECT_EQ(clicks, 1);
}

namespace {
// Labels of one long text in one rectangle, each with its own fitting.
struct Fitting : Component {
    std::vector<gui::Style> styles;
    void onGui() override {
        gui::modalWindow(
            1, {0, 0, 1280, 720},
            [this](int) {
                for (std::size_t i = 0; i < styles.size(); ++i) {
                    gui::skin().label = styles[i];
                    gui::label({0, 100.0f * static_cast<float>(i), 400, 100},
                               "label " + std::to_string(i) +
                                   ": the quick brown fox jumps over the lazy dog");
                }
            },
            "");
    }
};
} // namespace

TEST(Gui, ALabelMayShrinkItsFontToFitItsRectangleAndLineCapDownToAMinimum) {
    struct Case {
        gui::Style style;
        float expectedSize; // 0: below the style's size, and fitting
    };
    const Case cases[] = {
        {{.fontSize = 80}, 80},                                         // no fitting: drawn as asked
        {{.fontSize = 80, .shrinkToFit = true}, 0},                     // shrinks until it fits
        {{.fontSize = 80, .shrinkToFit = true, .maxLines = 1}, 0},      // to one line
        {{.fontSize = 80, .shrinkToFit = true, .minFontSize = 70}, 70}, // no lower than the minimum
        {{.fontSize = 10, .shrinkToFit = true}, 10},                    // it never grows
    };
    Runner runner(1.0f / 50, {1280, 720});
    auto scene = std::make_unique<Scene>("gui");
    auto* fitting = scene->createObject("ovladanie")->addComponent<Fitting>();
    for (const Case& c : cases) {
        fitting->styles.push_back(c.style);
    }
    runner.app().setScene(std::move(scene));
    runner.frames(2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        const gui::DrawnItem* l = nullptr;
        for (const auto& item : gui::lastPass()) {
            if (item.kind == gui::DrawnItem::Kind::Label &&
                item.text.rfind("label " + std::to_string(i), 0) == 0) {
                l = &item;
            }
        }
        ASSERT_NE(l, nullptr);
        if (cases[i].expectedSize > 0) {
            EXPECT_EQ(l->drawnFontSize, cases[i].expectedSize);
            continue;
        }
        EXPECT_LT(l->drawnFontSize, cases[i].style.fontSize);
        EXPECT_LE(l->textRect.width, l->rect.width);
        EXPECT_LE(l->textRect.height, l->rect.height);
        if (cases[i].style.maxLines == 1) {
            EXPECT_EQ(l->textRect.height, l->drawnFontSize) << "one line";
        }
    }
}

// What a run leaves in the GUI (the skin it set, the modal window it showed, its notice line, what it drew)
// belongs to its App: a run nested in it and the run after it start without any of it, and the first run
// finds its own again once the nested one is over. An overlay of an owner that outlives the runs (a game
// service) is drawn by every run until the owner takes it away.
TEST(RunState, WhatARunLeavesInTheGuiLivesWithItsApp) {
    int lastingPasses = 0;
    struct Lasting {
        int id;
        ~Lasting() { gui::removeOverlay(id); }
    } lasting{gui::addLastingOverlay([&] { ++lastingPasses; })};
    const int defaultSize = gui::Skin{}.label.fontSize;
    auto fresh = [&](Runner& runner, const char* which) {
        SCOPED_TRACE(which);
        EXPECT_FALSE(gui::modalActive()) << "its first presses reach its scene";
        EXPECT_EQ(gui::noticeShown(), "");
        EXPECT_EQ(gui::skin().label.fontSize, defaultSize);
        const int before = lastingPasses;
        runner.frames(1);
        EXPECT_TRUE(gui::lastPass().empty()) << "nothing of another run is drawn";
        EXPECT_EQ(lastingPasses, before + 1);
    };
    {
        Runner first(1.0f / 50, {1280, 720});
        auto scene = std::make_unique<Scene>("gui");
        scene->createObject("ovladanie")->addComponent<Dialog>();
        first.app().setScene(std::move(scene));
        gui::showNotice("The dice counts could not be kept.");
        first.frames(2);
        ASSERT_TRUE(gui::modalActive());
        ASSERT_EQ(gui::skin().label.fontSize, 60);
        {
            Runner nested(1.0f / 50, {1280, 720});
            fresh(nested, "a nested run");
        }
        EXPECT_TRUE(gui::modalActive());
        EXPECT_EQ(gui::skin().label.fontSize, 60);
        EXPECT_EQ(gui::noticeShown(), "The dice counts could not be kept.");
    }
    Runner next(1.0f / 50, {1280, 720});
    fresh(next, "the next run");
    const int passes = lastingPasses;
    gui::removeOverlay(lasting.id);
    next.frames(1);
    EXPECT_EQ(lastingPasses, passes) << "removed, it draws no more";
}

} // namespace gui_test
