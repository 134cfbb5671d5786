#pragma once
// What the sign-in of the main menu leaves for the table: the signed-in player's running totals of the two
// leaderboards, loaded from the platform at sign-in and added to at the end of each game (the table reaches
// them as TextSkript::TotalScore and TextSkript::TotalVictories). They live for the run only.

#include <cstdint>

namespace prihlasenie {

inline std::int64_t totalScore = 0;
inline std::int32_t totalVictories = 0;

} // namespace prihlasenie
