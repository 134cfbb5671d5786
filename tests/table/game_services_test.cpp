// The table's reports to the game services and its advertising, with the recording fakes of both: every
// answer of the platform and of the advertising SDK comes when the test completes it, so each case is exact.
// Achievements: the kept dice at throws and passes, the end of a game, the counters of the run. Advertising:
// the requests, the banner on alternate turns, the interstitial cadence and its margin to the limit, the
// curtain that goes with it, and answers that come after the table is gone.

#include "config/build_config.h"
#include "engine/ads/recording_ads.h"
#include "engine/services/recording_game_services.h"
#include "tests/support/dice_control.h"
#include "tests/table/stol.h"

#include <string>
#include <vector>

// The file's own namespace: the CI build compiles these tests as a few files, and each keeps its own
// helpers.
namespace game_services_test {

namespace {

using stol_test::osoby;
using tambrel_test::DiceControl;
using tambrel_test::Faces;
using Call = engine::services::RecordingGameServices::Call;

Call progress(const char* id) {
    return {.op = "progress", .id = id, .progress = 100.0};
}
Call increment(const char* id, int steps) {
    return {.op = "increment", .id = id, .steps = steps};
}
Call score(const char* id, std::int64_t value) {
    return {.op = "score", .id = id, .score = value};
}

std::string describe(const std::vector<Call>& calls) {
    std::string out;
    for (const Call& c : calls) {
        out += c.op + " " + c.id + " " + std::to_string(c.steps) + " " + std::to_string(c.score) + "\n";
    }
    return out;
}

class Sluzby : public stol_test::Stol {
protected:
    void SetUp() override {
        Stol::SetUp();
        auto g = std::make_unique<engine::services::RecordingGameServices>();
        gs = g.get();
        gs->authenticated = true;
        engine::services::install(std::move(g));
        auto a = std::make_unique<engine::ads::RecordingAds>();
        ads = a.get();
        engine::ads::install(std::move(a));
    }
    void TearDown() override {
        Stol::TearDown();
        engine::services::install(nullptr);
        engine::ads::install(nullptr);
    }
    void otvorStol() {
        otvor();
        dice = std::make_unique<DiceControl>(runner());
    }
    void hod(const Faces& steny) {
        klikni("tlHod");
        dice->waitForGlides();
        dice->throwFaces(steny);
    }
    void vyber(std::initializer_list<int> kocky) {
        for (int i : kocky) {
            klikni(DiceControl::name(i));
        }
    }
    void vyberVsetky() { vyber({0, 1, 2, 3, 4, 5}); }
    void pass() {
        klikni("tlDalsi");
        dice->waitForGlides();
    }
    // A pass with nothing kept: a throw that scores (a single one), then the pass banks nothing.
    void prazdnyTah() {
        hod({0, 1, 2, 3, 1, 2});
        pass();
    }
    std::vector<Call> reportyOd(std::size_t od) {
        std::vector<Call> r = gs->reports();
        return std::vector<Call>(r.begin() + static_cast<std::ptrdiff_t>(std::min(od, r.size())), r.end());
    }

