/*
 * Builds the map of screen texts from one language table; the menu hands over a new map whenever
 * it sets its language.
 */
#include "menus/texty_sluzieb.h"

#include "config/build_config.h"

#include <string>

namespace menu {

std::map<std::string, std::string> textySluzieb(const Lang& lang) {
    std::map<std::string, std::string> t = {
        {"achievements", lang.getString("gsUspechy")},      {"leaderboards", lang.getString("gsTabulky")},
        {"unlockedCount", lang.getString("gsOdomknutych")}, {"unlocked", lang.getString("gsOdomknuty")},
        {"locked", lang.getString("gsZamknuty")},           {"close", lang.getString("gsZavri")},
        {"noScore", lang.getString("gsBezSkore")},
    };
    // Titles are keyed by leaderboard id. Entry 0 takes the score title and entry 1 the victories
    // title, so reordering that array would swap them.
    t["title:" + std::string(build_config::leaderboards[0].id)] = lang.getString("gsSkore");
    t["title:" + std::string(build_config::leaderboards[1].id)] = lang.getString("gsVitazstva");
    return t;
}

} // namespace menu
