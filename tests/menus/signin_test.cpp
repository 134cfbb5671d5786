// The main menu's sign-in to the game services with the recording fake, whose answers come when the test
// completes them: the four looks, signing in and out in one run, the automatic sign-in, a failed one, no
// network, the two leaderboard loads, the platform's screens, the add-me button of the set-up, and an answer
// that comes after the menu is gone.

#include "config/build_config.h"
#include "engine/app/runner.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/gui/gui.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/scripted_world.h"
#include "engine/platform/services.h"
#include "engine/services/recording_game_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "menus/prihlasenie.h"
#include "menus/scena_hry.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using engine::services::RecordingGameServices;

constexpr engine::Color zelena{0, 1, 0, 1};
constexpr engine::Color seda{0.5f, 0.5f, 0.5f, 1};

class Prihlasenie : public ::testing::Test {
protected:
    void SetUp() override {
        priecinok =
            fs::temp_directory_path() / ("tambrel-signin-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(priecinok);
        fs::create_directories(priecinok);
        nastavenia::priecinokDat() = priecinok;
        auto g = std::make_unique<RecordingGameServices>();
        gs = g.get();
        engine::services::install(std::move(g));
        engine::platform::setReachabilityOverride(engine::platform::Reachability::ViaLocalNetwork);
    }
    void TearDown() override {
        beh.reset();
        engine::services::install(nullptr);
        engine::platform::setReachabilityOverride(std::nullopt);
        std::error_code ec;
        fs::remove_all(priecinok, ec);
    }
    // The main menu opens (a first run, or with the state already in memory).
    void spusti() {
        beh = std::make_unique<engine::Runner>(1.0f / 50, engine::Vec2{1280, 720});
        engine::PhysicsSystem::install(beh->app(), std::make_unique<engine::ScriptedWorld>());
        ASSERT_TRUE(beh->loadScene("hlMenu"));
        beh->frames(1);
    }
    // The game-services panel slides open, so that its buttons can be pressed.
    void otvorPanel() {
        klikni("tlUcho");
        (void)beh->waitSeconds(0.4f);
    }
    void klikni(const std::string& objekt) { ASSERT_TRUE(beh->tap(objekt)) << objekt; }
    std::string text(const std::string& objekt) {
        auto t = beh->labelText(objekt);
        return t ? *t : "<missing " + objekt + ">";
    }
    bool interaktivne(const std::string& objekt) {
        engine::GameObject* o = beh->find(objekt);
        auto* b = o ? o->getComponent<engine::Selectable>() : nullptr;
        return b && b->interactable;
    }
    engine::Color farba(const std::string& objekt) {
        return beh->find(objekt)->getComponent<engine::Selectable>()->imageColor();
    }
    bool aktivny(const std::string& objekt) { return beh->find(objekt) != nullptr; }
    ScenaHry* menu() {
        engine::GameObject* o = beh->find("ovladanie");
        return o ? o->getComponent<ScenaHry>() : nullptr;
    }
    bool oknoChyby() {
        const auto& p = engine::gui::lastPass();
        return std::any_of(p.begin(), p.end(), [](const auto& d) {
            return d.kind == engine::gui::DrawnItem::Kind::Window && d.text == "! ! !";
        });
    }
    // The look of the sign-in controls as one line: name | caption | buttons | ear | bubble.
    std::string vzhlad() {
        const engine::Color ucho = farba("tlUcho");
        return text("txtgpMenoHraca") + " | " + text("txtLogin") + " | " +
               (interaktivne("tlTablo") && interaktivne("tlUspechy")     ? "on"
                : !interaktivne("tlTablo") && !interaktivne("tlUspechy") ? "off"
                                                                         : "mixed") +
               " | " +
               (ucho == zelena ? "green"
                : ucho == seda ? "grey"
                               : "other") +
               " | " + (aktivny("PanelBublina") ? "bubble" : "-");
    }

    BehHry behHry; // every test is a run of its own
    fs::path priecinok;
    std::unique_ptr<engine::Runner> beh;
    RecordingGameServices* gs = nullptr;
};

// Signed out at the start; a sign-in that succeeds loads both totals; signing out keeps the platform's
// sign-in, so the button signs out again and a later menu start shows the signed-in look with "Logoff".
TEST_F(Prihlasenie, SignInAndOutInOneRun) {
    spusti();
    EXPECT_EQ(vzhlad(), "Offline | Login | off | grey | bubble");
    EXPECT_TRUE(gs->callsOf("authenticate").empty()) << "no automatic sign-in without nalogovany";

    otvorPanel();
    klikni("tlLogin");
    ASSERT_EQ(gs->pendingSignIns(), 1u);
    EXPECT_EQ(gs->callsOf("activate").size(), 1u);
    EXPECT_EQ(vzhlad(), "Offline | Login | off | grey | bubble") << "nothing changes before the answer";

    ASSERT_TRUE(gs->completeSignIn(true));
    beh->frames(1);
    EXPECT_EQ(vzhlad(), "Ada Lovelace | Logout | on | green | -");
    EXPECT_TRUE(nastavenia::varStavHry()->nalogovany);
    auto loads = gs->callsOf("load");
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_EQ(loads[0].id, GPGSIds::leaderboard_score);
    EXPECT_EQ(loads[1].id, GPGSIds::leaderboard_victories);
    for (const auto& l : loads) {
        EXPECT_EQ(l.query, (engine::services::ScoreQuery{engine::services::ScoreStart::PlayerCentered, 1,
                                                         engine::services::ScoreCollection::Public,
                                                         engine::services::ScoreTimeSpan::AllTime}));
    }
    // The victories come back first, with a value past 32 bits; the score brings no row of the player.
    ASSERT_TRUE(gs->completeScoreLoad(GPGSIds::leaderboard_victories, true, (std::int64_t{1} << 32) + 7));
    ASSERT_TRUE(gs->completeScoreLoad(GPGSIds::leaderboard_score, true, std::nullopt));
    beh->frames(1);
    EXPECT_EQ(prihlasenie::totalVictories(), 7);
    EXPECT_EQ(prihlasenie::totalScore(), 0) << "no score leaves the total";

    klikni("tlUspechy");
    klikni("tlTablo");
    EXPECT_EQ(gs->callsOf("achievementsUI").size(), 1u);
    EXPECT_EQ(gs->callsOf("leaderboardUI").size(), 1u);

    klikni("tlLogin");
    const std::string restart = menu()->LMan.getString("Restart");
    EXPECT_EQ(vzhlad(), restart + " | Login | off | grey | bubble");
    EXPECT_FALSE(nastavenia::varStavHry()->nalogovany);
    EXPECT_TRUE(gs->isAuthenticated()) << "the platform keeps its sign-in";
    klikni("tlLogin");
    EXPECT_EQ(vzhlad(), restart + " | Login | off | grey | bubble");
    EXPECT_EQ(gs->callsOf("authenticate").size(), 1u) << "a new sign-in needs a new run";

    ASSERT_TRUE(beh->loadScene("hlMenu"));
    beh->frames(1);
    EXPECT_EQ(vzhlad(), "Ada Lovelace | Logoff | on | green | -");
}

// nalogovany signs in at the menu's start; with no network the error window opens instead and OK closes it.
TEST_F(Prihlasenie, AutomaticSignInWithAndWithoutNetwork) {
    nastavenia::varStavHry() = std::make_unique<stavHry>();
    nastavenia::varStavHry()->nalogovany = true;
    engine::platform::setReachabilityOverride(engine::platform::Reachability::NotReachable);
    spusti();
    beh->frames(1);
    EXPECT_TRUE(gs->callsOf("authenticate").empty());
    EXPECT_TRUE(menu()->zobrazOknoNedaSaPripojit);
    ASSERT_TRUE(oknoChyby());
    EXPECT_EQ(vzhlad(), "Offline | Login | off | grey | bubble");
    // The window's measures at 1280×720 with the menu's canvas scale.
    const float s = menu()->canvas->scaleFactor();
    const auto& pass = engine::gui::lastPass();
    auto okno = std::find_if(pass.begin(), pass.end(), [](const auto& d) { return d.text == "! ! !"; });
    EXPECT_FLOAT_EQ(okno->rect.x, 200 * s);
    EXPECT_FLOAT_EQ(okno->rect.height, 720 - 660 * s);
    auto sprava = std::find_if(pass.begin(), pass.end(), [&](const auto& d) {
        return d.kind == engine::gui::DrawnItem::Kind::Label &&
               d.text == menu()->LMan.getString("noConnection");
    });
    ASSERT_NE(sprava, pass.end());
    EXPECT_EQ(sprava->fontSize, 50) << "7 % of 720, rounded down";
    EXPECT_EQ(sprava->tint, zelena);
    klikni("OK");
    beh->frames(1);
    EXPECT_FALSE(oknoChyby());

    engine::platform::setReachabilityOverride(engine::platform::Reachability::ViaCarrierNetwork);
    ASSERT_TRUE(beh->loadScene("hlMenu"));
    beh->frames(1);
    ASSERT_EQ(gs->pendingSignIns(), 1u) << "the carrier's network counts";
    gs->completeSignIn(true);
    beh->frames(1);
    EXPECT_EQ(vzhlad(), "Ada Lovelace | Logout | on | green | -");
}

// A failed sign-in logs its line and opens the error window; nalogovany keeps its value.
TEST_F(Prihlasenie, AFailedSignIn) {
    spusti();
    otvorPanel();
    klikni("tlLogin");
    engine::LogCapture log;
    gs->completeSignIn(false);
    beh->frames(2);
    EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                            [](const auto& l) { return l.text == "Prihlásenie z nejakeho dôvodu zlyhalo"; }));
    EXPECT_TRUE(oknoChyby());
    EXPECT_FALSE(nastavenia::varStavHry()->nalogovany);
    EXPECT_EQ(vzhlad(), "Offline | Login | off | grey | bubble");
    EXPECT_TRUE(gs->callsOf("load").empty());
}

