// The desktop build's game services and advertising, headless: the local profile kept across runs in its
// file (progress, steps, best scores), a damaged or unreachable file, reports refused while nobody is signed
// in, the screens drawn by the game, and the house ads with their logged requests.

#include "engine/ads/local_ads.h"
#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/input/input.h"
#include "engine/services/local_game_services.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::services::LocalGameServices;

// The number after the title is the count of steps. With 10, progress is made by increments and 4
// steps are 40 percent; with 0, the achievement takes a percentage and refuses increments.
engine::services::Catalogue katalog() {
    return {{{"a.six", "Six of a kind", 0}, {"a.wins", "Ten wins", 10}, {"a.hour", "An hour", 0}},
            {{"l.score", "Total score"}}};
}

// Returns the whole file as text; a file that cannot be opened gives an empty string.
std::string citaj(const fs::path& p) {
    std::ifstream f(p);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Looks for an exact match of kind and text in the last recorded GUI pass. It knows nothing newer
// than that pass, so a frame has to run between a change and the check.
bool nakreslene(engine::gui::DrawnItem::Kind kind, const std::string& text) {
    const auto& p = engine::gui::lastPass();
    return std::any_of(p.begin(), p.end(), [&](const auto& d) { return d.kind == kind && d.text == text; });
}

// Gives a test its own directory, profile file and runner. The services object answers through
// callbacks that arrive while the runner advances a frame, so the helpers make a call, check that
// no answer has come yet, run one frame and then read the answer.
class Lokalne : public ::testing::Test {
protected:
    void SetUp() override {
        priecinok =
            fs::temp_directory_path() / ("tambrel-local-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier run could carry the same name
        // and bring an old profile into the test.
        fs::remove_all(priecinok);
        fs::create_directories(priecinok);
        subor = priecinok / "game_services.json";
        beh = std::make_unique<engine::Runner>(1.0f / 50, engine::Vec2{1280, 720});
    }
    void TearDown() override {
        // The services and ads objects are locals of the test body and already gone here, so the
        // runner outlives them.
        beh.reset();
        // With an error code the removal does not throw, so a failed cleanup does not fail the
        // test.
        std::error_code ec;
        fs::remove_all(priecinok, ec);
    }
    // A run of the game: the profile is read from the file and the user signs in.
    std::unique_ptr<LocalGameServices> spusti(bool prihlas = true) {
        // The file path is the same on each call, so calling this twice in one test plays two runs
        // of the game over one profile.
        auto g = std::make_unique<LocalGameServices>(katalog(), subor, "Ada Lovelace");
        if (prihlas) {
            bool ok = false;
            // The callback writes to a local by reference; the frame below delivers the answer
            // while that local still exists.
            g->authenticate([&](bool u) { ok = u; });
            EXPECT_FALSE(ok) << "the answer comes later";
            beh->frames(1);
            EXPECT_TRUE(ok);
        }
        return g;
    }
    // A report's answer, after the frame that delivers it.
    template <class F> bool odpoved(F report) {
        // The optional tells an answer of false from no answer yet, which is what the check before
        // the frame needs.
        std::optional<bool> ok;
        report([&](bool u) { ok = u; });
        EXPECT_FALSE(ok.has_value());
        beh->frames(1);
        // No answer within one frame counts as false, the same as a refusal.
        return ok.value_or(false);
    }

    fs::path priecinok, subor;
    std::unique_ptr<engine::Runner> beh;
};

TEST_F(Lokalne, AnAchievementUnlockedInOneRunIsUnlockedInTheNext) {
    {
        // The block ends the first run: its services object is destroyed before the second one
        // reads the file.
        auto g = spusti();
        EXPECT_EQ(g->displayName(), "Ada Lovelace");
        EXPECT_TRUE(odpoved([&](auto d) { g->reportProgress("a.six", 100.0, d); }));
        EXPECT_TRUE(odpoved([&](auto d) { g->incrementAchievement("a.wins", 4, d); }));
        EXPECT_TRUE(odpoved([&](auto d) { g->reportScore(12000, "l.score", d); }));
        // The answer is true even though the lower score changes nothing; the second run still
        // finds 12000.
        EXPECT_TRUE(odpoved([&](auto d) { g->reportScore(9000, "l.score", d); }))
            << "a lower score is kept out";
        EXPECT_TRUE(odpoved([&](auto d) { g->reportProgress("a.hour", 40.0, d); }));
    }
    // The profile may be read and written by its owner alone. The mask leaves out special bits, so
    // only the ordinary permissions are compared.
    EXPECT_EQ((fs::status(subor).permissions() & fs::perms::all),
              fs::perms::owner_read | fs::perms::owner_write);
    for (const auto& e : fs::directory_iterator(priecinok)) {
        EXPECT_EQ(e.path().filename(), "game_services.json") << "no temporary file is left";
    }

    auto g = spusti();
    EXPECT_EQ(g->achievement("a.six"), (LocalGameServices::Progress{0, 100.0, true}));
    EXPECT_EQ(g->achievement("a.wins"), (LocalGameServices::Progress{4, 40.0, false}));
    // Without steps the count stays 0 and only the percentage is kept, here 40 and still locked.
    EXPECT_EQ(g->achievement("a.hour"), (LocalGameServices::Progress{0, 40.0, false}));
    EXPECT_EQ(g->score("l.score"), 12000);
    // Steps past the total unlock it and stop there.
    EXPECT_TRUE(odpoved([&](auto d) { g->incrementAchievement("a.wins", 20, d); }));
    // 4 steps from the first run plus 20 would be 24; the count is held at the total of 10, which
    // makes 100 percent and unlocks it.
    EXPECT_EQ(g->achievement("a.wins"), (LocalGameServices::Progress{10, 100.0, true}));

    std::optional<engine::services::ScoreResult> r;
    // The result is copied out of the callback, because the reference it gets need not outlive the
    // call.
    g->loadScores("l.score", {}, [&](const engine::services::ScoreResult& x) { r = x; });
    beh->frames(1);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    EXPECT_EQ(r->playerScore, 12000);
}

TEST_F(Lokalne, NobodySignedInUnknownIdsAndNoScoreYet) {
    auto g = spusti(false);
    EXPECT_FALSE(g->isAuthenticated());
    EXPECT_EQ(g->displayName(), "");
    // Refused before sign-in although the id is known, and the file check below shows that the
    // refusal wrote nothing.
    EXPECT_FALSE(odpoved([&](auto d) { g->reportProgress("a.six", 100.0, d); }));
    EXPECT_FALSE(fs::exists(subor)) << "nothing to keep";
    // An empty callback is allowed; sign-in still completes during the next frame.
    g->authenticate({});
    beh->frames(1);
    // Captured only from here, so the two errors counted below belong to the unknown id and to the
    // increment of an achievement without steps.
    engine::LogCapture log;
    EXPECT_FALSE(odpoved([&](auto d) { g->reportProgress("a.none", 100.0, d); }));
    EXPECT_FALSE(odpoved([&](auto d) { g->incrementAchievement("a.six", 1, d); })) << "not incremental";
    EXPECT_EQ(log.errorCount(), 2);
    std::optional<engine::services::ScoreResult> r;
    g->loadScores("l.score", {}, [&](const engine::services::ScoreResult& x) { r = x; });
    beh->frames(1);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->ok);
    // Having no score is not a failure: the load succeeds and the score is left empty.
    EXPECT_FALSE(r->playerScore) << "no score yet";
    EXPECT_FALSE(LocalGameServices::localUserName().empty());
}

// A damaged file is set aside and the profile starts empty; a link at the file's name is never followed or
// written through.
TEST_F(Lokalne, ADamagedFileIsSetAsideAndALinkIsNotFollowed) {
    // Three kinds of damage: text that does not parse, valid JSON that is not an object, and an
    // object with text where the step count should be a number.
    for (const char* obsah : {"{not json", "[1, 2]", R"({"achievements": {"a.six": {"steps": "many"}}})"}) {
        SCOPED_TRACE(obsah);
        // Starts each case from an empty directory, so the set-aside copy checked below cannot be
        // one left by the case before.
        fs::remove_all(priecinok);
        fs::create_directories(priecinok);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the profile is read.
        std::ofstream(subor) << obsah;
        engine::LogCapture log;
        auto g = spusti();
        EXPECT_EQ(log.errorCount(), 1);
        EXPECT_EQ(citaj(priecinok / "game_services.json.bad"), obsah);
        EXPECT_FALSE(g->achievement("a.six")->unlocked);
        EXPECT_TRUE(odpoved([&](auto d) { g->reportProgress("a.six", 100.0, d); }));
        // Setting the damaged file aside frees its name, so the next report writes a good profile
        // there.
        EXPECT_TRUE(nlohmann::json::parse(citaj(subor))["achievements"]["a.six"]["unlocked"].get<bool>());
    }

    fs::remove_all(priecinok);
    fs::create_directories(priecinok);
    const fs::path ciel = priecinok / "elsewhere.txt";
    std::ofstream(ciel) << "keep me";
    fs::create_symlink(ciel, subor);
    engine::LogCapture log;
    auto g = spusti();
    EXPECT_EQ(log.errorCount(), 1);
    // The report is answered with true although neither the link nor its target changes.
    EXPECT_TRUE(odpoved([&](auto d) { g->reportProgress("a.six", 100.0, d); }));
    EXPECT_TRUE(fs::is_symlink(subor)) << "not written over";
    EXPECT_EQ(citaj(ciel), "keep me");
}

// Entries of another build (an achievement id this one does not know, a leaderboard, a member) go through a
// rewrite as they were.
TEST_F(Lokalne, WhatThisBuildDoesNotKnowIsKeptThroughARewrite) {
    // Unknown data sits at several depths: a member at the top, an achievement and a leaderboard
    // missing from the catalogue, and an extra member inside a known achievement.
    std::ofstream(subor) << R"({"player": "Ada", "future": {"x": [1, 2]},
        "achievements": {"a.other": {"steps": 3, "percent": 30.0, "unlocked": false},
                         "a.six": {"steps": 0, "percent": 10.0, "unlocked": false, "note": "kept"}},
        "leaderboards": {"l.other": 77}})";
    engine::LogCapture log;
    auto g = spusti();
    // Raising a known achievement from 10 to 100 percent forces the file to be written again,
    // which is when unknown data could get lost.
    EXPECT_TRUE(odpoved([&](auto d) { g->reportProgress("a.six", 100.0, d); }));
    EXPECT_EQ(log.errorCount(), 0);
    const auto j = nlohmann::json::parse(citaj(subor));
    // Compares parsed values, so spacing and member order in the rewritten file do not matter.
    EXPECT_EQ(j["future"], nlohmann::json::parse(R"({"x": [1, 2]})"));
    EXPECT_EQ(j["achievements"]["a.other"]["steps"], 3);
    EXPECT_EQ(j["achievements"]["a.six"]["note"], "kept");
    EXPECT_TRUE(j["achievements"]["a.six"]["unlocked"].get<bool>());
    EXPECT_EQ(j["leaderboards"]["l.other"], 77);
}

