// What the table announces over the felt, driven headless with scripted dice: which announcement (key and
// figures) each event raises, on a person's turn and a computer's, with the help texts on and off; that one
// freezes under the pause curtain and ends after it; the notice of an unlocked achievement; and the hint's
// mark beside the die rather than on it.

#include "engine/core/camera.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/services/local_game_services.h"
#include "engine/ui/ui_system.h"
#include "menus/hints.h"
#include "table/announcements.h"
#include "table/rada.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace announcements_test {

// Failures name the announcement rather than its bytes.
void PrintTo(const Oznamy::Oznam& o, std::ostream* os) {
    *os << "{" << o.kluc << ", " << o.podKluc << ", [";
    for (const std::string& u : o.udaje) {
        *os << u << ";";
    }
    *os << "]" << (o.oslava ? ", celebration" : "") << "}";
}

namespace {

using stol_test::osoby;
using tambrel_test::DiceControl;
using tambrel_test::Faces;
using Oznam = Oznamy::Oznam;

// Fixture for every test here. A test first sets the saved state with pripravStav, then calls
// otvorStol, and only then throws, because dice is null until the table is open. After that hod,
// vyber, pass and hodPocitaca play the turn, and oznamy gives the announcements to check.
class Ohlasenia : public stol_test::Stol {
public:
    // The cases below play through these.
    using Stol::klikni;
    // Each call makes a new DiceControl on the runner, after the table is open. The table of cases
    // below opens a table for each of its runs, so the control of the previous run is replaced
    // here.
    void otvorStol() {
        otvor(true);
        dice = std::make_unique<DiceControl>(runner());
    }
    // Looks the component up on each call instead of keeping it, since a test may open the table
    // more than once. It throws when there is none, so callers can use the reference without a
    // null check.
    Oznamy& oznamy() {
        auto* o = ctrl->gameObject()->getComponent<Oznamy>();
        if (!o) {
            throw std::runtime_error("the table has no announcements layer");
        }
        return *o;
    }
    // One throw by a person: press the button, let the dice finish gliding, then lay them. Entry i
    // of steny belongs to die i and is a face index, 0 for a one up to 5 for a six. The entry of a
    // die already set aside does not count in the throw.
    void hod(const Faces& steny) {
        klikni("tlHod");
        dice->waitForGlides();
        dice->throwFaces(steny);
    }
    // Takes positions of dice, not faces: after the throw 5 1 2 2 2 4, vyber({0, 1, 2, 3, 4})
    // keeps everything but the four.
    void vyber(const std::vector<int>& kocky) {
        for (int i : kocky) {
            klikni(DiceControl::name(i));
        }
    }
    void pass() {
        klikni("tlDalsi");
        runner().frames(2);
    }
    // Frames until every free die falls (the computer released them), then lays them on `steny`.
    void hodPocitaca(const Faces& steny) {
        // Gives up after 500. The assertion then leaves only this helper, so the dice are not laid
        // and the calling test goes on with its failure recorded.
        ASSERT_TRUE(runner().runUntil(
            [this] {
                for (int i = 0; i < 6; ++i) {
                    // A disabled die takes no part in the throw, so it must not hold up the wait.
                    if (kocka(i).isEnabled && !dice->falling(i)) {
                        return false;
                    }
                }
                return true;
            },
            50 * 10));
        dice->land(steny);
    }

