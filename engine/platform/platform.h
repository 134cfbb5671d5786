#pragma once
// Services of the platform that the game asks for by name: the persistent data folder, the version text
// and quitting.

#include "engine/core/result.h"

#include <string>

namespace engine::platform {

// The persistent data folder, created when missing, without a trailing '/'. In order: the folder set by
// setDataFolder (the --data-dir option), the environment variable TAMBREL_DATA_DIR, and the platform's own
// folder ($XDG_DATA_HOME/tambrel, else $HOME/.local/share/tambrel); empty variables count as unset. When
// none of them names a folder it is empty and nothing is created: the game never guesses one (the current
// directory is nobody's data folder). Callers check with findDataFolder first.
std::string dataFolder();
// Empty: back to the environment's folder.
void setDataFolder(std::string folder);
// The folder dataFolder would give, without creating it; the error says that none is named and how to
// name one.
Result<std::string> findDataFolder();
// A file in the data folder; empty when there is no data folder.
// A file in the data folder.
std::string dataPath(const std::string& fileName);

// Holds the data folder for this process until it ends, so that a second run on the same folder cannot
// load the same saved game and save over the first one's progress. The lock is an advisory lock (flock) on
// the file "tambrel.lock" in the data folder, opened without following a link and without blocking; the
// kernel drops it when the process ends, however it ends, so a killed run never blocks the next start.
// The file holds nothing and is never written.
enum class FolderLock {
    Held,   // this process holds the folder (also when asked again)
    InUse,  // another process holds it
    Broken, // something that is not a plain file sits at the lock's name: nothing is safe to start
    // The lock file cannot be made (a read-only or full folder): the run goes on unlocked, since a folder
    // it cannot write to is one where it cannot save over anything either.
    Unavailable,
};
struct FolderLockResult {
    FolderLock state = FolderLock::Held;
    std::string message; // one line for every state but Held
};
FolderLockResult lockDataFolder();
// Drops the lock (tests that lock and unlock within one process).
void releaseDataFolderLock();

// The application's version, from the build's project version ("0.1.0").
std::string versionText();

// Whether the platform has a back key of its own (a phone's). A desktop or a browser has none: Escape
// stands in for it, but nothing tells a player so, and screens offer their own way back there.
bool hasBackKey();

// Asks the running App to quit at the end of the frame (the components hear onApplicationQuit first).
void quit();

} // namespace engine::platform