// The achievements and leaderboards screens are windows of the game, closed by their button.
TEST_F(Lokalne, TheScreensAreDrawnByTheGame) {
    auto g = spusti();
    EXPECT_TRUE(odpoved([&](auto d) { g->incrementAchievement("a.wins", 3, d); }));
    g->showAchievementsUI();
    beh->frames(1);
    EXPECT_TRUE(nakreslene(engine::gui::DrawnItem::Kind::Window, "Achievements"));
    EXPECT_TRUE(nakreslene(engine::gui::DrawnItem::Kind::Label, "3 / 10"));
    EXPECT_TRUE(nakreslene(engine::gui::DrawnItem::Kind::Label, "- Six of a kind"));
    ASSERT_TRUE(beh->tap("Close"));
    // The screen counts as closed as soon as the tap returns; the extra frame below is for the
    // recorded pass, which could still hold the window.
    EXPECT_EQ(g->screenShown(), 0);
    beh->frames(1);
    EXPECT_FALSE(nakreslene(engine::gui::DrawnItem::Kind::Window, "Achievements"));

    EXPECT_TRUE(odpoved([&](auto d) { g->reportScore(4321, "l.score", d); }));
    g->showLeaderboardUI();
    beh->frames(1);
    EXPECT_TRUE(nakreslene(engine::gui::DrawnItem::Kind::Window, "Leaderboards"));
    EXPECT_TRUE(nakreslene(engine::gui::DrawnItem::Kind::Label, "4321"));
    ASSERT_TRUE(beh->tap("Close"));
    EXPECT_EQ(g->screenShown(), 0);
}

