// The save file on disk: reading, the atomic save, and the load at the start of a run.
#include "model/save_file.h"

#include "engine/platform/data_file.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace model {

namespace {

// "<file name>.tmp" is the fixed temporary name that early builds used; the ones of the one writer of the
// data folder carry their process's pid and are removed by engine::platform::removeStaleTemporaryFiles.
std::string fixedTemporaryName(const std::string& fileName) {
    return fileName + ".tmp";
}

} // namespace

ReadResult readStateFile(const std::filesystem::path& file) {
    ReadResult result;
    engine::platform::DataFileRead read = engine::platform::readDataFile(file, maxSaveFileSize);
    switch (read.status) {
    case engine::platform::DataFileRead::Status::Read:
        break;
    case engine::platform::DataFileRead::Status::Missing:
        result.error = file.string() + ": cannot open: " + std::strerror(ENOENT);
        result.unreadable = true;
        return result;
    case engine::platform::DataFileRead::Status::Unreadable:
        result.error = read.error;
        result.unreadable = true;
        return result;
    default:
        result.error = read.error;
        return result;
    }
    const std::string& bytes = read.bytes;
    auto state = decodeState(bytes);
    if (!state) {
        // The reason may quote names from the file; control characters in them must not break the line.
        std::string reason = state.error().reason;
        for (char& c : reason) {
            c = static_cast<unsigned char>(c) < 0x20 ? '?' : c;
        }
        result.error = file.string() + ": offset " + std::to_string(state.error().offset) + ": " + reason;
        return result;
    }
    result.state = std::move(state.value());
    return result;
}

std::optional<std::string> writeStateFile(const std::filesystem::path& file, const stavHry& state) {
    const std::string bytes = encodeState(state);
    const std::string prefix = "cannot save " + file.string() + ": ";
    if (bytes.size() > maxSaveFileSize) {
        return prefix + "the state takes " + std::to_string(bytes.size()) + " bytes, more than the " +
               std::to_string(maxSaveFileSize) + " bytes a save file may have";
    }
    if (auto problem = engine::platform::writeDataFile(file, bytes)) {
        return prefix + *problem;
    }
    return std::nullopt;
}

std::vector<std::string> removeStaleTemporaryFiles(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    std::vector<std::string> errors = engine::platform::removeStaleTemporaryFiles(folder);
    // Only a regular file: a link is not followed and neither it nor a folder of that name is touched.
    const std::filesystem::path fixed = folder / fixedTemporaryName(file.filename().string());
    if (auto problem = engine::platform::removeRegularFile(fixed)) {
        errors.push_back("cannot remove the leftover temporary file " + fixed.string() + ": " + *problem);
    }
    return errors;
}

LoadResult loadFromFolder(const std::filesystem::path& folder) {
    LoadResult result;
    std::error_code ec;
    std::filesystem::path obsolete = folder / obsoleteSaveFileName;
    if (std::filesystem::exists(obsolete, ec) && !std::filesystem::remove(obsolete, ec) && ec) {
        result.errors.push_back("cannot delete the obsolete save file " + obsolete.string() + ": " +
                                ec.message());
    }

    std::filesystem::path file = folder / saveFileName;
    for (auto& line : removeStaleTemporaryFiles(file)) {
        result.errors.push_back(std::move(line));
    }
    auto status = std::filesystem::symlink_status(file, ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        return result;
    }
    ReadResult read =
        ec ? ReadResult{std::nullopt, file.string() + ": " + ec.message(), true} : readStateFile(file);
    if (read.state) {
        result.state = std::move(*read.state);
        result.fromFile = true;
        return result;
    }
    if (read.unreadable) {
        // Not damaged, only out of reach for now: the player's game stays where it is, and saving the
        // defaults over it at quit would destroy it.
        result.mustNotOverwrite = true;
        result.errors.push_back("cannot read save file " + read.error +
                                "; it is left as it is, the game starts with the defaults and this run will "
                                "not save over it");
        return result;
    }

    // Keep what cannot be used: the player may still want it, and the next save must not overwrite it.
    engine::platform::SetAside aside = engine::platform::setAside(file);
    // A file that could not be set aside is not saved over either.
    result.mustNotOverwrite = !aside.kept;
    std::string kept =
        aside.kept ? "kept it as " + aside.kept->string()
                   : "it could not be renamed aside (" + aside.error + ") and this run will not save over it";
    result.errors.push_back("cannot read save file " + read.error + "; " + kept +
                            " and started with the defaults");
    return result;
}

} // namespace model
