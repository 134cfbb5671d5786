// Every file of the data folder under the same attacks: a link to a file outside, a dangling link, a pipe, a
// folder, a link to /dev/zero, a hard link, a 200 MB file and a 200,000-deep document, planted at the file's
// name and at its temporary names. Whatever is planted, nothing outside the folder is written or created,
// nothing blocks or crashes, the start reports it in one error line, and a file set aside is never replaced.

#include "dice/counts/dice_counts.h"
#include "engine/app/runner.h"
#include "engine/core/log.h"
#include "engine/platform/data_file.h"
#include "engine/services/local_game_services.h"
#include "menus/hints.h"
#include "model/jhraci.h"
#include "model/save_file.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// A pid that no process has: a child that has exited and been waited for.
pid_t deadPid() {
    pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    return child;
}

std::string deepDocument() {
    return "{\"achievements\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
}

// A folder holding the data folder and, beside it, what must stay untouched.
struct Place {
    Place() {
        root = fs::temp_directory_path() /
               ("tambrel-data-folder-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::remove_all(root);
        fs::create_directories(data());
        fs::create_directories(outside());
        writeAll(victim(), "outside");
    }
    ~Place() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path data() const { return root / "data"; }
    fs::path outside() const { return root / "outside"; }
    fs::path victim() const { return outside() / "victim"; }
    std::vector<std::string> outsideNames() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(outside())) {
            names.push_back(e.path().filename().string());
        }
        return names;
    }
    fs::path root;
    static inline int counter = 0;
};

// What can stand at a name.
enum class Kind { Link, Dangling, Fifo, Folder, DevZero, HardLink, Big, Deep };
struct Planted {
    Kind kind;
    const char* name;
    bool damaged; // a regular file the reader sees and sets aside; the others are left where they are
};
const Planted plantedKinds[] = {
    {Kind::Link, "a link to an outside file", false},
    {Kind::Dangling, "a dangling link", false},
    {Kind::Fifo, "a FIFO", false},
    {Kind::Folder, "a folder", false},
    {Kind::DevZero, "a link to /dev/zero", false},
    {Kind::HardLink, "a hard link to an outside file", true},
    {Kind::Big, "a 200 MB sparse file", true},
    {Kind::Deep, "a 200,000-deep document", true},
};

void plant(Kind kind, const Place& place, const fs::path& at) {
    switch (kind) {
    case Kind::Link:
        fs::create_symlink(place.victim(), at);
        break;
    case Kind::Dangling:
        fs::create_symlink(place.outside() / "created", at);
        break;
    case Kind::Fifo:
        ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
        break;
    case Kind::Folder:
        fs::create_directory(at);
        break;
    case Kind::DevZero:
        fs::create_symlink("/dev/zero", at);
        break;
    case Kind::HardLink:
        fs::create_hard_link(place.victim(), at);
        break;
    case Kind::Big:
        writeAll(at, "x");
        fs::resize_file(at, std::uintmax_t{200} << 20);
        break;
    case Kind::Deep:
        writeAll(at, deepDocument());
        break;
    }
}

// One file of the data folder: what a run does with it at its start and when it keeps something in it, and
// whether what stands at its name is the game's own file.
struct DataFile {
    std::string name;
    std::function<void(const fs::path&)> start;
    std::function<void(const fs::path&)> write;
    std::function<bool(const fs::path&)> isGames;
    bool hasTemporaryNames = true;
};

class DataFolder : public ::testing::Test {
protected:
    void SetUp() override { runner = std::make_unique<engine::Runner>(1.0f / 50, engine::Vec2{1280, 720}); }
    void TearDown() override {
        services.reset();
        runner.reset();
        hints::forget();
        counts::forget();
        engine::closeLogFile();
    }

