#pragma once
// The dice check: a view over the statistics panel that answers "are the dice rigged?" from the counts of the
// player's own games (dice/counts). For this game and for all games it draws a bar per face, the share of
// the dice that showed it against the 1/6 of a fair die, the chi-square test's p-value with a plain verdict,
// and per number of dice thrown the rate of throws that scored nothing against the exact chance.
//
// The view and the button that opens it are built by the game at the table's start, as children of the
// statistics panel, so they move with it; the bars are plain rectangles sized from the figures.

#include "engine/core/component.h"

#include <array>
#include <vector>

class TextSkript;

namespace engine {
class GameObject;
class Image;
class Label;
class RectTransform;
} // namespace engine

class KontrolaKociek : public engine::Component {
public:
    // Adds the button "tlKontrola" to the panel "PanelStatistika" and the view (hidden) over the panel, its
    // texts from the table's language. Returns the view's component; nullptr when the panel is missing.
    static KontrolaKociek* pridaj(TextSkript& stol);

    // Reads the counts as they are now, fills the view and shows it.
    void otvor();
    void zavri();
    bool jeOtvorena() const;

    // The canvas height of bar f (0..5) of column s (0 this game, 1 all games); for tests.
    float vyskaStlpca(int s, int f) const;

    // Side by side in the panel as designed (its size `velkostPanela`), or on a portrait screen one half
    // above the other in the panel's portrait shape.
    void rozloz(engine::Vec2 velkostPanela, bool naVysku);

private:
    struct Stlpec {
        engine::Label* nadpis = nullptr;
        std::array<engine::Image*, 6> stlpce{};
        std::array<engine::Label*, 6> podiely{};
        engine::Label* verdikt = nullptr;
        std::array<engine::Label*, 6> nulove{}; // the measured zero-throw rate per number of dice
    };

    // An element of the view and its place as designed (canvas units from the panel's top-left corner, y
    // down) and the half it belongs to.
    struct Prvok {
        engine::RectTransform* r = nullptr;
        engine::Vec2 poloha{};
        int polovica = -1;
        bool stlpec = false; // a bar of the chart, which grows upwards from the chart's foot
    };

    TextSkript* stol_ = nullptr;
    engine::GameObject* pohlad_ = nullptr;
    engine::GameObject* otvorit_ = nullptr;
    engine::GameObject* nadpis_ = nullptr;
    engine::GameObject* zavriet_ = nullptr;
    std::array<Stlpec, 2> stlpce_{};
    std::vector<Prvok> prvky_;
    std::array<float, 2> posunPolovice_{}; // how far a half lies under its designed place
};
