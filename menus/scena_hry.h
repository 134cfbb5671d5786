#pragma once
// The main menu "hlMenu": the first screen of a run and the one the others return to. Its scene start
// makes sure the one game state exists (loading it the first time), applies the stored graphics quality,
// labels the screen and offers "continue" only for a game that can go on. The game-services panel slides
// in from the right edge by its own width on its ear.

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "menus/lang.h"

#include <string>

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

class ScenaHry : public engine::Component {
public:
    Lang LMan;
    engine::GameObject* panelAbout = nullptr;
    bool zobrazOknoNedaSaPripojit = false;
    engine::Vec3 startPolohaGPtabla{};
    engine::Vec3 endPolohaGPtabla{};
    engine::GameObject* panelGP = nullptr;
    engine::GameObject* panelBublina = nullptr;
    engine::Canvas* canvas = nullptr;
    bool panelGPIsOpen = false;

    // The glide of the game-services panel, in seconds.
    static constexpr float casPosunuGP = 0.3f;

    ScenaHry();

    void start() override;
    void onApplicationQuit() override;

    void nastavJazyk();
    void scenaNovaHra();
    void Pokracovat();
    void nastav();
    void appQuit();
    void zobrazAbout();
    void zavriAbout();
    void pravidlaHry();
    void Politika();
    void uchoPaneluGP();
    void openPanelGP();
    void closePanelGP();
    // The game-services controls (menus/prihlasenie.cpp): sign in or out, the platform's leaderboards and
    // achievements screens, and whether a network is reachable.
    void gpLogin();
    void gpVysledky();
    void gpUspechy();
    static bool IsInternetConnection();
    // The platform's answer to a sign-in.
    void prihlasenieSkoncene(bool uspech);
    // The connection error window while zobrazOknoNedaSaPripojit is set.
    void onGui() override;
    void ChybaPripojenia(int windowID);
    // The back key closes the about panel while it is open, as the platform's own screens close on it.
    void update() override;

    // Grafika (0, 1, 2) as the engine's quality level (0, 2, 6); -1 for any other value.
    static int urovenKvality(float grafika);

private:
    void sipkaUcha(bool otvoreny);
    engine::Sequence MoveObject(engine::GameObject& objekt, engine::Vec3 startPos, engine::Vec3 endPos,
                                float time);
    // Step 8 of the scene start: the sign-in state's look, and the automatic sign-in.
    void zobrazPrihlasenie();
    // The signed-in look with the sign-in button's caption; the signed-out look with the name field's text.
    void prihlasenyVzhlad(const std::string& popis);
    void odhlasenyVzhlad(const std::string& meno);
};
