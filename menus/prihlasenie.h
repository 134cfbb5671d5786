#pragma once
// What the sign-in of the main menu leaves for the table: the signed-in player's running totals of the two
// leaderboards, loaded from the platform at sign-in and added to at the end of each game (the table reaches
// them as TextSkript::TotalScore and TextSkript::TotalVictories). They live for the run only, in its owner.

#include "model/beh_hry.h"

#include <cstdint>

namespace prihlasenie {

inline std::int64_t& totalScore() {
    return BehHry::aktualny().totalScore;
}
inline std::int32_t& totalVictories() {
    return BehHry::aktualny().totalVictories;
}

} // namespace prihlasenie