// House ads: a banner across the top once loaded, an interstitial over the whole screen until its close
// button; every request in the log with its keyword and extra.
TEST_F(Lokalne, HouseAdsShowAndLogTheirRequests) {
    // The ads are separate from the game services and need no sign-in, so this test never starts a
    // profile.
    engine::ads::LocalAds ads("https://example.org/store");
    engine::LogCapture log;
    const engine::ads::AdRequest r =
        engine::ads::AdRequest{}.addKeyword("Tambrel game").addExtra("color_bg", "9B30FF");
    const engine::ads::AdSize size = ads.adaptiveBannerSize();
    EXPECT_EQ(size.width, 1280);
    EXPECT_EQ(size.height, 80);
    const int banner = ads.createBanner("unit-b", size, engine::ads::AdPosition::Top);
    ads.loadBanner(banner, r);
    EXPECT_FALSE(ads.bannerOnScreen()) << "once loaded";
    // Handles are positive, so the -1 makes the check below fail if the callback never runs.
    int dodana = -1;
    ads.loadInterstitial("unit-i", r, [&](int h, const std::string& e) {
        dodana = h;
        EXPECT_EQ(e, "");
    });
    beh->frames(2);
    EXPECT_TRUE(ads.bannerOnScreen());
    EXPECT_TRUE(
        nakreslene(engine::gui::DrawnItem::Kind::Label, "Tambrel ad-free edition - play without ads"));
    ASSERT_GT(dodana, 0);
    // Both loads pass the same request, so the same text must turn up in two log lines, one for
    // the banner and one for the interstitial.
    int riadky = 0;
    for (const auto& l : log.lines()) {
        riadky += l.text.find("keywords [\"Tambrel game\"] extras {color_bg=9B30FF}") != std::string::npos;
    }
    EXPECT_EQ(riadky, 2) << "the banner's and the interstitial's request";

    ads.hideBanner(banner);
    // Hiding takes effect at once, with no frame in between.
    EXPECT_FALSE(ads.bannerOnScreen());
    ASSERT_TRUE(ads.canShowInterstitial(dodana));
    ads.showInterstitial(dodana);
    // Showing uses up the loaded ad while its handle remains, which is why it is still destroyed
    // at the end.
    EXPECT_FALSE(ads.canShowInterstitial(dodana)) << "shown once";
    beh->frames(1);
    EXPECT_TRUE(nakreslene(engine::gui::DrawnItem::Kind::Window, "Advertisement"));
    EXPECT_TRUE(engine::gui::modalActive()) << "it covers the screen and takes the taps";
    ASSERT_TRUE(beh->tap("Close X"));
    EXPECT_EQ(ads.interstitialOnScreen(), 0);
    ads.destroyInterstitial(dodana);
    ads.destroyBanner(banner);
    // One more frame replaces the recorded pass that was searched for the window.
    beh->frames(1);
    EXPECT_FALSE(nakreslene(engine::gui::DrawnItem::Kind::Window, "Advertisement"));
}

