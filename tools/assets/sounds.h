#pragma once
// The game's sound clips, synthesized. Each builder takes its own seeded generator so that a clip is the same
// on every build and changing one clip leaves the others untouched.

#include "tools/assets/rng.h"
#include "tools/assets/synth.h"

namespace assetgen {

// Peak level of every clip: −1 dBFS, loud enough to match each other, with room so nothing clips.
inline constexpr float kClipPeak = 0.89f;

Samples makeSelect(Rng& rng);   // a short bright pluck: a die was selected
Samples makeDeselect(Rng& rng); // a lower, falling pluck: a die was deselected
Samples makeLift(Rng& rng);     // a rising whoosh: the dice are lifted for a throw
Samples makeFanfare(Rng& rng);  // a brass arpeggio: the selection uses all six dice
Samples makeBankrot(Rng& rng);  // a falling, wobbling trombone: bankruptcy
Samples makeNula(Rng& rng);     // a dull thud: the throw scored nothing
Samples makeNext(Rng& rng);     // a gentle two-note chime: the next player's turn
Samples makeApplause(Rng& rng); // a crowd clapping: the results
Samples makeRoll(Rng& rng);     // a die clacking on wood: a collision

} // namespace assetgen
