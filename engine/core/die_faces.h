#pragma once
// The layout of a die's faces, shared by the die's mesh (which face shows which picture) and the die's
// physics (which face is up): the two must never disagree, so it is written once, here.

#include "engine/core/math.h"

namespace engine {

// The direction of face value 1..6 in the die's own coordinates, opposite faces adding up to 7; the zero
// vector for any other value.
Vec3 dieFaceDirection(int value);

} // namespace engine