// The answer comes after the menu was left for the settings: it is dropped, nothing of the menu is touched.
TEST_F(Prihlasenie, AnAnswerAfterTheMenuWasLeftIsDropped) {
    spusti();
    otvorPanel();
    klikni("tlLogin");
    klikni("tlNastav");
    beh->frames(1);
    ASSERT_EQ(beh->app().scene()->name(), "nastavenia");
    gs->completeSignIn(true);
    beh->frames(2);
    EXPECT_FALSE(nastavenia::varStavHry()->nalogovany) << "the callback of the gone menu did not run";
    EXPECT_TRUE(gs->callsOf("load").empty());
}

// The set-up with the user signed in: "Add me" adds the first word of the display name with the "ja"
// suffix and is then unavailable; without a network the same entry shows the person's suffix.
TEST_F(Prihlasenie, TheSetUpAddsTheSignedInUser) {
    gs->authenticated = true;
    spusti();
    klikni("tlNovaHra");
    ASSERT_EQ(beh->app().scene()->name(), "novaHra");
    EXPECT_EQ(text("tlPridajMa"), "Add me");
    ASSERT_TRUE(interaktivne("tlPridajMa"));
    klikni("tlPridajMa");
    EXPECT_EQ(text("txtZoznamHracov"), "1. Ada (me)\r\n");
    EXPECT_EQ(nastavenia::varStavHry()->hraci.mojIndex, 0);
    EXPECT_FALSE(interaktivne("tlPridajMa"));

    ASSERT_TRUE(beh->loadScene("novaHra"));
    beh->frames(1);
    EXPECT_EQ(text("txtZoznamHracov"), "1. Ada (me)\r\n");
    engine::platform::setReachabilityOverride(engine::platform::Reachability::NotReachable);
    ASSERT_TRUE(beh->loadScene("novaHra"));
    beh->frames(1);
    EXPECT_EQ(text("txtZoznamHracov"), "1. Ada (human)\r\n");
    EXPECT_EQ(text("tlPridajMa"), "Offline");

    // A display name that begins with a blank adds nothing.
    engine::platform::setReachabilityOverride(engine::platform::Reachability::ViaLocalNetwork);
    gs->name = " Ada";
    klikni("tlVymaz");
    ASSERT_TRUE(beh->loadScene("novaHra"));
    beh->frames(1);
    klikni("tlPridajMa");
    EXPECT_EQ(nastavenia::varStavHry()->hraci.pocHracov, 0);
}

} // namespace
