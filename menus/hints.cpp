#include "menus/hints.h"

#include "engine/core/app.h"
#include "engine/core/log.h"
#include "engine/gui/notice.h"
#include "engine/platform/data_file.h"

#include <nlohmann/json.hpp>

namespace hints {

namespace {

// The file holds one member; anything far larger is not one.
constexpr std::uintmax_t maxFileSize = 4096;

struct Memory {
    bool loaded = false;
    std::filesystem::path folder;
    bool on = false;
    // The file could not be read (a link, a pipe, a folder, no permission): it is left as it is, and this run
    // does not write over it.
    bool mustNotOverwrite = false;
};

Memory& memory() {
    static Memory m;
    return m;
}

Memory read(const std::filesystem::path& folder) {
    Memory m{true, folder, false, false};
    if (folder.empty()) {
        return m;
    }
    const std::filesystem::path file = folder / fileName;
    using Status = engine::platform::DataFileRead::Status;
    engine::platform::DataFileRead r = engine::platform::readJsonFile(file, maxFileSize);
    if (r.status == Status::Missing) {
        return m;
    }
    if (r.status == Status::Unreadable) {
        m.mustNotOverwrite = true;
        engine::logError("cannot read the hints setting " + r.error +
                         "; it is left as it is, hints stay off and this run will not write over it");
        return m;
    }
    std::string problem = r.error;
    if (r.status == Status::Read) {
        nlohmann::json j = nlohmann::json::parse(r.bytes, nullptr, false);
        if (!j.is_discarded() && j.is_object() && j.contains("hints") && j["hints"].is_boolean()) {
            m.on = j["hints"].get<bool>();
            return m;
        }
        problem = file.string() + ": not {\"hints\": true or false}";
    }
    // Damaged: kept aside for whoever wants to look at it, and never written over.
    const engine::platform::SetAside aside = engine::platform::setAside(file);
    m.mustNotOverwrite = !aside.kept;
    engine::logError("cannot read the hints setting " + problem + "; " +
                     (aside.kept ? "kept it as " + aside.kept->string() + " and hints stay off"
                                 : "it could not be renamed aside (" + aside.error +
                                       "), hints stay off and this run will not write over it"));
    return m;
}

// What was not kept fails the run's exit status, and the player hears of it on the screen; the log line says
// why.
void failRun() {
    if (engine::hasApp()) {
        engine::app().setExitStatus(1);
        engine::gui::showNotice("The hints setting could not be kept (see tambrel.log).");
    }
}

} // namespace

bool on(const std::filesystem::path& folder) {
    Memory& m = memory();
    if (!m.loaded || m.folder != folder) {
        m = read(folder);
    }
    return m.on;
}

void set(const std::filesystem::path& folder, bool value) {
    Memory& m = memory();
    if (!m.loaded || m.folder != folder) {
        m = read(folder);
    }
    m.on = value;
    if (folder.empty()) {
        return;
    }
    if (m.mustNotOverwrite) {
        engine::logError("the hints setting is not kept: " + (folder / fileName).string() +
                         " could not be read at the start and is left as it was");
        failRun();
        return;
    }
    const std::string text = nlohmann::json{{"hints", value}}.dump() + "\n";
    if (auto e = engine::platform::writeDataFile(folder / fileName, text)) {
        engine::logError("cannot write the hints setting " + (folder / fileName).string() + ": " + *e);
        failRun();
    }
}

void forget() {
    memory() = Memory{};
}

} // namespace hints