    engine::services::RecordingGameServices* gs = nullptr;
    engine::ads::RecordingAds* ads = nullptr;
    std::unique_ptr<DiceControl> dice;
};

// Six of a kind kept by the own player reports its own achievement only, at the pass; another person's
// combinations report nothing.
TEST_F(Sluzby, SixOfAKindReportsOnlyItsOwnAchievementAndOnlyForTheOwnPlayer) {
    stavHry& st = pripravStav(osoby({"Ada", "Bob"}));
    st.hraci.mojIndex = 0;
    st.bodovaHranica = 100000; // no game ends here
    otvorStol();
    TextSkriptPristup::R(*ctrl) =
        1000; // the thousands of points of six ones would raise the advertising's curtain
    hod({0, 0, 0, 0, 0, 0});
    vyberVsetky();
    pass();
    EXPECT_EQ(gs->reports(), (std::vector<Call>{progress(GPGSIds::achievement_mission_impossible)}))
        << describe(gs->reports());

    // Bob is a person too, but not the signed-in user: six of a kind, three pairs and a straight of his
    // count for nothing.
    const std::size_t pred = gs->reports().size();
    hod({0, 0, 0, 0, 0, 0});
    vyberVsetky();
    hod({1, 1, 2, 2, 3, 3});
    vyberVsetky();
    hod({0, 1, 2, 3, 4, 5});
    vyberVsetky();
    pass();
    EXPECT_EQ(stav().hraci.getHrac(1).pocHodov, 3) << "Bob threw on twice";
    EXPECT_TRUE(reportyOd(pred).empty()) << describe(reportyOd(pred));
    EXPECT_FALSE(kocky().rovnake6) << "the groups are cleared whoever kept them";
}

// The computer's six of a kind and its hot dice report nothing: it is never the signed-in user's player.
TEST_F(Sluzby, AComputersCombinationsReportNothing) {
    std::vector<Hrac> hraci{Hrac("Robo", TextSkript::POCITAC), Hrac("Ada", TextSkript::CLOVEK)};
    stavHry& st = pripravStav(hraci);
    st.hraci.mojIndex = 1;
    st.rychlostAutomatuSec = 0;
    otvorStol();
    TextSkriptPristup::R(*ctrl) = 1000;
    auto pusteneVsetky = [&] {
        return runner().runUntil(
            [&] {
                for (int i = 0; i < 6; ++i) {
                    if (kocka(i).isEnabled && !dice->falling(i)) {
                        return false;
                    }
                }
                return true;
            },
            50 * 10);
    };
    ASSERT_TRUE(pusteneVsetky());
    dice->land({0, 0, 0, 0, 0, 0}); // six ones: it keeps them all and throws the six again
    ASSERT_TRUE(runner().runUntil(
        [&] { return st.hraci.getHrac(0).pocHodov == 2 || st.hraci.aktualHrac != 0; }, 50 * 30));
    if (st.hraci.aktualHrac == 0) {
        ASSERT_TRUE(pusteneVsetky());
        dice->land({1, 2, 3, 5, 1, 2}); // nothing: the turn is over
    }
    ASSERT_TRUE(runner().runUntil([&] { return st.hraci.aktualHrac == 1; }, 50 * 30));
    EXPECT_EQ(st.hraci.getHrac(0).pocHodov, 2) << "the six ones were thrown on";
    EXPECT_TRUE(gs->reports().empty()) << describe(gs->reports());
}

// All six thrown again a second time in one turn is "good job", a third time "lucky man"; a straight
// counts once whether its player throws on or passes, and the second straight of the run, in another
// table visit, is the double straight.
TEST_F(Sluzby, HotDiceThrowsAndStraightsAcrossGames) {
    stavHry& st = pripravStav(osoby({"Ada"}));
    st.hraci.mojIndex = 0;
    otvorStol();
    TextSkriptPristup::R(*ctrl) =
        1000;                // the turn's thousands of points would raise the advertising's curtain
    hod({1, 1, 2, 2, 3, 3}); // three pairs, kept, thrown on
    vyberVsetky();
    hod({1, 1, 2, 2, 3, 3});
    vyberVsetky();
    hod({1, 1, 1, 2, 2, 2}); // two triples
    vyberVsetky();
    hod({0, 4, 1, 1, 2, 2});
    EXPECT_EQ(
        gs->reports(),
        (std::vector<Call>{increment(GPGSIds::achievement_king_of_pairs, 2),
                           increment(GPGSIds::achievement_king_of_pairs, 2),
                           progress(GPGSIds::achievement_double_222), progress(GPGSIds::achievement_good_job),
                           progress(GPGSIds::achievement_2x3), progress(GPGSIds::achievement_lucky_man)}))
        << describe(gs->reports());
    vyber({0});
    pass();

    // A straight passed: counted once, at the pass.
    std::size_t pred = gs->reports().size();
    hod({0, 1, 2, 3, 4, 5});
    vyberVsetky();
    pass();
    EXPECT_EQ(reportyOd(pred), (std::vector<Call>{increment(GPGSIds::achievement_king_of_straights, 1)}))
        << describe(reportyOd(pred));

    // The table is left and entered again; the counters of the run go on.
    otvorStol();
    pred = gs->reports().size();
    hod({5, 4, 3, 2, 1, 0});
    vyberVsetky();
    hod({0, 1, 1, 2, 2, 3});
    vyber({0});
    pass();
    EXPECT_EQ(reportyOd(pred), (std::vector<Call>{increment(GPGSIds::achievement_king_of_straights, 1),
                                                  progress(GPGSIds::achievement_double_straight)}))
        << describe(reportyOd(pred));
    EXPECT_EQ(TextSkript::pocPostupiekVjednejHre(), 2);
}

// The end of a game: the own player (last in the roster) banks 350 from 9650 to 10000 and ends it.
TEST_F(Sluzby, TheEndOfAGameReportsScoresWinsAndTheAchievementsOfTheWin) {
    const struct Case {
        const char* name;
        int players;
        int otherPoints; // the others' points
        bool signedIn;
        std::vector<Call> reports;
        int wins;
    } cases[] = {
        {"four players, won",
         4,
         500,
         true,
         {score(GPGSIds::leaderboard_score, 10000), score(GPGSIds::leaderboard_victories, 1),
          increment(GPGSIds::achievement_king_of_tambrel, 1), progress(GPGSIds::achievement_sniper)},
         1},
        {"five players, won",
         5,
         500,
         true,
         {score(GPGSIds::leaderboard_score, 10000), score(GPGSIds::leaderboard_victories, 1),
          increment(GPGSIds::achievement_king_of_tambrel, 1), increment(GPGSIds::achievement_best_of_5, 2),
          progress(GPGSIds::achievement_sniper)},
         1},
        {"a tie is a win",
         2,
         10000,
         true,
         {score(GPGSIds::leaderboard_score, 10000), score(GPGSIds::leaderboard_victories, 1),
          increment(GPGSIds::achievement_king_of_tambrel, 1), progress(GPGSIds::achievement_sniper)},
         1},
        {"lost", 3, 10200, true, {score(GPGSIds::leaderboard_score, 10000)}, 0},
        {"alone", 1, 0, true, {score(GPGSIds::leaderboard_score, 10000)}, 0},
        {"signed out", 4, 500, false, {}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs->calls.clear();
        gs->authenticated = c.signedIn;
        TextSkript::TotalScore() = 0;
        TextSkript::TotalVictories() = 0;
        TextSkript::pocVyhierZaSebou() = 3;
        std::vector<std::string> mena = {"Ada", "Bob", "Cyril", "Dana", "Eva"};
        mena.resize(static_cast<std::size_t>(c.players));
        auto hraci = osoby(mena);
        for (auto& h : hraci) {
            h.body = c.otherPoints;
        }
        hraci.back().body = 9650;
        stavHry& st = pripravStav(hraci);
        st.hraci.mojIndex = c.players - 1;
        st.hraci.aktualHrac = c.players - 1;
        otvorStol();
        hod({1, 1, 1, 0, 4, 3}); // 2 2 2 1 5: 350
        vyber({0, 1, 2, 3, 4});
        pass();
        ASSERT_TRUE(st.koniecHry);
        EXPECT_EQ(gs->reports(), c.reports) << describe(gs->reports());
        EXPECT_EQ(TextSkript::TotalScore(), c.signedIn ? 10000 : 0);
        EXPECT_EQ(TextSkript::TotalVictories(), c.signedIn ? c.wins : 0);
        EXPECT_EQ(TextSkript::pocVyhierZaSebou(), c.signedIn ? (c.wins ? 4 : 0) : 3);
    }
}

// Five won games in a row report the rally once; the totals go on from the values loaded at sign-in.
TEST_F(Sluzby, FiveWinsInARowReportTheRallyOnce) {
    TextSkript::TotalScore() = 100000;
    TextSkript::TotalVictories() = 41;
    int rallye = 0;
    for (int hra = 1; hra <= 6; ++hra) {
        auto hraci = osoby({"Bob", "Ada"});
        hraci[1].body = 9900;
        stavHry& st = pripravStav(hraci);
        st.hraci.mojIndex = 1;
        st.hraci.aktualHrac = 1;
        otvorStol();
        gs->calls.clear();
        hod({1, 1, 1, 0, 4, 3});
        vyber({0, 1, 2, 3, 4});
        pass();
        for (const Call& c : gs->reports()) {
            rallye += c.id == GPGSIds::achievement_rallye ? 1 : 0;
        }
        EXPECT_EQ(rallye, hra >= 5 ? 1 : 0) << "game " << hra;
    }
    EXPECT_EQ(TextSkript::TotalScore(), 100000 + 6 * 10250);
    EXPECT_EQ(TextSkript::TotalVictories(), 47);
    EXPECT_EQ(gs->reports().front(), score(GPGSIds::leaderboard_score, 100000 + 6 * 10250));
}

// The hour achievements follow the table's clock, signed in or not, once per visit.
TEST_F(Sluzby, TheHoursAtTheTableAreReportedOnceEach) {
    gs->authenticated = false;
    pripravStav(osoby({"Ada"}));
    otvorStol();
    TextSkriptPristup::timer(*ctrl) = 3600 - 0.01;
    runner().frames(3);
    TextSkriptPristup::timer(*ctrl) = 2 * 3600 + 1;
    runner().frames(3);
    TextSkriptPristup::timer(*ctrl) = 3 * 3600 + 1;
    runner().frames(3);
    EXPECT_EQ(gs->reports(), (std::vector<Call>{progress(GPGSIds::achievement_warmup),
                                                progress(GPGSIds::achievement_gambler),
                                                progress(GPGSIds::achievement_marathon)}))
        << describe(gs->reports());
}

// --- Advertising ---

TEST_F(Sluzby, TheTableRequestsItsAdsWithTheKeywordAndTheExtra) {
    pripravStav(osoby({"Ada"}));
    otvorStol();
    ASSERT_EQ(ads->callsOf("initialize").size(), 1u);
    auto banner = ads->callsOf("createBanner");
    ASSERT_EQ(banner.size(), 1u);
    EXPECT_EQ(banner[0].unitId, build_config::bannerUnitId);
    EXPECT_EQ(banner[0].size, ads->bannerSize);
    EXPECT_EQ(banner[0].position, engine::ads::AdPosition::Top);
    const engine::ads::AdRequest r =
        engine::ads::AdRequest{}.addKeyword("Tambrel game").addExtra("color_bg", "9B30FF");
    ASSERT_EQ(ads->callsOf("loadBanner").size(), 1u);
    EXPECT_EQ(ads->callsOf("loadBanner")[0].request, r);
    auto inter = ads->callsOf("loadInterstitial");
    ASSERT_EQ(inter.size(), 1u);
    EXPECT_EQ(inter[0].unitId, build_config::interstitialUnitId);
    EXPECT_EQ(inter[0].request, r);
    EXPECT_EQ(r.describe(), "keywords [\"Tambrel game\"] extras {color_bg=9B30FF}");
    EXPECT_TRUE(ads->completeInit());
    runner().frames(1); // the initialisation's callback does nothing
}

// New totals of 2900 and 3100: only the second fires the first step, with the interstitial and the curtain;
// the curtain lifted loads a fresh one. A total within 1500 of the limit fires nothing.
TEST_F(Sluzby, TheInterstitialCadenceAndItsMarginToTheLimit) {
    auto hraci = osoby({"Ada", "Bob", "Cyril"});
    hraci[0].body = 2550;
    hraci[1].body = 2750;
    hraci[2].body = 5650;
    stavHry& st = pripravStav(hraci);
    st.bodovaHranica = 7500;
    otvorStol();
    ASSERT_TRUE(ads->completeInterstitialLoad(true));
    runner().frames(1);
    ASSERT_TRUE(ctrl->interstitial());
    const int prva = ctrl->interstitial().id;

    auto tristo50 = [&] {
        hod({1, 1, 1, 0, 4, 3});
        vyber({0, 1, 2, 3, 4});
        pass();
    };
    tristo50(); // Ada 2900
    EXPECT_TRUE(ads->callsOf("showInterstitial").empty());
    EXPECT_EQ(ctrl->R(), 1);
    EXPECT_EQ(engine::time().timeScale, 1);

    tristo50(); // Bob 3100
    ASSERT_EQ(ads->callsOf("showInterstitial").size(), 1u);
    EXPECT_EQ(ads->callsOf("showInterstitial")[0].handle, prva);
    EXPECT_EQ(ctrl->R(), 2);
    EXPECT_EQ(engine::time().timeScale, 0) << "the curtain is up";
    EXPECT_EQ(ctrl->interstitial().id, prva) << "it stays until the curtain is lifted";

    klikni("tlPauza");
    EXPECT_EQ(engine::time().timeScale, 1);
    EXPECT_EQ(ads->callsOf("destroyInterstitial").size(), 1u);
    EXPECT_FALSE(ctrl->interstitial());
    EXPECT_EQ(ads->callsOf("loadInterstitial").size(), 2u);

    // Cyril at 6000 is past the next step but 1500 from the limit: nothing, and R stays.
    tristo50();
    EXPECT_EQ(ads->callsOf("showInterstitial").size(), 1u);
    EXPECT_EQ(ctrl->R(), 2);
    EXPECT_EQ(engine::time().timeScale, 1);

    // A failed load: the next step raises the curtain all the same, with no interstitial.
    ASSERT_TRUE(ads->completeInterstitialLoad(false));
    runner().frames(1);
    EXPECT_FALSE(ctrl->interstitial());
    st.hraci.getHrac(0).body = 5650; // Ada's next bank makes 6000, 1500 + 1 ... from a limit raised by one
    st.bodovaHranica = 7501;
    tristo50();
    EXPECT_EQ(ads->callsOf("showInterstitial").size(), 1u);
    EXPECT_EQ(ctrl->R(), 3);
    EXPECT_EQ(engine::time().timeScale, 0);
}

// The banner shows on the first, third, … turn: each turn change toggles it, except the one that ends the
// game; a new game on the table keeps its rhythm but starts the cadence again.
TEST_F(Sluzby, TheBannerOnAlternateTurnsAndTheFinalTurnChange) {
    auto hraci = osoby({"Ada", "Bob"});
    hraci[1].body = 9900;
    stavHry& st = pripravStav(hraci);
    otvorStol();
    const int banner = ctrl->bannerView().id;
    ASSERT_NE(banner, 0);
    auto poradie = [&] {
        std::string s;
        for (const auto& c : ads->calls) {
            if (c.op == "showBanner" || c.op == "hideBanner") {
                s += c.op == "showBanner" ? "S" : "H";
            }
        }
        return s;
    };
    prazdnyTah(); // Ada: shown at the throw, hidden at the turn change
    EXPECT_EQ(poradie(), "SH");
    EXPECT_FALSE(ctrl->zobrazenyBanner());
    hod({1, 1, 1, 0, 4, 3}); // Bob ends the game: not shown at the throw, no toggle at the final change
    vyber({0, 1, 2, 3, 4});
    pass();
    ASSERT_TRUE(st.koniecHry);
    EXPECT_EQ(poradie(), "SH");
    EXPECT_FALSE(ctrl->zobrazenyBanner());

    TextSkriptPristup::R(*ctrl) = 4;
    klikni("PanelVyhodnotenie"); // closing the results raises the curtain
    ctrl->closeVyhodnotenie();
    ctrl->novaHra();
    EXPECT_EQ(ctrl->R(), 1);
    EXPECT_FALSE(ctrl->zobrazenyBanner()) << "the rhythm goes on";
}

// Answers that come after the table is gone are dropped; leaving destroys the banner and the interstitial.
TEST_F(Sluzby, AnswersAfterTheTableWasLeftAreDropped) {
    auto hraci = osoby({"Ada", "Bob"});
    hraci[1].body = 9900;
    stavHry& st = pripravStav(hraci);
    st.hraci.aktualHrac = 1;
    otvorStol();
    ASSERT_TRUE(ads->completeInterstitialLoad(true));
    runner().frames(1);
    hod({1, 1, 1, 0, 4, 3});
    vyber({0, 1, 2, 3, 4});
    pass();
    ASSERT_TRUE(st.koniecHry);
    ctrl->closeVyhodnotenie(); // the interstitial and the curtain
    EXPECT_EQ(ads->callsOf("showInterstitial").size(), 1u);
    klikni("tlPauza"); // lifted: a fresh load, still waiting
    ASSERT_EQ(ads->pendingInterstitialLoads(), 1u);
    runner().pressKey(engine::Key::Escape);
    runner().frames(2);
    ASSERT_EQ(runner().app().scene()->name(), "hlMenu");
    EXPECT_EQ(ads->liveBanners(), 0);
    EXPECT_EQ(ads->liveInterstitials(), 0);

    // The load completes now: its callback is bound to the controller that is gone.
    ASSERT_TRUE(ads->completeInterstitialLoad(true));
    ASSERT_TRUE(ads->completeInit());
    gs->completeReports(true);
    runner().frames(2);
    EXPECT_EQ(ads->liveInterstitials(), 0) << "delivered to nobody, and destroyed";
}

} // namespace

} // namespace game_services_test
