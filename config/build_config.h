#pragma once
// The build's configuration of the game services and the advertising, in one place: the platform identifiers
// behind the GPGSIds constants with the titles and steps of the achievements, the two ad unit identifiers and
// the store link of the ad-free edition. Code refers to these names only; a build for another platform
// account changes this file alone.

#include <cstddef>

// The game-services identifiers of the 24 achievements and the 2 leaderboards.
class GPGSIds {
public:
    static constexpr const char* achievement_mission_impossible = "tambrel.achievement.mission_impossible";
    static constexpr const char* achievement_give_mi_five = "tambrel.achievement.give_mi_five";
    static constexpr const char* achievement_fourleaf_clover = "tambrel.achievement.fourleaf_clover";
    static constexpr const char* achievement_king_of_pairs = "tambrel.achievement.king_of_pairs";
    static constexpr const char* achievement_double_222 = "tambrel.achievement.double_222";
    static constexpr const char* achievement_king_of_straights = "tambrel.achievement.king_of_straights";
    static constexpr const char* achievement_double_straight = "tambrel.achievement.double_straight";
    static constexpr const char* achievement_2x3 = "tambrel.achievement.2x3";
    static constexpr const char* achievement_good_job = "tambrel.achievement.good_job";
    static constexpr const char* achievement_lucky_man = "tambrel.achievement.lucky_man";
    static constexpr const char* achievement_rallye = "tambrel.achievement.rallye";
    static constexpr const char* achievement_king_of_tambrel = "tambrel.achievement.king_of_tambrel";
    static constexpr const char* achievement_best_of_5 = "tambrel.achievement.best_of_5";
    static constexpr const char* achievement_best_of_6 = "tambrel.achievement.best_of_6";
    static constexpr const char* achievement_best_of_7 = "tambrel.achievement.best_of_7";
    static constexpr const char* achievement_best_of_8 = "tambrel.achievement.best_of_8";
    static constexpr const char* achievement_best_of_9 = "tambrel.achievement.best_of_9";
    static constexpr const char* achievement_best_of_10 = "tambrel.achievement.best_of_10";
    static constexpr const char* achievement_hit = "tambrel.achievement.hit";
    static constexpr const char* achievement_sniper = "tambrel.achievement.sniper";
    static constexpr const char* achievement_profi = "tambrel.achievement.profi";
    static constexpr const char* achievement_warmup = "tambrel.achievement.warmup";
    static constexpr const char* achievement_gambler = "tambrel.achievement.gambler";
    static constexpr const char* achievement_marathon = "tambrel.achievement.marathon";
    static constexpr const char* leaderboard_score = "tambrel.leaderboard.score";
    static constexpr const char* leaderboard_victories = "tambrel.leaderboard.victories";
};

namespace build_config {

// How each achievement is set up on the platform: its title, and for an incremental one the steps it needs
// (0 for one that is unlocked by reporting its progress).
struct Achievement {
    const char* id;
    const char* title;
    int steps;
};
inline constexpr Achievement achievements[] = {
    {GPGSIds::achievement_mission_impossible, "Mission impossible: six of a kind", 0},
    {GPGSIds::achievement_give_mi_five, "Give me five: five of a kind", 0},
    {GPGSIds::achievement_fourleaf_clover, "Four-leaf clover: four of a kind", 0},
    {GPGSIds::achievement_king_of_pairs, "King of pairs: ten times three pairs", 20},
    {GPGSIds::achievement_double_222, "Double 2-2-2: three pairs twice", 0},
    {GPGSIds::achievement_king_of_straights, "King of straights: ten straights", 10},
    {GPGSIds::achievement_double_straight, "Double straight: two straights", 0},
    {GPGSIds::achievement_2x3, "2 x 3: two triples", 0},
    {GPGSIds::achievement_good_job, "Good job: all six again, twice", 0},
    {GPGSIds::achievement_lucky_man, "Lucky man: all six again, thrice", 0},
    {GPGSIds::achievement_rallye, "Rallye: five wins in a row", 0},
    {GPGSIds::achievement_king_of_tambrel, "King of Tambrel: ten wins", 10},
    {GPGSIds::achievement_best_of_5, "Best of 5: five wins among five", 10},
    {GPGSIds::achievement_best_of_6, "Best of 6: five wins among six", 10},
    {GPGSIds::achievement_best_of_7, "Best of 7: five wins among seven", 10},
    {GPGSIds::achievement_best_of_8, "Best of 8: five wins among eight", 10},
    {GPGSIds::achievement_best_of_9, "Best of 9: five wins among nine", 10},
    {GPGSIds::achievement_best_of_10, "Best of 10: five wins among ten", 10},
    {GPGSIds::achievement_hit, "Hit: win with exactly 5000", 0},
    {GPGSIds::achievement_sniper, "Sniper: win with exactly 10000", 0},
    {GPGSIds::achievement_profi, "Profi: win a game to 29000", 0},
    {GPGSIds::achievement_warmup, "Warm-up: an hour at the table", 0},
    {GPGSIds::achievement_gambler, "Gambler: two hours at the table", 0},
    {GPGSIds::achievement_marathon, "Marathon: three hours at the table", 0},
};

struct Leaderboard {
    const char* id;
    const char* title;
};
inline constexpr Leaderboard leaderboards[] = {
    {GPGSIds::leaderboard_score, "Total score"},
    {GPGSIds::leaderboard_victories, "Victories"},
};

// The advertising units of the table's banner and interstitial.
inline constexpr const char* bannerUnitId = "tambrel-house/banner-table";
inline constexpr const char* interstitialUnitId = "tambrel-house/interstitial-table";

// The store page of the ad-free edition.
inline constexpr const char* storeLinkAdFree = "https://tambrel.example.org/store/tambrel-ad-free";

} // namespace build_config