// The back key closes the topmost of the game's own screens, one a press, and the scene does not see the
// press that closed one.
TEST_F(Lokalne, TheBackKeyClosesTheTopmostScreen) {
    auto g = spusti();
    engine::ads::LocalAds ads("https://example.org/store");
    int dodana = -1;
    ads.loadInterstitial("unit-i", engine::ads::AdRequest{}, [&](int h, const std::string&) { dodana = h; });
    beh->frames(2);
    ASSERT_GT(dodana, 0);
    g->showAchievementsUI();
    // Shown after the achievements screen, so it lies on top and must be the first to close.
    ads.showInterstitial(dodana);
    beh->frames(1);
    // One press of the back key; whether the scene saw it held.
    auto spat = [&] {
        // The key is read after the frame that handles the press and before the release, while it
        // is still down, so false means that a screen took it. The release gets its own frame so
        // that the next call is a fresh press.
        beh->app().input().push(engine::InputEvent::keyDown(engine::Key::Escape));
        beh->frames(1);
        const bool videne = beh->app().input().key(engine::Key::Escape);
        beh->app().input().push(engine::InputEvent::keyUp(engine::Key::Escape));
        beh->frames(1);
        return videne;
    };
    EXPECT_FALSE(spat());
    EXPECT_EQ(ads.interstitialOnScreen(), 0) << "the interstitial, added last, is on top";
    EXPECT_EQ(g->screenShown(), 1);
    // The second press reaches the achievements screen, which the first one left open under the
    // interstitial.
    EXPECT_FALSE(spat());
    EXPECT_EQ(g->screenShown(), 0);
    g->showLeaderboardUI();
    beh->frames(1);
    EXPECT_FALSE(spat());
    EXPECT_EQ(g->screenShown(), 0);
    // The same press that was hidden three times is now seen, so closing the screens leaves
    // nothing behind that swallows the key.
    EXPECT_TRUE(spat()) << "with nothing left to close the key is the scene's again";
}

} // namespace
