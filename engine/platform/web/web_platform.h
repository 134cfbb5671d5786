#pragma once
// What the browser page gives the game in place of the desktop's services: links, the network state and the
// back gesture. The data folder's writes (data_file.cpp) and the end of a run (App::run) reach the page
// through it too. Only the web build compiles this.

#include <functional>
#include <string>

namespace engine::platform::web {

// The browser's own idea of whether it is online.
bool online();
// Opens a link in a new tab; a page of the game's resources opens from the server beside the game.
bool openUrl(const std::string& url);
// The game state as text for tests in the browser (the game installs it, as it does for scripts).
void setStateText(std::function<std::string()> provider);

} // namespace engine::platform::web
