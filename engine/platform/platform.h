#pragma once
// Services of the platform that the game asks for by name: the persistent data folder, the version text
// and quitting.

#include <string>

namespace engine::platform {

// The persistent data folder, created when missing, without a trailing '/'. In order: the folder set by
// setDataFolder (the --data-dir option), the environment variable TAMBREL_DATA_DIR, and the platform's own
// folder ($XDG_DATA_HOME/tambrel, else ~/.local/share/tambrel).
std::string dataFolder();
void setDataFolder(std::string folder);
// A file in the data folder.
std::string dataPath(const std::string& fileName);

// The application's version, from the build's project version ("0.1.0").
std::string versionText();

// Whether the platform has a back key of its own (a phone's). A desktop or a browser has none: Escape
// stands in for it, but nothing tells a player so, and screens offer their own way back there.
bool hasBackKey();

// Asks the running App to quit at the end of the frame (the components hear onApplicationQuit first).
void quit();

} // namespace engine::platform
