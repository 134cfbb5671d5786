/*
 * Gives each test a directory of its own that lives as long as its TempFolder object, plus helpers
 * that read and write whole files as raw bytes.
 */
#pragma once
// A fresh folder per test, removed afterwards; tests run in parallel processes, so the name carries the pid.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace model_test {

class TempFolder {
public:
    TempFolder() {
        static int counter = 0;
        path_ = std::filesystem::temp_directory_path() /
                ("tambrel-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // A process id can be reused, so leftovers of an earlier run are cleared first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload does not throw on a filesystem error; an exception leaving a
        // destructor would end the process.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // With a copy, two destructors would remove the same folder.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written out before
    // the caller goes on.
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace model_test
