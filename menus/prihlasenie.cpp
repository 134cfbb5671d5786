// The main menu's game-services controls: signing in and out, the looks of the sign-in state, the two
// leaderboard loads that give the table the player's running totals, the platform's screens and the
// connection error window. The platform's answers come later; each is bound to this menu and dropped when
// the menu is gone by then.

#include "menus/prihlasenie.h"

#include "config/build_config.h"
#include "engine/app/app.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "engine/gui/gui.h"
#include "engine/platform/services.h"
#include "engine/services/game_services.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/widgets.h"
#include "menus/nastavenia.h"
#include "menus/objekty.h"
#include "menus/scena_hry.h"

#include <algorithm>

namespace {

constexpr const char* scena = "hlMenu";
constexpr engine::Color zelena{0, 1, 0, 1};
constexpr engine::Color seda{0.5f, 0.5f, 0.5f, 1};
constexpr engine::Color zlta{1, 0.92156863f, 0.015686275f, 1};

engine::services::GameServices& sluzby() {
    return engine::services::client();
}

void nastavInteraktivne(const char* meno, bool ano) {
    if (engine::GameObject* o = menu::najdi(scena, meno)) {
        if (auto* b = o->getComponent<engine::Selectable>()) {
            b->interactable = ano;
        }
    }
}

void farbaUcha(engine::Color farba) {
    if (engine::GameObject* o = menu::najdi(scena, "tlUcho")) {
        if (auto* b = o->getComponent<engine::Selectable>()) {
            b->setImageColor(farba);
        }
    }
}

// The player's own row of one leaderboard, all time, from the public collection.
engine::services::ScoreQuery vlastnyRiadok() {
    return {engine::services::ScoreStart::PlayerCentered, 1, engine::services::ScoreCollection::Public,
            engine::services::ScoreTimeSpan::AllTime};
}

} // namespace

bool ScenaHry::IsInternetConnection() {
    return engine::platform::networkReachable();
}

void ScenaHry::zobrazPrihlasenie() {
    if (IsInternetConnection() && sluzby().isAuthenticated()) {
        prihlasenyVzhlad("Logoff");
        return;
    }
    odhlasenyVzhlad("Offline");
    if (nastavenia::varStavHry() && nastavenia::varStavHry()->nalogovany) {
        gpLogin();
    }
}

void ScenaHry::prihlasenyVzhlad(const std::string& popis) {
    menu::nastavText(scena, "txtgpMenoHraca", sluzby().displayName());
    nastavInteraktivne("tlTablo", true);
    nastavInteraktivne("tlUspechy", true);
    menu::nastavText(scena, "txtLogin", popis);
    farbaUcha(zelena);
    if (panelBublina) {
        panelBublina->setActive(false);
    }
}

void ScenaHry::odhlasenyVzhlad(const std::string& meno) {
    menu::nastavText(scena, "txtgpMenoHraca", meno);
    nastavInteraktivne("tlTablo", false);
    nastavInteraktivne("tlUspechy", false);
    menu::nastavText(scena, "txtLogin", "Login");
    farbaUcha(seda);
    if (panelBublina) {
        panelBublina->setActive(true);
    }
}

void ScenaHry::gpLogin() {
    if (sluzby().isAuthenticated()) {
        // Signed out as far as the game is concerned; the platform keeps the user for the rest of the run.
        if (nastavenia::varStavHry()) {
            nastavenia::varStavHry()->nalogovany = false;
        }
        odhlasenyVzhlad(LMan.getString("Restart"));
        return;
    }
    sluzby().activate();
    if (IsInternetConnection()) {
        sluzby().authenticate(
            engine::whileAlive<bool>(lifetime(), [this](bool uspech) { prihlasenieSkoncene(uspech); }));
    } else {
        zobrazOknoNedaSaPripojit = true;
    }
}

void ScenaHry::prihlasenieSkoncene(bool uspech) {
    if (!uspech) {
        // nalogovany keeps its value: a start of the menu with it set tries again.
        engine::logInfo("Prihlásenie z nejakeho dôvodu zlyhalo");
        zobrazOknoNedaSaPripojit = true;
        return;
    }
    engine::logInfo("game services: the sign-in succeeded");
    if (nastavenia::varStavHry()) {
        nastavenia::varStavHry()->nalogovany = true;
    }
    // Either load may come back first; a result without the player's score leaves the total as it is.
    sluzby().loadScores(GPGSIds::leaderboard_score, vlastnyRiadok(),
                        engine::whileAlive<const engine::services::ScoreResult&>(
                            lifetime(), [](const engine::services::ScoreResult& r) {
                                if (r.ok && r.playerScore) {
                                    prihlasenie::totalScore() = *r.playerScore;
                                }
                            }));
    sluzby().loadScores(GPGSIds::leaderboard_victories, vlastnyRiadok(),
                        engine::whileAlive<const engine::services::ScoreResult&>(
                            lifetime(), [](const engine::services::ScoreResult& r) {
                                if (r.ok && r.playerScore) {
                                    // Truncated to 32 bits, as the platform's value is kept in an int.
                                    prihlasenie::totalVictories() =
                                        static_cast<std::int32_t>(static_cast<std::uint32_t>(*r.playerScore));
                                }
                            }));
    prihlasenyVzhlad("Logout");
}

void ScenaHry::gpVysledky() {
    sluzby().showLeaderboardUI();
}

void ScenaHry::gpUspechy() {
    sluzby().showAchievementsUI();
}

void ScenaHry::onGui() {
    if (!zobrazOknoNedaSaPripojit) {
        return;
    }
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    const engine::Vec2 obrazovka = engine::screenSize();
    engine::gui::modalWindow(
        0, {200 * s, 300 * s, obrazovka.x - 400 * s, obrazovka.y - 660 * s},
        [this](int id) { ChybaPripojenia(id); }, "! ! !");
}

void ScenaHry::ChybaPripojenia(int windowID) {
    (void)windowID;
    const float s = canvas ? canvas->scaleFactor() : 1.0f;
    const engine::Vec2 obrazovka = engine::screenSize();
    const int w = static_cast<int>(obrazovka.x);
    const int h = static_cast<int>(obrazovka.y);
    // 7 % of the shorter side, in whole pixels.
    const int pismo = std::min(w * 70 / 1000, h * 70 / 1000);
    engine::gui::Skin& skin = engine::gui::skin();
    skin.label.fontSize = pismo;
    skin.button.fontSize = pismo;
    skin.label.alignment = engine::TextAlign::UpperCenter;

    const engine::Rect sprava{0, 60 * s, obrazovka.x - 400 * s, obrazovka.y - 600 * s};
    engine::gui::setColor(zelena);
    engine::gui::label(sprava, LMan.getString("noConnection"));
    engine::gui::setColor(zlta);
    if (engine::gui::button({sprava.width / 2 - 100 * s, 250 * s, 200 * s, 127 * s}, "OK")) {
        zobrazOknoNedaSaPripojit = false;
    }
}
