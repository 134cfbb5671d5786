#pragma once
// The six dice of the table as one scoring set: the selection of the current throw, the counts per face,
// the turn's points and the flags for combinations and for throwing again.
//
// Every selection or deselection corrects bodyAktualHodu by the difference the tap makes to the value of
// the throw's selection, as the rules give it; the combination flags describe the selection after the tap.

#include "engine/core/math.h"
#include "engine/core/resources.h"
#include "rules/rules.h"

#include <array>
#include <functional>

class Die;

namespace engine {
class AudioSource;
class Transform;
} // namespace engine

class Dieces {
public:
    // Answers whether sounds are on (the game state's prehravatZvuky); an empty one means sounds are off.
    using ZvukyZapnute = std::function<bool()>;

    // Any of the sound sources may be null: that sound is then never played.
    Dieces(engine::AudioSource* zvukSelectu, engine::AudioSource* zvukDeselectu,
           engine::AudioSource* zvukTaDa, ZvukyZapnute prehravatZvuky = {});

    // Where die i waits, spinning, before it is released for a throw.
    std::array<engine::Vec3, 6> startPoloha;
    // Where die i is put when it is set aside.
    std::array<engine::Vec3, 6> odkladaciaPoloha;
    // The six dice of the scene (kocka1..kocka6); the table controller fills the entries, the scene owns
    // them. Every operation below except the constructor expects all six entries filled.
    std::array<Die*, 6> k{};
    // Points of the turn so far: the dice set aside earlier in the turn plus the current selection.
    int bodyAktualHodu = 0;
    // Dice selected in the current throw.
    int pocSelected = 0;
    // Per face index, dice of that face selected in the current throw.
    std::array<int, 6> pocVybratychHodnot{};
    bool jePostupka = false;
    bool suTriPary = false;
    bool suDveTrojice = false;
    // The current selection lets the player throw again.
    bool jePovolenyHod = false;
    // Dice may now be released or selected.
    bool jePovolenySelect = false;
    // Set when a tap makes or breaks a group of four, five or six dice of one face; only the achievement
    // check clears them.
    bool rovnake4 = false;
    bool rovnake5 = false;
    bool rovnake6 = false;

    // Every die, enabled or not, has a settled face.
    bool vsetkyHodene() const;
    // The faces of the dice lying free on the felt (enabled and not selected), counted per face.
    rules::Counts volne() const;
    int pocDisabled() const;
    int pocetVybratychKociek() const;
    // The six settled faces are all different.
    bool jePostupkaCisiel() const;
    // No die set aside or unsettled, and exactly three faces occur exactly twice.
    bool suTriParyFX() const;
    // Enabled dice showing face value N (1..6).
    int pocetN(int N) const;

    // Toggles the selection of die `poradie` (0..5) and rescores the selection; ignored while some die has
    // no settled face. While jePovolenySelect is false a tap only clears the die's isSelected (the counts
    // stay) and sets jePovolenyHod. Callers guarantee six dice in k and pass only enabled dice.
    void SpracujSelekt(int poradie);

private:
    void prehrajZvuk(engine::AudioSource* zvuk);
    engine::Texture textura(int ktora);

    engine::AudioSource* zvTaDa = nullptr;
    engine::AudioSource* zvSelect = nullptr;
    engine::AudioSource* zvDeselect = nullptr;
    ZvukyZapnute prehravatZvuky;
    std::array<engine::Texture, 2> textury{};
    std::array<bool, 2> texturyNacitane{};
};
