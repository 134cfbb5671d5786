#pragma once
// The game state as JSON: the members of stavHry by name in declaration order; "hraci" is an object with
// the members of jHraci, whose "hraci" is an array of exactly ten entries, each a player object or null.

#include "model/stav_hry.h"

#include <string>

namespace tool {

// Indented with two spaces, no trailing newline.
std::string stateToJson(const stavHry& state);

} // namespace tool