    std::vector<DataFile> files() {
        return {
            {model::saveFileName,
             [this](const fs::path& d) {
                 auto loaded = model::loadFromFolder(d);
                 for (const auto& line : loaded.errors) {
                     engine::logError(line);
                 }
                 saveBlocked = loaded.mustNotOverwrite;
             },
             [this](const fs::path& d) {
                 if (!saveBlocked) {
                     if (auto e = model::writeStateFile(d / model::saveFileName, stavHry())) {
                         engine::logError(*e);
                     }
                 }
             },
             [](const fs::path& f) { return model::readStateFile(f).state.has_value(); }},
            {hints::fileName,
             [](const fs::path& d) {
                 hints::forget();
                 (void)hints::on(d);
             },
             [](const fs::path& d) { hints::set(d, true); },
             [](const fs::path& f) { return readAll(f) == "{\"hints\":true}\n"; }},
            {counts::fileName,
             [](const fs::path& d) {
                 counts::forget();
                 (void)counts::current(d);
             },
             [](const fs::path& d) {
                 jHraci players;
                 players.pridajHraca("A", 0);
                 players.getHrac(0).pocHodov = 1;
                 counts::recordThrow(d, {1, 0, 0, 0, 0, 0}, players);
             },
             [](const fs::path& f) {
                 auto r = counts::readFile(f);
                 return r.record && r.record->all.dice() >= 1;
             }},
            {"game_services.json",
             [this](const fs::path& d) {
                 services.reset();
                 services = std::make_unique<engine::services::LocalGameServices>(
                     engine::services::Catalogue{{{"a.six", "Six", 0}}, {{"l.score", "Score"}}},
                     d / "game_services.json", "Ada");
                 services->authenticate({});
                 runner->frames(1);
             },
             [this](const fs::path&) {
                 services->reportScore(1234, "l.score", {});
                 runner->frames(1);
             },
             [](const fs::path& f) { return readAll(f).find("\"l.score\": 1234") != std::string::npos; }},
            {"tambrel.log",
             [](const fs::path& d) {
                 // As the runner does: one line when the file is refused.
                 if (!engine::openLogFile((d / "tambrel.log").string())) {
                     engine::logError("cannot open the log file: " + engine::logFileProblem());
                 }
             },
             [](const fs::path&) {
                 engine::logInfo("a line of the game");
                 engine::closeLogFile();
             },
             [](const fs::path& f) {
                 // The end of the file only: it may be a sparse file of 200 MB.
                 const std::string last = "info: a line of the game\n";
                 std::ifstream in(f, std::ios::binary | std::ios::ate);
                 const auto size = static_cast<std::streamoff>(in.tellg());
                 if (!fs::is_regular_file(fs::symlink_status(f)) ||
                     size < static_cast<std::streamoff>(last.size())) {
                     return false;
                 }
                 std::string tail(last.size(), '\0');
                 in.seekg(size - static_cast<std::streamoff>(last.size()));
                 in.read(tail.data(), static_cast<std::streamsize>(tail.size()));
                 return tail == last;
             },
             false},
        };
    }

    std::unique_ptr<engine::Runner> runner;
    std::unique_ptr<engine::services::LocalGameServices> services;
    bool saveBlocked = false;
};

void expectOutsideUntouched(const Place& place, const std::string& trace) {
    EXPECT_EQ(readAll(place.victim()), "outside") << trace;
    EXPECT_EQ(place.outsideNames(), std::vector<std::string>{"victim"})
        << trace << ": nothing created outside";
}

TEST_F(DataFolder, WhatIsPlantedAtAFileNameCostsOneErrorLineAndNeverTheFileSetAside) {
    for (const DataFile& file : files()) {
        for (const Planted& k : plantedKinds) {
            const bool isLog = file.name == "tambrel.log";
            if (isLog && k.kind == Kind::Deep) {
                continue; // the log is not parsed
            }
            const std::string trace = file.name + " / " + k.name;
            SCOPED_TRACE(trace);
            Place place;
            const fs::path at = place.data() / file.name;
            plant(k.kind, place, at);
            const auto before = fs::symlink_status(at).type();
            // A read that blocks on the pipe ends the test here instead of hanging it.
            ::alarm(60);
            engine::LogCapture log;
            file.start(place.data());
            // The log appends to a big regular file of its own as to any other; everything else is one line.
            const bool appendsToIt = isLog && k.kind == Kind::Big;
            EXPECT_EQ(log.errorCount(), appendsToIt ? 0 : 1);
            for (const auto& line : log.lines()) {
                EXPECT_EQ(line.text.find('\n'), std::string::npos);
            }
            file.write(place.data());
            ::alarm(0);
            expectOutsideUntouched(place, trace);

            const fs::path aside = place.data() / (file.name + ".bad");
            if (appendsToIt) {
                EXPECT_TRUE(file.isGames(at));
            } else if (k.damaged && !isLog) {
                // Set aside whole, and the game's own file written in its place.
                ASSERT_TRUE(fs::exists(fs::symlink_status(aside)));
                const std::uintmax_t asideSize = fs::file_size(aside);
                const std::uintmax_t plantedSize = k.kind == Kind::Big    ? std::uintmax_t{200} << 20
                                                   : k.kind == Kind::Deep ? deepDocument().size()
                                                                          : std::string("outside").size();
                EXPECT_EQ(asideSize, plantedSize);
                EXPECT_TRUE(file.isGames(at));
                // The next run's damaged file goes beside it, never over it.
                fs::remove(at);
                writeAll(at, "second, damaged");
                file.start(place.data());
                file.write(place.data());
                EXPECT_EQ(fs::file_size(aside), asideSize) << "the first file set aside is kept";
                EXPECT_EQ(readAll(place.data() / (file.name + ".bad.1")), "second, damaged");
                EXPECT_TRUE(file.isGames(at));
            } else {
                // Out of reach, not damaged: left as it is and not written over in this run.
                EXPECT_EQ(fs::symlink_status(at).type(), before);
                EXPECT_FALSE(fs::exists(fs::symlink_status(aside)));
            }
            expectOutsideUntouched(place, trace);
        }
    }
}

