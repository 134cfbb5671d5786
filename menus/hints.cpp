#include "menus/hints.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/gui/notice.h"
#include "engine/platform/data_file.h"
#include "engine/platform/json.h"
#include "model/beh_hry.h"

namespace hints {

namespace {

// The file holds a few members; anything far larger is not this file.
constexpr std::uintmax_t maxFileSize = 4096;
constexpr const char* strengthKey = "computer";

struct Memory {
    bool loaded = false;
    std::filesystem::path folder;
    bool on = false;
    optimum::Strength strength = optimum::Strength::seed;
    // Everything the file holds, this version's entries and any other, written back as it was read.
    engine::json::Value entries = engine::json::Value::object();
    // The file could not be read (a link, a pipe, a folder, no permission): it is left as it is, and this run
    // does not write over it.
    bool mustNotOverwrite = false;
};

Memory& memory() {
    return BehHry::aktualny().owned<Memory>();
}

Memory read(const std::filesystem::path& folder) {
    Memory m;
    m.loaded = true;
    m.folder = folder;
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
        engine::json::Value j = engine::json::Value::parse(r.bytes);
        // The hints' entry says whether they are on; the computer players' entry, when there is one, is a
        // name (one this version does not know is kept and read as the seed's player).
        const bool sound = !j.isDiscarded() && j.isObject() && j.contains("hints") &&
                           j.at("hints").isBool() &&
                           (!j.contains(strengthKey) || j.at(strengthKey).isString());
        if (sound) {
            m.on = j.at("hints").get<bool>();
            if (j.contains(strengthKey)) {
                m.strength = optimum::strengthFromName(j.at(strengthKey).get<std::string>())
                                 .value_or(optimum::Strength::seed);
            }
            m.entries = std::move(j);
            return m;
        }
        problem = file.string() + ": not {\"hints\": true or false} with the computer players' name";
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

Memory& loaded(const std::filesystem::path& folder) {
    Memory& m = memory();
    if (!m.loaded || m.folder != folder) {
        m = read(folder);
    }
    return m;
}

void write(Memory& m) {
    const std::filesystem::path& folder = m.folder;
    if (folder.empty()) {
        return;
    }
    if (m.mustNotOverwrite) {
        engine::logError("the hints setting is not kept: " + (folder / fileName).string() +
                         " could not be read at the start and is left as it was");
        failRun();
        return;
    }
    m.entries.set("hints", m.on);
    const std::string text = m.entries.dump() + "\n";
    if (auto e = engine::platform::writeDataFile(folder / fileName, text)) {
        engine::logError("cannot write the hints setting " + (folder / fileName).string() + ": " + *e);
        failRun();
    }
}

} // namespace

bool on(const std::filesystem::path& folder) {
    return loaded(folder).on;
}

void set(const std::filesystem::path& folder, bool value) {
    Memory& m = loaded(folder);
    m.on = value;
    write(m);
}

optimum::Strength strength(const std::filesystem::path& folder) {
    return loaded(folder).strength;
}

void setStrength(const std::filesystem::path& folder, optimum::Strength value) {
    Memory& m = loaded(folder);
    if (m.strength == value) {
        return;
    }
    m.strength = value;
    if (value == optimum::Strength::seed) {
        m.entries.erase(strengthKey);
    } else {
        m.entries.set(strengthKey, std::string(optimum::nameOf(value)));
    }
    write(m);
}

void forget() {
    memory() = Memory{};
}

} // namespace hints
