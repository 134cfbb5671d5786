#pragma once
// The texts of the game-services client's own screens (the desktop's achievements and leaderboards) in
// the language of a screen's table, under the names the client knows them by.

#include "menus/lang.h"

#include <map>
#include <string>

namespace menu {

std::map<std::string, std::string> textySluzieb(const Lang& lang);

} // namespace menu