TEST_F(DataFolder, WhatIsPlantedAtATemporaryNameIsNeitherFollowedNorKeptFromTheWrite) {
    for (const DataFile& file : files()) {
        if (!file.hasTemporaryNames) {
            continue;
        }
        const std::string pid = std::to_string(::getpid());
        const std::string dead = std::to_string(deadPid());
        // The names the writers of earlier builds used, a leftover of a process that is gone, and one of a
        // process that is alive (the test's parent) that must be left alone.
        const std::vector<std::string> stale = {
            "." + file.name + ".tmp." + pid + ".0", "." + file.name + ".tmp." + pid + ".1",
            "." + file.name + ".tmp." + dead + ".7", file.name + ".tmp." + dead + ".0123456789abcdef"};
        const std::string alive = file.name + ".tmp." + std::to_string(::getppid()) + ".0123456789abcdef";
        for (const Planted& k : plantedKinds) {
            const std::string trace = file.name + " temporary names / " + k.name;
            SCOPED_TRACE(trace);
            Place place;
            std::vector<std::string> names = stale;
            names.push_back(alive);
            names.push_back(file.name + ".tmp");
            for (const auto& n : names) {
                plant(k.kind, place, place.data() / n);
            }
            ::alarm(60);
            engine::LogCapture log;
            // The start of a run removes what writes killed midway left behind, whatever the file.
            for (const auto& line : engine::platform::removeStaleTemporaryFiles(place.data())) {
                engine::logError(line);
            }
            file.start(place.data());
            file.write(place.data());
            file.write(place.data());
            ::alarm(0);
            EXPECT_EQ(log.errorCount(), 0);
            EXPECT_TRUE(file.isGames(place.data() / file.name));
            expectOutsideUntouched(place, trace);
            const bool regular = k.kind == Kind::Big || k.kind == Kind::Deep || k.kind == Kind::HardLink;
            for (const auto& n : stale) {
                EXPECT_EQ(fs::exists(fs::symlink_status(place.data() / n)), !regular)
                    << n << ": a stale regular file is removed, anything else is left";
            }
            EXPECT_TRUE(fs::exists(fs::symlink_status(place.data() / alive)))
                << "a live write's file is kept";
        }
    }
}

TEST(DataFileRules, JsonNestingIsMeasuredOnTheRawText) {
    EXPECT_EQ(engine::platform::jsonNesting(R"({"a": [1, {"b": "[[[{{{"}]})"), 3u);
    EXPECT_EQ(engine::platform::jsonNesting(R"({"a": "\"[[["})"), 1u)
        << "an escaped quote stays in the string";
    EXPECT_EQ(engine::platform::jsonNesting(std::string(200000, '[')), 200000u)
        << "broken text is measured too";
    EXPECT_EQ(engine::platform::jsonNesting("]]]}}"), 0u);
}

TEST(DataFileRules, ANewFileNeverReplacesWhatStandsAtItsName) {
    Place place;
    const fs::path at = place.data() / "shot.png";
    fs::create_symlink(place.victim(), at);
    auto written = engine::platform::writeNewDataFile(at, "png");
    EXPECT_TRUE(written.exists);
    EXPECT_TRUE(fs::is_symlink(at));
    fs::remove(at);
    written = engine::platform::writeNewDataFile(at, "png");
    EXPECT_FALSE(written.error) << *written.error;
    EXPECT_EQ(readAll(at), "png");
    EXPECT_TRUE(engine::platform::writeNewDataFile(at, "other").exists);
    EXPECT_EQ(readAll(at), "png");
    expectOutsideUntouched(place, "new file");
    EXPECT_EQ(std::distance(fs::directory_iterator(place.data()), {}), 1) << "no temporary file is left";
}

TEST(LogLines, ControlCharactersAreEscapedInEveryLine) {
    EXPECT_EQ(engine::escapeControlCharacters("data\nfolder\x1b[31m\tred\r\x7f\xc2\x9b"
                                              "ok \xc5\xbe"),
              "data\\nfolder\\x1b[31m\\tred\\r\\x7f\\xc2\\x9bok \xc5\xbe");
    engine::LogCapture log;
    engine::logInfo("data folder /tmp/a\nerror: forged");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].text, "data folder /tmp/a\\nerror: forged");
}

} // namespace
