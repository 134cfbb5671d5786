// What the player is told about the run (a saved game out of reach, a data folder in use): a modal window
// above every scene in a watched run, one at a time, closed by its one button; nothing drawn elsewhere.

#include "engine/app/notice.h"
#include "engine/app/runner.h"
#include "engine/gui/gui.h"

#include <gtest/gtest.h>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace notice_test {

using namespace engine;

namespace {
bool drawn(gui::DrawnItem::Kind kind, const std::string& text) {
    for (const auto& item : gui::lastPass()) {
        if (item.kind == kind && item.text == text) {
            return true;
        }
    }
    return false;
}
} // namespace

TEST(Notices, AWatchedRunShowsEachInTurnUntilItsButtonClosesIt) {
    Runner runner;
    runner.app().setScene(std::make_unique<Scene>("empty"));
    showNotices(true);
    tellPlayer("First", "The saved game could not be read.");
    tellPlayer("Second", "Another thing.");
    runner.frames(2);
    EXPECT_TRUE(drawn(gui::DrawnItem::Kind::Window, "First"));
    EXPECT_TRUE(drawn(gui::DrawnItem::Kind::Label, "The saved game could not be read."));
    EXPECT_FALSE(drawn(gui::DrawnItem::Kind::Window, "Second"));
    EXPECT_TRUE(gui::modalActive()) << "the scene behind gets no presses";
    ASSERT_TRUE(runner.tap("OK"));
    runner.frames(2);
    EXPECT_TRUE(drawn(gui::DrawnItem::Kind::Window, "Second"));
    ASSERT_TRUE(runner.tap("OK"));
    runner.frames(2);
    EXPECT_FALSE(noticePending());
    EXPECT_TRUE(gui::lastPass().empty());
    EXPECT_FALSE(runner.app().finished());
}

TEST(Notices, QuitEndsTheRunAndAnUnwatchedRunDrawsNothing) {
    {
        Runner runner;
        tellPlayer("Tambrel cannot start", "In use.", NoticeButton::Quit);
        runner.frames(2);
        EXPECT_TRUE(gui::lastPass().empty()) << "a script or a headless run has nobody to read it";
        EXPECT_FALSE(runner.tap("Quit"));
    }
    Runner runner; // no scene at all: the notice is all there is
    showNotices(true);
    tellPlayer("Tambrel cannot start", "In use.", NoticeButton::Quit);
    runner.frames(2);
    EXPECT_TRUE(drawn(gui::DrawnItem::Kind::Button, "Quit"));
    EXPECT_FALSE(drawn(gui::DrawnItem::Kind::Button, "OK"));
    ASSERT_TRUE(runner.tap("Quit"));
    EXPECT_TRUE(runner.app().finished());
}

// The entry point tells the player of a saved game it could not read before the App exists: the App that
// starts shows it. Nothing told in one run reaches a run nested in it or the run after it.
TEST(Notices, EachRunShowsItsOwnAndWhatWasToldBeforeItBegan) {
    showNotices(true);
    tellPlayer("Before", "Told before the run began.");
    {
        Runner first;
        first.frames(2);
        EXPECT_TRUE(drawn(gui::DrawnItem::Kind::Window, "Before"));
        {
            Runner nested;
            EXPECT_FALSE(noticePending());
            showNotices(true);
            nested.frames(2);
            EXPECT_TRUE(gui::lastPass().empty());
        }
        first.frames(2);
        EXPECT_TRUE(drawn(gui::DrawnItem::Kind::Window, "Before")) << "still the first run's";
    }
    Runner next;
    EXPECT_FALSE(noticePending());
    showNotices(true);
    next.frames(2);
    EXPECT_TRUE(gui::lastPass().empty());
}

} // namespace notice_test
