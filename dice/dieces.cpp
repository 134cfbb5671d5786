/*
 * Keeps the selection state of a throw of six dice and answers questions about their settled
 * faces. A tap goes through SpracujSelekt, which flips one die, updates the per-face counts and
 * lets the rules functions derive points, combination and whether another throw is allowed. The
 * counting methods read the dice directly, so all six entries of k must be set before they are
 * called.
 */
#include "dice/dieces.h"

#include "dice/die.h"
#include "engine/audio/audio_source.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "rules/rules.h"

#include <algorithm>

namespace {

enum Textura { Volna = 0, Vybrata = 1 };

} // namespace

Dieces::Dieces(engine::AudioSource* zvukSelectu, engine::AudioSource* zvukDeselectu,
               engine::AudioSource* zvukTaDa, ZvukyZapnute prehravatZvuky)
    : startPoloha{{{25.65f, 3.29f, 11.339f},
                   {28.65f, 3.29f, 11.339f},
                   {31.65f, 3.29f, 11.339f},
                   {34.65f, 3.29f, 11.339f},
                   {37.65f, 3.29f, 11.339f},
                   {40.65f, 3.29f, 11.339f}}},
      odkladaciaPoloha{{{32.1f, -1.0f, 7.3f},
                        {34.1f, -1.0f, 7.3f},
                        {36.1f, -1.0f, 7.3f},
                        {38.1f, -1.0f, 7.3f},
                        {40.1f, -1.0f, 7.3f},
                        {42.1f, -1.0f, 7.3f}}},
      zvTaDa(zvukTaDa), zvSelect(zvukSelectu), zvDeselect(zvukDeselectu),
      prehravatZvuky(std::move(prehravatZvuky)) {}

rules::Counts Dieces::volne() const {
    rules::Counts c{};
    for (const Die* d : k) {
        if (d->isEnabled && !d->isSelected && d->ustalenaHodnotaKocky >= 0 && d->ustalenaHodnotaKocky <= 5) {
            ++c[static_cast<std::size_t>(d->ustalenaHodnotaKocky)];
        }
    }
    return c;
}

// Dice set aside are checked too, so they must keep their settled value or the throw never counts
// as complete.
bool Dieces::vsetkyHodene() const {
    for (const Die* d : k) {
        if (d->ustalenaHodnotaKocky == -1) {
            return false;
        }
    }
    return true;
}

int Dieces::pocDisabled() const {
    int n = 0;
    for (const Die* d : k) {
        n += d->isEnabled ? 0 : 1;
    }
    return n;
}

int Dieces::pocetVybratychKociek() const {
    return pocSelected + pocDisabled();
}

// Uses all six dice, including those set aside in earlier throws, unlike suTriParyFX, which fails
// on the first disabled die.
bool Dieces::jePostupkaCisiel() const {
    std::array<int, 6> pocet{};
    for (const Die* d : k) {
        int h = d->ustalenaHodnotaKocky;
        if (h < 0 || h > 5) {
            return false;
        }
        ++pocet[h];
    }
    for (int p : pocet) {
        if (p != 1) {
            return false;
        }
    }
    return true;
}

// Exactly two of each of three faces: 2,2,2,2,5,5 gives one pair here, not three.
bool Dieces::suTriParyFX() const {
    std::array<int, 6> pocet{};
    for (const Die* d : k) {
        int h = d->ustalenaHodnotaKocky;
        if (!d->isEnabled || h < 0 || h > 5) {
            return false;
        }
        ++pocet[h];
    }
    int pary = 0;
    for (int p : pocet) {
        pary += p == 2 ? 1 : 0;
    }
    return pary == 3;
}

// N is a face value (1..6), while dice store an index (0..5), hence the + 1. An N of 0 would count
// the unsettled dice.
int Dieces::pocetN(int N) const {
    int n = 0;
    for (const Die* d : k) {
        n += (d->isEnabled && d->ustalenaHodnotaKocky + 1 == N) ? 1 : 0;
    }
    return n;
}

void Dieces::SpracujSelekt(int poradie) {
    if (poradie < 0 || poradie > 5 || k[poradie] == nullptr) {
        return;
    }
    Die& kocka = *k[poradie];
    const int h = kocka.ustalenaHodnotaKocky;
    if (!vsetkyHodene()) {
        return;
    }
    // A settled face outside 0..5 cannot come from a die; refusing it keeps the counts in bounds.
    if (h < 0 || h > 5) {
        return;
    }
    jePovolenyHod = true;
    if (!jePovolenySelect) {
        kocka.isSelected = false;
        return;
    }
    auto& c = pocVybratychHodnot;
    // Dice in this throw: with two set aside, 4. The rules judge the selection against this
    // number, not against six.
    const int hodene = 6 - pocDisabled();
    const int predtym = rules::selectionValue(c, hodene);
    const int stary = c[h];
    // isSelected, pocSelected and c[h] must change together, since the points and the throw
    // permission below are worked out from the counts.
    if (kocka.isSelected) {
        --pocSelected;
        kocka.isSelected = false;
        kocka.nastavTexturu(textura(Volna));
        prehrajZvuk(zvDeselect);
        --c[h];
    } else {
        ++pocSelected;
        kocka.isSelected = true;
        kocka.nastavTexturu(textura(Vybrata));
        ++c[h];
    }
    // Adds only the change in the selection's worth: going from 100 to 250 adds 150, and a
    // deselect can subtract.
    bodyAktualHodu += rules::selectionValue(c, hodene) - predtym;
    const rules::Combination kombinacia = rules::combinationOf(c, hodene);
    jePostupka = kombinacia == rules::Combination::Straight;
    suTriPary = kombinacia == rules::Combination::ThreePairs;
    suDveTrojice = kombinacia == rules::Combination::TwoTriples;
    // A group of four, five or six of the tapped face before or after the tap; only the achievement check
    // clears these.
    for (int n : {stary, c[h]}) {
        // Checking both counts means that going from five to four marks rovnake5 as well as
        // rovnake4.
        rovnake4 = rovnake4 || n == 4;
        rovnake5 = rovnake5 || n == 5;
        rovnake6 = rovnake6 || n == 6;
    }
    jePovolenyHod = rules::allowsThrow(c, hodene);
    // All six dice are used, for example four set aside and two selected, and the rules accept the
    // selection.
    if (pocSelected + pocDisabled() == 6 && jePovolenyHod) {
        prehrajZvuk(zvTaDa);
    } else {
        prehrajZvuk(zvSelect);
    }
}

void Dieces::prehrajZvuk(engine::AudioSource* zvuk) {
    // The callback is asked at every sound, so a changed setting applies at once; a missing source
    // or callback means silence.
    if (zvuk != nullptr && prehravatZvuky && prehravatZvuky()) {
        zvuk->play();
    }
}

engine::Texture Dieces::textura(int ktora) {
    // Loaded on first use and kept, so a tap costs no resource lookup.
    if (!texturyNacitane[ktora]) {
        textury[ktora] = engine::Resources::texture(ktora == Volna ? Die::texturaVolna : Die::texturaVybrata);
        texturyNacitane[ktora] = true;
    }
    return textury[ktora];
}
