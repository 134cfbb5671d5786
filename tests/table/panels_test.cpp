// The table's glides, the zoom of the results, the side panels' ears, the pause curtain and the log panel,
// on the real scene "hlScena".

#include "engine/ui/canvas.h"
#include "engine/ui/text_view.h"
#include "tests/table/stol.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace panels_test {

namespace {

using stol_test::Stol;

class Panely : public Stol {
protected:
    void SetUp() override {
        Stol::SetUp();
        pripravStav(stol_test::osoby({"Ana", "Bo"}));
        otvor();
    }

    engine::GameObject* objekt(const std::string& meno) { return runner().app().scene()->findAny(meno); }
    float mierka() { return ctrl->canvas()->scaleFactor(); }
    // Frames until the controller runs `pred` sequences no more (at most `max`); the count of frames.
    int framesUntilSequences(std::size_t pred, int max = 400) {
        int n = 0;
        while (ctrl->runningSequences() > pred && n < max) {
            runner().frames(1);
            ++n;
        }
        return n;
    }
};

TEST_F(Panely, GlideStepsAtOnceEndsExactlyOnItsEndAndBringsBackThePauseControl) {
    engine::Transform& t = objekt("txtNazov")->transform();
    const engine::Vec3 a = t.position();
    const engine::Vec3 b = a + engine::Vec3{300, -120, 0};
    ctrl->tlPauza()->setActive(false);
    const std::size_t pred = ctrl->runningSequences();

    ctrl->startSequence(ctrl->MoveObject(t, a, b, 0.5f));
    // The first step runs inside the call: one 1/50 s frame of a 0.5 s glide is 4 % of the way.
    EXPECT_NEAR(t.position().x, a.x + 300 * 0.04f, 0.01f);
    EXPECT_FALSE(ctrl->tlPauza()->activeSelf());

    const int frames = framesUntilSequences(pred);
    EXPECT_GE(frames, 24);
    EXPECT_LE(frames, 26);
    EXPECT_EQ(t.position().x, b.x);
    EXPECT_EQ(t.position().y, b.y);
    EXPECT_TRUE(ctrl->tlPauza()->activeSelf())
        << "a glide that ends with the players panel closed shows the pause";
}

TEST_F(Panely, LateGlideWaitsItsTimeThenGlidesAndAZeroTimeGlideArrivesAtOnce) {
    engine::Transform& t = objekt("txtNazov")->transform();
    const engine::Vec3 a = t.position();
    const engine::Vec3 b = a + engine::Vec3{0, 200, 0};

    ctrl->startSequence(ctrl->MoveObjectLate(t, a, b, 0.5f, 1.0f));
    ASSERT_TRUE(runner().waitSeconds(0.46f));
    EXPECT_EQ(t.position().y, a.y) << "still waiting after 0.46 s";
    ASSERT_TRUE(runner().waitSeconds(0.3f));
    EXPECT_GT(t.position().y, a.y);
    EXPECT_LT(t.position().y, b.y);
    ASSERT_TRUE(runner().waitSeconds(0.3f));
    EXPECT_EQ(t.position().y, b.y);

    // No time at all: no division by zero, the object is simply there.
    ctrl->startSequence(ctrl->MoveObject(t, b, a, 0.0f));
    EXPECT_EQ(t.position().y, a.y);
    runner().frames(2);
    EXPECT_EQ(t.position().y, a.y);
}

TEST_F(Panely, ZoomGrowsFromNothingToFullSizeInFortySixSteps) {
    engine::Transform& t = objekt("PanelVyhodnotenie")->transform();
    const std::size_t pred = ctrl->runningSequences();
    ctrl->startSequence(ctrl->ZoomObject(t));
    EXPECT_LT(std::abs(t.localScale().x), 1e-6f) << "cos 90° in single precision, inside the call";
    runner().frames(1);
    EXPECT_NEAR(t.localScale().x, std::cos(static_cast<float>(TextSkript::DegreeToRadian(88))), 1e-6f);
    const int frames = framesUntilSequences(pred);
    EXPECT_GE(frames + 1, 46);
    EXPECT_EQ(t.localScale().x, 1.0f);
    EXPECT_EQ(t.localScale().z, 1.0f);
    EXPECT_DOUBLE_EQ(TextSkript::DegreeToRadian(180), 3.14159265359);
}

TEST_F(Panely, PlayersEarSlidesThePanelRightByItsWidthAndHidesThePauseWhileOpen) {
    engine::GameObject* panel = objekt("PanelHracov");
    const engine::Vec3 zatvoreny = panel->transform().position();
    const float sirka = panel->rectTransform()->rect().width * mierka();
    EXPECT_EQ(ctrl->startPolohaPaneluHracov().x, zatvoreny.x);
    EXPECT_FLOAT_EQ(ctrl->endPolohaPaneluHracov().x, zatvoreny.x + sirka);
    // Closed, the panel lies wholly beyond the left edge, and its ear is on screen.
    EXPECT_LE(panel->rectTransform()->screenRect().x + panel->rectTransform()->screenRect().width, 0.5f);
    EXPECT_GE(objekt("UchoHracov")->rectTransform()->screenRect().x, 0.0f);

    klikni("UchoHracov");
    EXPECT_TRUE(ctrl->panelHracovIsOpen());
    EXPECT_FALSE(ctrl->tlPauza()->activeSelf()) << "hidden at once";
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    EXPECT_FLOAT_EQ(panel->transform().position().x, zatvoreny.x + sirka);
    EXPECT_FALSE(ctrl->tlPauza()->activeSelf()) << "the glide ended with the panel open";
    EXPECT_GE(panel->rectTransform()->screenRect().x, -0.5f) << "open, it is wholly on screen";

    klikni("UchoHracov");
    EXPECT_FALSE(ctrl->panelHracovIsOpen());
    ASSERT_TRUE(runner().waitSeconds(0.2f));
    EXPECT_FALSE(ctrl->tlPauza()->activeSelf()) << "only when the closing glide ends";
    ASSERT_TRUE(runner().waitSeconds(0.15f));
    EXPECT_TRUE(ctrl->tlPauza()->activeSelf());
    EXPECT_FLOAT_EQ(panel->transform().position().x, zatvoreny.x);
}

TEST_F(Panely, LogEarSlidesThePanelLeftAndASecondTapTurnsItBackAtOnce) {
    engine::GameObject* panel = objekt("PanelLog");
    const engine::Vec3 zatvoreny = panel->transform().position();
    const float sirka = panel->rectTransform()->rect().width * mierka();
    EXPECT_FLOAT_EQ(ctrl->endPolohaLogu().x, zatvoreny.x - sirka);
    EXPECT_LE(panel->rectTransform()->offsetMax().y, -200.0f) << "200 units under the top, or lower";

    klikni("UchoLogu");
    EXPECT_TRUE(ctrl->panelLoguIsOpen());
    runner().frames(5);
    // The opposite glide starts from its own start, the open position, while the first still runs.
    ctrl->uchoLogu();
    EXPECT_FALSE(ctrl->panelLoguIsOpen());
    ASSERT_TRUE(runner().waitSeconds(0.4f));
    EXPECT_FLOAT_EQ(panel->transform().position().x, zatvoreny.x) << "the later glide ends last";

    klikni("UchoLogu");
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    const engine::Rect r = panel->rectTransform()->screenRect();
    EXPECT_NEAR(r.x + r.width, runner().app().screenSize().x, 0.5f) << "open, it ends at the right edge";
}

TEST_F(Panely, OpenSidePanelsLeaveTheTurnsButtonsTheRoundLabelAndTheLeftmostDieFree) {
    auto prekryva = [](engine::Rect a, engine::Rect b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    auto obdlznik = [this](const char* meno) { return objekt(meno)->rectTransform()->screenRect(); };

    klikni("UchoLogu");
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    for (const char* tlacidlo : {"tlHod", "tlDalsi"}) {
        EXPECT_FALSE(prekryva(obdlznik("PanelLog"), obdlznik(tlacidlo))) << tlacidlo;
    }
    // And a tap on the throw button throws: the dice rise to their start positions.
    const float dole = kocka(0).transform().position().y;
    klikni("tlHod");
    ASSERT_TRUE(runner().waitSeconds(0.6f));
    EXPECT_GT(kocka(0).transform().position().y, dole + 1) << "the throw button took the tap";
    klikni("UchoLogu");

    klikni("UchoHracov");
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    const engine::Rect panel = obdlznik("PanelHracov"), ucho = obdlznik("UchoHracov");
    for (const char* popis : {"txtPopisPoctu", "txtPocetKol"}) {
        EXPECT_FALSE(prekryva(panel, obdlznik(popis))) << popis;
        EXPECT_FALSE(prekryva(ucho, obdlznik(popis))) << popis;
    }
    // The leftmost die where it lies on the felt, with room for its size on the screen.
    kocka(0).transform().setPosition({25.65f, -1.0f, 11.339f});
    auto stred = runner().tapPoint("kocka1");
    ASSERT_TRUE(stred);
    const float pol = 30 * runner().app().screenSize().y / 720;
    const engine::Rect kocka1{stred->x - pol, stred->y - pol, 2 * pol, 2 * pol};
    EXPECT_FALSE(prekryva(panel, kocka1));
    EXPECT_FALSE(prekryva(ucho, kocka1));
}

TEST_F(Panely, CurtainFreezesGlidesAndTheClockAndThePauseControlLiftsIt) {
    engine::Transform& t = objekt("txtNazov")->transform();
    const engine::Vec3 a = t.position();
    const engine::Vec3 b = a + engine::Vec3{400, 0, 0};
    ctrl->startSequence(ctrl->MoveObject(t, a, b, 0.5f));
    runner().frames(5);

    klikni("tlPauza");
    EXPECT_EQ(engine::time().timeScale, 0.0f);
    EXPECT_TRUE(ctrl->clona()->activeSelf());
    const float x = t.position().x;
    const double hodiny = ctrl->timer();
    runner().frames(100);
    EXPECT_EQ(t.position().x, x) << "the glide stands still";
    EXPECT_EQ(ctrl->timer(), hodiny) << "so does the clock";
    // The curtain takes the presses meant for the table: the throw button under it does nothing.
    klikni("tlHod");
    EXPECT_EQ(ctrl->allK()->jePovolenySelect, false);

    klikni("tlPauza");
    EXPECT_EQ(engine::time().timeScale, 1.0f);
    EXPECT_FALSE(ctrl->clona()->activeSelf());
    ASSERT_TRUE(runner().waitSeconds(0.5f));
    EXPECT_EQ(t.position().x, b.x) << "and goes on to its end";
    EXPECT_GT(ctrl->timer(), hodiny);
}

TEST_F(Panely, WithThePlayersPanelOpenTheCurtainShowsThePauseControlAndLiftingItHidesIt) {
    ctrl->openPanelHracov();
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    ASSERT_FALSE(ctrl->tlPauza()->activeSelf());
    ctrl->zobrazClonu();
    EXPECT_TRUE(ctrl->tlPauza()->activeSelf()) << "reachable above the curtain";
    klikni("tlPauza");
    EXPECT_FALSE(ctrl->tlPauza()->activeSelf());
    EXPECT_FALSE(ctrl->clona()->activeSelf());
}

// The log can hold megabytes; its view shows the end and scrolls back by whole lines.
TEST_F(Panely, LogViewShowsOnlyTheLastLinesOfALargeLogAndScrollsByDragging) {
    std::string log;
    for (int i = 0; log.size() < (1u << 20); ++i) {
        log += "Thrown: 1 . 3 4 . 6 line " + std::to_string(i) + "\r\n";
    }
    ctrl->pridajDoLogu(log);
    auto* view = objekt("txtLog")->getComponent<engine::TextView>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text.size(), log.size()) << "the label holds the whole log";

    const int fit = view->linesThatFit();
    ASSERT_GT(fit, 3);
    std::string_view slice = view->visibleSlice(fit);
    EXPECT_LT(slice.size(), 64u * static_cast<std::size_t>(fit));
    EXPECT_TRUE(slice.ends_with("\r\n"));
    const std::size_t last = log.rfind("line ");
    EXPECT_NE(slice.find(log.substr(last)), std::string_view::npos) << "the last line is in view";

    // Dragging down over the open log brings earlier lines into view; far beyond the start it stops at
    // the first line.
    ctrl->openPanelLogu();
    ASSERT_TRUE(runner().waitSeconds(0.35f));
    ASSERT_TRUE(runner().tapPoint("txtLog"));
    const engine::Vec2 p = *runner().tapPoint("txtLog");
    runner().drag(p, p + engine::Vec2{0, 200});
    EXPECT_GT(view->scrollBack(), 0);
    // New lines at the end leave a scrolled-back view on the lines it shows.
    const int back = view->scrollBack();
    const std::string shown(view->visibleSlice(3));
    ctrl->pridajDoLogu("-->Bo:\r\nKept: 1 . . . . . \r\n");
    runner().frames(1);
    EXPECT_EQ(view->scrollBack(), back + 2);
    EXPECT_EQ(view->visibleSlice(3), shown);
    view->scroll(1 << 30);
    EXPECT_TRUE(view->visibleSlice(1).starts_with("Thrown: 1 . 3 4 . 6 line 0\r\n"));
    view->scrollToEnd();
    EXPECT_EQ(view->visibleSlice(1), "Kept: 1 . . . . . \r\n");
}

struct SliceCase {
    const char* text;
    int scrollBack;
    int maxLines;
    const char* expected;
};

TEST(TextView, VisibleSliceTakesWholeLinesFromTheEnd) {
    const SliceCase cases[] = {
        {"", 0, 3, ""},
        {"a\r\nb\r\nc\r\n", 0, 2, "b\r\nc\r\n"},
        {"a\r\nb\r\nc\r\n", 0, 10, "a\r\nb\r\nc\r\n"},
        {"a\nb\nc", 0, 1, "c"},             // no final break: the last line still counts
        {"a\r\nb\r\nc\r\n", 1, 1, "b\r\n"}, // scrolled back by one line
        {"a\r\nb\r\nc\r\n", 2, 5, "a\r\n"},
        {"a\r\n\r\nc\r\n", 0, 2, "\r\nc\r\n"}, // an empty line is a line
        {"a\r\nb\r\n", 0, 0, ""},
    };
    for (const SliceCase& c : cases) {
        engine::TextView v;
        v.text = c.text;
        v.scroll(c.scrollBack);
        EXPECT_EQ(v.visibleSlice(c.maxLines), c.expected) << '"' << c.text << "\" back " << c.scrollBack;
    }
    engine::TextView v;
    v.text = "a\r\nb\r\nc\r\n";
    v.scroll(7);
    EXPECT_EQ(v.scrollBack(), 2) << "never past the first line";
    v.scroll(-5);
    EXPECT_EQ(v.scrollBack(), 0);
}

} // namespace

} // namespace panels_test
