/*
 * Keeps one on/off setting in a small JSON file and remembers the last answer for the process.
 * Queries go to the file only when nothing is remembered or the folder differs; a change updates
 * the memory first and then the file.
 */
#include "dice/counts/hints.h"

#include "dice/counts/dice_counts.h"
#include "engine/core/log.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace hints {

namespace {

struct Memory {
    bool loaded = false;
    std::filesystem::path folder;
    bool on = false;
};

Memory& memory() {
    static Memory m;
    return m;
}

bool read(const std::filesystem::path& folder) {
    const std::filesystem::path file = folder / fileName;
    std::error_code ec;
    // A missing file quietly means off; only a file that exists but cannot be used is logged.
    if (folder.empty() || !std::filesystem::exists(file, ec)) {
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, malformed text gives a discarded value, which the next test
    // catches.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || j.is_discarded() || !j.is_object() || !j.contains("hints") || !j["hints"].is_boolean()) {
        engine::logError("cannot read the hints setting " + file.string() + "; hints stay off");
        return false;
    }
    return j["hints"].get<bool>();
}

} // namespace

bool on(const std::filesystem::path& folder) {
    Memory& m = memory();
    if (!m.loaded || m.folder != folder) {
        m = Memory{true, folder, read(folder)};
    }
    return m.on;
}

void set(const std::filesystem::path& folder, bool value) {
    // Set before the write, so the choice holds for this process even if saving fails.
    memory() = Memory{true, folder, value};
    if (folder.empty()) {
        return;
    }
    const std::string text = nlohmann::json{{"hints", value}}.dump() + "\n";
    if (auto e = counts::writeAtomically(folder / fileName, text, "the hints setting")) {
        engine::logError(*e);
    }
}

void forget() {
    memory() = Memory{};
}

} // namespace hints
