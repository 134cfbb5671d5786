#pragma once
// The player set-up "novaHra": the roster as a numbered list, players added by name as persons or
// computer players, the signed-in user added as "me", the roster cleared, and the game started on the
// table. Every change goes straight into the roster of the one game state; there is no confirm step.

#include "engine/core/component.h"
#include "menus/lang.h"

#include <string>

namespace engine {
class Label;
}
class Hrac;

class defHry : public engine::Component {
public:
    engine::Label* zoznamHracov = nullptr;
    Lang LMan;

    defHry();

    void start() override;
    void update() override;
    void onApplicationQuit() override;

    void nastavJazyk();
    void pridajHraca();
    void pridajMna();
    void vymazHracov();
    void hlScena();
    void nastavTlPridajMa();
    engine::Sequence upozornenieFade();
    // Gives the name field the keyboard back after an add (by the button or by Enter).
    engine::Sequence vratFokus();
    static bool IsInternetConnection();

    // One line of the list: "3. Eva (human)\r\n", "4. Robo (AUTOMAT)\r\n".
    std::string riadokZoznamu(int poradie, const Hrac& hrac, bool ja) const;

private:
    // The user is signed in to the game-services platform (the callers also ask for a reachable network).
    static bool prihlaseny();
};
