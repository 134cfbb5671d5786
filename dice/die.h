#pragma once
// One die of the table: the record that the dice set, the turn flow and the computer player read and write
// directly. The die's physical behaviour (reading its face, settling, taps) lives on the same component.

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/resources.h"

class TextSkript;

class Die : public engine::Component {
public:
    // The looks of a die; callers load them with engine::Resources::texture and pass them to nastavTexturu.
    static constexpr std::string_view texturaVolna = "Textures/d6/d6-green-dots";
    static constexpr std::string_view texturaVybrata = "Textures/d6/d6-yellow-dots";
    static constexpr std::string_view texturaOdlozena = "Textures/d6/d6-red-dots";

    // Face index (0..5) read in the latest frame while the die moved; -1 when that frame showed no face.
    int value = 0;
    // Face index the die came to rest on; -1 while it has none.
    int ustalenaHodnotaKocky = -1;
    // Selected in the current throw; stays true once the die is set aside.
    bool isSelected = false;
    // False while the die is set aside in an earlier throw of the turn.
    bool isEnabled = true;

    // Shows `textura` on the die's material. A die without a renderer (as in unit tests) only keeps it.
    void nastavTexturu(engine::Texture textura);
    // The texture last given to the die.
    engine::Texture textura() const { return textura_; }

private:
    // The die has been seen moving since it last settled, so a settle is due when it comes to rest. Only the
    // die's physical behaviour reads it.
    [[maybe_unused]] bool kockaPada = false;
    // The table controller, shared by all dice.
    static TextSkript* app;

protected:
    // Unit direction in the die's own frame from its centre to where a vertical ray from above meets it.
    engine::Vec3 localHitNormalized{0, 0, 0};
    // Tolerance per coordinate when matching localHitNormalized against a face direction.
    float validMargin = 0.5f;

private:
    engine::Texture textura_{};
};