    std::unique_ptr<DiceControl> dice;
};

// One row of the table of cases: the players in seat order, the bankruptcy rule, the moves to play
// and the announcements they must raise.
struct Pripad {
    const char* nazov;
    std::vector<Hrac> hraci;
    bool bankrot;
    std::function<void(stavHry&)> stav; // more of the game state, before the table opens
    std::function<void(Ohlasenia&)> hra;
    // Compared whole and in order, so an empty list demands silence. The first entry is also the
    // one that must be showing at the end.
    std::vector<Oznam> ocakavane;
};

// body is what the player has already banked before the turn, the sum that a pass adds to and a
// bankruptcy takes.
Hrac hrac(const char* meno, int body, int typ = TextSkript::CLOVEK) {
    Hrac h(meno, typ);
    h.body = body;
    return h;
}

// Plays every case twice, with the help texts on and off, and expects the same announcements from
// both.
TEST_F(Ohlasenia, EachEventRaisesItsAnnouncementWithItsFiguresWhateverTheHelpTexts) {
    auto nic = [](stavHry&) {};
    const std::vector<Pripad> pripady = {
        {"a zero throw after 100 points",
         {hrac("Ada", 0), hrac("Bob", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             t.hod({0, 1, 1, 2, 2, 5}); // 1 2 2 3 3 6
             t.vyber({0});
             // Nothing scores here, so the 100 points of the kept one are lost. It is a zero and
             // no bankruptcy although the rule is on, because the turn already had points; the
             // bankruptcies below come on the first throw.
             t.hod({0, 1, 1, 2, 2, 5}); // the five free dice show 2 2 3 3 6
         },
         {{"OznamNula", "OznamNulaBody", {"100"}}}},
        {"a zero first throw with the bankruptcy rule off",
         {hrac("Ada", 900), hrac("Bob", 0)},
         false,
         nic,
         [](Ohlasenia& t) {
             // The faces are 2 2 3 3 4 6: no one, no five, no triple and only two pairs, so the
             // throw is worth nothing. With no points gathered the figure is 0 and there is no
             // second line.
             t.hod({1, 1, 2, 2, 3, 5});
         },
         {{"OznamNula", "", {"0"}}}},
        {"a bankruptcy takes the bank",
         {hrac("Ada", 900), hrac("Bob", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // The same worthless first throw as above, now with the rule on: the figure is Ada's
             // whole bank of 900.
             t.hod({1, 1, 2, 2, 3, 5});
         },
         {{"OznamBankrot", "OznamBankrotBody", {"900"}}}},
        {"a bankruptcy with an empty bank",
         {hrac("Ada", 0), hrac("Bob", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // With nothing in the bank to lose, the second key stays empty and the figure is 0.
             t.hod({1, 1, 2, 2, 3, 5});
         },
         {{"OznamBankrot", "", {"0"}}}},
        {"hot dice come back with 2100",
         {hrac("Ada", 0), hrac("Bob", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             t.hod({0, 0, 0, 0, 4, 4}); // four ones and two fives: no combination
             t.vyber({0, 1, 2, 3, 4, 5});
             // Four ones are 2000 and two fives 100, which gives the 2100. Only the button is
             // pressed and no faces are laid, so no result of a further throw can add an
             // announcement.
             t.klikni("tlHod");
         },
         {{"OznamHorucie", "OznamHorucieBody", {"2100"}}}},
        {"a straight",
         {hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // The faces are 4 1 6 3 5 2, out of order on purpose: a straight must be found by its
             // counts, not by the positions of the dice.
             t.hod({3, 0, 5, 2, 4, 1});
         },
         {{"OznamPostupka", "OznamKombinacia", {"2000"}}}},
        {"three pairs",
         {hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // The faces are 1 3 6 1 3 6, with the two dice of each pair lying apart.
             t.hod({0, 2, 5, 0, 2, 5});
         },
         {{"OznamTriPary", "OznamKombinacia", {"1500"}}}},
        {"two triples",
         {hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // Three twos and three fours would be 200 + 400 = 600 as plain triples; the
             // combination is announced with 2500.
             t.hod({1, 3, 1, 3, 1, 3});
         },
         {{"OznamDveTrojice", "OznamKombinacia", {"2500"}}}},
        {"six sixes",
         {hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // Six equal dice are announced with the value of their face: three sixes are 600,
             // doubled by each further die to 1200, 2400 and 4800.
             t.hod({5, 5, 5, 5, 5, 5});
         },
         {{"OznamSestRovnakych", "OznamKombinacia", {"4800"}}}},
        {"six ones",
         {hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             t.hod({0, 0, 0, 0, 0, 0});
         },
         {{"OznamSestRovnakych", "OznamKombinacia", {"8000"}}}},
        {"four of a kind and a pair is no combination",
         {hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // The faces are 2 2 2 2 3 3. The four twos must not be taken for two pairs, which
             // would make this three pairs.
             t.hod({1, 1, 1, 1, 2, 2});
         },
         {}},
        {"a straight of five dice after one set aside is none",
         {hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             t.hod({0, 1, 1, 2, 2, 5});
             t.vyber({0});
             t.hod({0, 0, 1, 2, 3, 4}); // the free dice show 1 2 3 4 5
         },
         {}},
        {"a pass banks 350",
         {hrac("Ada", 1000), hrac("Bob", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // 50 for the five, 100 for the one and 200 for the three twos make 350, just enough
             // to be banked. The figures are the gain, the name and the new total, 1000 + 350 =
             // 1350.
             t.hod({4, 0, 1, 1, 1, 3}); // 5 1 2 2 2 4
             t.vyber({0, 1, 2, 3, 4});
             t.pass();
         },
         {{"OznamZapis", "OznamZapisSpolu", {"350", "Ada", "1350"}}}},
        {"a pass under 350 banks nothing and says nothing",
         {hrac("Ada", 0), hrac("Bob", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             t.hod({0, 1, 1, 2, 2, 5});
             t.vyber({0});
             // Only the 100 points of the single one are in hand, below the 350 needed.
             t.pass();
         },
         {}},
        {"reaching the limit starts the last round",
         {hrac("Ada", 9900), hrac("Bob", 0), hrac("Cyril", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             t.hod({4, 0, 1, 1, 1, 3});
             t.vyber({0, 1, 2, 3, 4});
             // 9900 + 350 = 10250 reaches the limit from the first seat, so the two players after
             // Ada still have their throws and are named in seat order.
             t.pass();
         },
         {{"OznamZapis", "OznamZapisSpolu", {"350", "Ada", "10250"}},
          {"OznamPosledneKolo", "OznamEsteHadzu", {"Bob, Cyril"}}}},
        {"the last of the round reaches the limit and wins",
         {hrac("Ada", 2000), hrac("Bob", 9900)},
         true,
         [](stavHry& s) { s.hraci.aktualHrac = 1; },
         [](Ohlasenia& t) {
             // Bob sits last, so when he gets to 10250 nobody is left to throw, and the win
             // follows his banked points directly, without a last round being announced.
             t.hod({4, 0, 1, 1, 1, 3});
             t.vyber({0, 1, 2, 3, 4});
             t.pass();
         },
         {{"OznamZapis", "OznamZapisSpolu", {"350", "Bob", "10250"}},
          {"OznamVitaz", "OznamVitazBody", {"Bob", "10250"}, true}}},
        {"a tie at the top names both winners",
         {hrac("Ada", 10000), hrac("Bob", 9650)},
         true,
         [](stavHry& s) {
             s.hraci.aktualHrac = 1;
             // The last round is already running, as Ada has reached 10000. Bob's 9650 + 350
             // equals her total, and the player who has just thrown is named first.
             s.koniecHry = true;
         },
         [](Ohlasenia& t) {
             t.hod({4, 0, 1, 1, 1, 3});
             t.vyber({0, 1, 2, 3, 4});
             t.pass();
         },
         {{"OznamZapis", "OznamZapisSpolu", {"350", "Bob", "10000"}},
          {"OznamVitazi", "OznamVitazBody", {"Bob, Ada", "10000"}, true}}},
        {"a computer's bankruptcy",
         {hrac("Robo", 500, TextSkript::POCITAC), hrac("Ada", 0)},
         true,
         nic,
         [](Ohlasenia& t) {
             // No button is pressed: the computer throws by itself, and the helper waits for its
             // dice to fall before laying them.
             t.hodPocitaca({1, 1, 2, 2, 3, 5});
         },
         {{"OznamBankrot", "OznamBankrotBody", {"500"}}}},
    };
    for (const Pripad& p : pripady) {
        for (bool pomTexty : {true, false}) {
            SCOPED_TRACE(std::string(p.nazov) + (pomTexty ? ", help texts on" : ", help texts off"));
            stavHry& st = pripravStav(p.hraci);
            st.povolenyBankrot = p.bankrot;
            st.pomTexty = pomTexty;
            // Runs after the common settings, so a case can override them, and before the table
            // opens on that state.
            p.stav(st);
            otvorStol();
            p.hra(*this);
            EXPECT_EQ(oznamy().ohlasene(), p.ocakavane);
            if (!p.ocakavane.empty()) {
                // What shows is the first one, in the language's words with its figures put in.
                const Oznam& prve = p.ocakavane.front();
                // Only the first announcement can be compared with the text on show; a second one
                // has not had its turn yet.
                EXPECT_EQ(oznamy().titul(), Oznamy::vypln(ctrl->LMan().getString(prve.kluc), prve.udaje));
                ASSERT_NE(oznamy().vrstva(), nullptr);
                EXPECT_TRUE(oznamy().vrstva()->activeInHierarchy());
                if (!ctrl->clona()->activeSelf() && !(st.koniecHry && st.hraci.aktualHrac == 0)) {
                    EXPECT_TRUE(oznamy().viditelny())
                        << "drawn over the felt (the curtain and the results hide it)";
                }
                // A brace left in either line would mean a placeholder that got no figure.
                EXPECT_EQ(oznamy().titul().find('{'), std::string::npos);
                EXPECT_EQ(oznamy().riadok().find('{'), std::string::npos);
            }
            if (p.ocakavane.size() == 2 && p.ocakavane.back().oslava) {
                // The result of the wait is not checked, because the next expectation fails anyway
                // if no confetti came.
                runner().runUntil([&] { return oznamy().konfety() > 0; }, 50 * 5);
                EXPECT_GT(oznamy().konfety(), 10) << "the winner's confetti";
                // The results open with it and cover the middle: the winner's words come over them.
                EXPECT_TRUE(oznamy().viditelny()) << "the winner's words show over the results";
                const engine::GameObject* vysledky = runner().find("PanelVyhodnotenie");
                ASSERT_NE(vysledky, nullptr);
                // Sibling indices can be compared only under one parent, where the higher index is
                // drawn later and so on top.
                if (vysledky->parent() == oznamy().vrstva()->parent()) {
                    EXPECT_GT(oznamy().vrstva()->siblingIndex(), vysledky->siblingIndex());
                }
            }
        }
    }
}

TEST_F(Ohlasenia, AnAnnouncementFreezesUnderTheCurtainAndEndsAfterIt) {
    pripravStav(osoby({"Ada", "Bob"}));
    otvorStol();
    hod({3, 0, 5, 2, 4, 1}); // a straight
    // Lets the announcement get under way, so that the time stored below is above zero and a
    // restart would show.
    runner().frames(10);
    ASSERT_TRUE(oznamy().bezi());
    const float predtym = oznamy().cas();
    EXPECT_GT(predtym, 0);

    klikni("tlPauza");
    runner().waitRealSeconds(5);
    EXPECT_TRUE(oznamy().bezi()) << "frozen, it outlasts its own length";
    // The small tolerance leaves room for a frame or so around the press of the button; five
    // seconds of running time would be far outside it.
    EXPECT_NEAR(oznamy().cas(), predtym, 0.05f);
    EXPECT_FALSE(oznamy().titul().empty());
    engine::GameObject* vrstva = oznamy().vrstva();
    EXPECT_LT(vrstva->siblingIndex(), ctrl->clona()->siblingIndex()) << "behind the curtain";

    // The second press lifts the curtain, and three seconds are enough for the rest of the
    // announcement to run out.
    klikni("tlPauza");
    runner().waitRealSeconds(3);
    EXPECT_FALSE(oznamy().bezi());
    EXPECT_FALSE(vrstva->activeSelf());
}

TEST_F(Ohlasenia, AnAchievementThatUnlocksShowsItsTitleForAFewSecondsWithoutTakingPresses) {
    engine::services::Catalogue katalog;
    // Two achievements, because one that is already unlocked gives no second notice: the first
    // serves the repeated report, the second the wait behind the statistics.
    katalog.achievements.push_back({"mission", "Mission impossible", 0});
    katalog.achievements.push_back({"warmup", "Warm-up", 0});
    pripravStav(osoby({"Ada", "Bob"})).hraci.mojIndex = 0;
    otvorStol();
    // install takes over the service, so sluzby is only a borrowed pointer and must not be used
    // after install(nullptr) at the end.
    auto* sluzby = static_cast<engine::services::LocalGameServices*>(engine::services::install(
        std::make_unique<engine::services::LocalGameServices>(katalog, priecinok / "gs.json", "Ada")));
    sluzby->authenticate(nullptr);
    runner().frames(2);
    ASSERT_TRUE(sluzby->isAuthenticated());

    // The report of the achievement unlocks it; a second report of it does not show the notice again.
    sluzby->reportProgress("mission", 100, nullptr);
    EXPECT_EQ(oznamy().titulUspechu(), "") << "the notice comes with the answer";
    runner().frames(2);
    EXPECT_EQ(oznamy().titulUspechu(), "Mission impossible");
    engine::GameObject* o = oznamy().oznamUspechu();
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(o->activeInHierarchy());
    EXPECT_EQ(o->siblingIndex() + 1, o->parent()->childCount()) << "above everything";

    // Presses go through it to what lies under it, and it goes by itself, also while paused.
    const engine::Rect r = o->rectTransform()->screenRect();
    const engine::GameObject* pod =
        engine::ui::hitTest(*runner().app().scene(), {r.x + r.width / 2, r.y + r.height / 2});
    // Finding nothing under the point is fine too. The name is compared by its beginning, so parts
    // of the notice whose names start the same way are caught as well. The message reads pod only
    // on failure, when it cannot be null.
    EXPECT_TRUE(!pod || !pod->name().starts_with("OznamUspechu")) << pod->name();
    klikni("tlPauza");
    sluzby->reportProgress("mission", 100, nullptr);
    // Unlike the announcements over the felt, which freeze under the curtain, the notice must run
    // out while the game is paused.
    runner().waitRealSeconds(5);
    EXPECT_EQ(oznamy().titulUspechu(), "");
    EXPECT_FALSE(o->activeSelf());
    klikni("tlPauza");

    // While the statistics fill the middle of the screen there is no place that covers nothing: the
    // notice waits for them to close.
    ctrl->openStat();
    sluzby->reportProgress("warmup", 100, nullptr);
    runner().frames(3);
    EXPECT_EQ(oznamy().titulUspechu(), "");
    ctrl->closeStat();
    runner().frames(2);
    EXPECT_EQ(oznamy().titulUspechu(), "Warm-up");
    // Removes the service again, so that the tests that follow do not meet this one's
    // achievements.
    engine::services::install(nullptr);
}

// The screen rectangle around the given world points.
engine::Rect obrys(const engine::Camera& cam, const std::vector<engine::Vec3>& body, engine::Vec2 obr) {
    // The limits start inside out, far beyond any screen, so the first point replaces all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec3 b : body) {
        const engine::Vec3 p = cam.worldToScreenPoint(b, obr);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // x and y are the smallest coordinates. Screen y grows downwards here, so y is the upper edge
    // and y + height the lower one.
    return {x0, y0, x1 - x0, y1 - y0};
}

// The eight corners of a unit cube about the object's own origin, carried into the world with its
// position, rotation and scale.
std::vector<engine::Vec3> rohy(const engine::Transform& t) {
    std::vector<engine::Vec3> out;
    for (float x : {-0.5f, 0.5f}) {
        for (float y : {-0.5f, 0.5f}) {
            for (float z : {-0.5f, 0.5f}) {
                out.push_back(t.transformPoint({x, y, z}));
            }
        }
    }
    return out;
}

TEST_F(Ohlasenia, TheHintsMarkLiesBesideTheDieAndNeverOverItsFaces) {
    hints::set(priecinok, true);
    pripravStav(osoby({"Ada"})).povolenyBankrot = false;
    otvorStol();
    hod({0, 4, 0, 4, 1, 2}); // 1 5 1 5 2 3: keep the ones and fives
    Rada* rada = ctrl->gameObject()->getComponent<Rada>();
    ASSERT_NE(rada, nullptr);
    const engine::Camera* cam = engine::Camera::main(*runner().app().scene());
    ASSERT_NE(cam, nullptr);
    const engine::Vec2 obr = runner().app().screenSize();
    int oznacenych = 0;
    for (int i = 0; i < 6; ++i) {
        // Only marked dice are measured; the count checked after the loop keeps the test from
        // passing with none.
        if (!rada->oznacene()[static_cast<std::size_t>(i)]) {
            continue;
        }
        ++oznacenych;
        SCOPED_TRACE(DiceControl::name(i));
        // Lying on the felt as a die rests, turned about the vertical by 45 degrees: the worst case for its
        // corners.
        engine::Transform& t = kocka(i).transform();
        // Multiplying from the left turns the die about the world's vertical, whatever way it
        // lies, so the face on top stays on top.
        t.setRotation(engine::Quat::angleAxis(45, {0, 1, 0}) * t.rotation());
        // The centre goes half an edge above the felt, so that the lower face rests on it.
        t.setPosition({t.position().x, kockyLadenie::stolPodlaha + t.lossyScale().y * 0.5f, t.position().z});
        const engine::Rect die = obrys(*cam, rohy(t), obr);
        const engine::Rect znacka = obrys(*cam, rohy(rada->znacka(i)->transform()), obr);
        EXPECT_GE(znacka.y, die.y + die.height) << "the mark lies under the die on the screen";
        EXPECT_LT(znacka.x, die.x + die.width);
        EXPECT_GT(znacka.x + znacka.width, die.x) << "and beside it, not off to one side";
        // With a die from y = 300 to 340 on the screen, the checks together let the mark begin
        // anywhere from 340 up to, but not including, 380.
        EXPECT_LT(znacka.y - (die.y + die.height), die.height) << "close to it";
    }
    EXPECT_GE(oznacenych, 1);
    // Undoes the hints::set at the start, so the setting does not carry over into other tests.
    hints::forget();
}

} // namespace

} // namespace announcements_test
