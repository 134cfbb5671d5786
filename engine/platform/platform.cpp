#include "engine/platform/platform.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/app.h"

#ifndef TAMBREL_VERSION
#define TAMBREL_VERSION "0.0.0"
#endif

namespace engine::platform {

namespace {
std::string& chosenFolder() {
    static std::string folder;
    return folder;
}
} // namespace

void setDataFolder(std::string folder) { chosenFolder() = std::move(folder); }

std::string dataFolder() {
    std::string folder = chosenFolder();
    if (folder.empty()) {
        if (const char* env = std::getenv("TAMBREL_DATA_DIR"); env && *env) {
            folder = env;
        } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
            folder = xdg;
            folder += "/tambrel";
        } else if (const char* home = std::getenv("HOME"); home && *home) {
            folder = home;
            folder += "/.local/share/tambrel";
        } else {
            folder.assign(1, '.'); // not = ".": g++ 12 at -O3 warns falsely (-Wrestrict) on that
        }
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return folder;
}

std::string dataPath(const std::string& fileName) {
    std::string path = dataFolder();
    path += '/';
    path += fileName;
    return path;
}

std::string versionText() { return TAMBREL_VERSION; }

void quit() {
    if (hasApp()) {
        app().quit();
    }
}

bool hasBackKey() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}

} // namespace engine::platform
