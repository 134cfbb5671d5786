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
    // Lays the menu out again for a new screen size or scale; the back key closes the about panel while it
    // is open, as the platform's own screens close on it.
    void update() override;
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

    // Grafika (0, 1, 2) as the engine's quality level (0, 2, 6); -1 for any other value.
    static int urovenKvality(float grafika);

private:
    // The panel's rest and open positions for the screen of now, and the panel placed at the one its state
    // gives; a glide under way ends there. Run at the scene start and whenever the screen's size or the
    // canvas scale changes, so that the menu follows a window that is resized or turned.
    void rozlozMenu();
    void sipkaUcha(bool otvoreny);
    engine::Sequence MoveObject(engine::GameObject& objekt, engine::Vec3 startPos, engine::Vec3 endPos,
                                float time);
    // Step 8 of the scene start: the sign-in state's look, and the automatic sign-in.
    void zobrazPrihlasenie();
    // The signed-in look with the sign-in button's caption; the signed-out look with the name field's text.
    void prihlasenyVzhlad(const std::string& popis);
    void odhlasenyVzhlad(const std::string& meno);

    engine::Vec2 navrhGP_{};     // the panel's anchored position in the scene: its rest position
    engine::Vec2 rozlozeneNa_{}; // the screen size of the last layout
    float rozlozenaMierka_ = 0;  // and the canvas scale
    int rozlozenie_ = 0;         // counts layouts; a glide begun under an older one stops
};
