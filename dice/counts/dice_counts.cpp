/*
 * Each settled throw is added to an in-memory record, and the whole record is written back as JSON
 * after every throw. The record is read on first use for a folder and again when the folder
 * changes; reading passes from file to parser to tally checks, and the first failed check makes
 * the whole file unusable. Adding a throw, fetching the current counts and forgetting them share
 * one memory object owned by the current BehHry, so a reference handed out follows later changes.
 * A separate part works on a finished tally alone and tests its faces with a chi-square statistic.
 */
#include "dice/counts/dice_counts.h"

#include "engine/app/app.h"
#include "engine/core/log.h"
#include "engine/gui/notice.h"
#include "engine/platform/data_file.h"
#include "engine/platform/json.h"
#include "model/beh_hry.h"
#include "model/jhraci.h"

#include <cmath>

namespace counts {

namespace {

// Far above any count a device can reach, and exact in a double.
constexpr std::int64_t maxCount = std::int64_t{1} << 50;
// Counts files are a few hundred bytes; anything far larger is not one.
constexpr std::uintmax_t maxFileSize = 1 << 20;

using engine::json::Value;
using engine::json::View;

Value six(const std::array<std::int64_t, 6>& counts) {
    return Value(std::vector<long long>(counts.begin(), counts.end()));
}

// The key names here are the ones readTally looks up; change both together, or files written by
// one are rejected by the other.
Value tallyJson(const Tally& t) {
    Value j = Value::object();
    j.set("faces", six(t.faces));
    j.set("throws", six(t.throws));
    j.set("zeroThrows", six(t.zeroThrows));
    return j;
}

// Returns nothing on success and the reason otherwise. On failure `out` may already hold the first
// few counts, which is harmless because decode fills a local record and drops it on error.
std::optional<std::string> readSix(const View& j, const char* key, std::array<std::int64_t, 6>& out) {
    auto it = j.find(key);
    if (!it || !it->isArray() || it->size() != 6) {
        return std::string("\"") + key + "\" is not a list of six counts";
    }
    for (std::size_t i = 0; i < 6; ++i) {
        const View v = (*it)[i];
        // The integer test comes first, so get is reached only for integers. The upper bound also
        // keeps the sums in readTally and Tally::dice far from overflow.
        if (!v.isInteger() || v.get<long long>() < 0 || v.get<long long>() > maxCount) {
            return std::string("\"") + key + "\" holds " + v.dump() + ", not a count";
        }
        out[i] = v.get<long long>();
    }
    return std::nullopt;
}

std::optional<std::string> readTally(const View& j, const char* key, Tally& t) {
    auto it = j.find(key);
    if (!it || !it->isObject()) {
        return std::string("\"") + key + "\" is missing";
    }
    // Errors are nested from the inside out, for example: game: "faces" is not a list of six
    // counts.
    for (auto [name, field] : {std::pair{"faces", &t.faces}, std::pair{"throws", &t.throws},
                               std::pair{"zeroThrows", &t.zeroThrows}}) {
        if (auto e = readSix(*it, name, *field)) {
            return std::string(key) + ": " + *e;
        }
    }
    std::int64_t dice = 0;
    for (std::size_t n = 0; n < 6; ++n) {
        if (t.zeroThrows[n] > t.throws[n]) {
            return std::string(key) + ": more zero throws than throws of " + std::to_string(n + 1) + " dice";
        }
        // Index n stands for throws of n + 1 dice. One throw of one die and two of six give 1 + 12
        // = 13, so the faces must also sum to 13. With every count at the cap the sum is 21 times
        // 2^50, which still fits in 64 bits.
        dice += static_cast<std::int64_t>(n + 1) * t.throws[n];
    }
    if (dice != t.dice()) {
        return std::string(key) + ": the faces do not add up to the dice thrown";
    }
    return std::nullopt;
}

// Compares slot by slot rather than by totals. It holds for records built here because recordThrow
// adds each throw to both tallies.
bool within(const Tally& part, const Tally& whole) {
    for (std::size_t i = 0; i < 6; ++i) {
        if (part.faces[i] > whole.faces[i] || part.throws[i] > whole.throws[i] ||
            part.zeroThrows[i] > whole.zeroThrows[i]) {
            return false;
        }
    }
    return true;
}

std::int64_t markOf(const jHraci& players) {
    std::int64_t sum = 0;
    for (std::int32_t i = 0; i < players.pocHracov; ++i) {
        sum += players.getHrac(i).getPocHodov();
    }
    return sum;
}

struct Memory {
    bool loaded = false;
    std::filesystem::path folder;
    Record record;
    // The file could not be read at all: it is left as it is and this run does not write over it.
    bool mustNotOverwrite = false;
    bool refusalLogged = false;
};

// What was not kept fails the run's exit status, and the player hears of it on the screen; the log line says
// why.
void failRun() {
    // Without an app there is neither an exit status nor a screen, so this does nothing and the
    // caller's log line is the only trace.
    if (engine::hasApp()) {
        engine::app().setExitStatus(1);
        engine::gui::showNotice("The dice counts could not be kept (see tambrel.log).");
    }
}

Memory& memory() {
    return BehHry::aktualny().owned<Memory>();
}

Memory& loadedFor(const std::filesystem::path& folder) {
    Memory& m = memory();
    if (!m.loaded || m.folder != folder) {
        // Marked as loaded before reading, so a failed read is not repeated at every throw. The
        // assignment also clears the overwrite ban and the logged flag, which belonged to the
        // previous folder.
        m = Memory{true, folder, {}};
        if (!folder.empty()) {
            Loaded l = loadFromFolder(folder);
            if (!l.error.empty()) {
                engine::logError(l.error);
            }
            m.record = l.record;
            m.mustNotOverwrite = l.mustNotOverwrite;
        }
    }
    return m;
}

} // namespace

void Tally::add(const rules::Counts& thrown) {
    const int n = rules::countOf(thrown);
    // Checked before anything is added, so an out-of-range throw leaves the tally untouched and
    // the faces keep matching the dice thrown.
    if (n < 1 || n > 6) {
        return;
    }
    for (std::size_t f = 0; f < 6; ++f) {
        faces[f] += thrown[f];
    }
    ++throws[static_cast<std::size_t>(n - 1)];
    if (rules::isZeroThrow(thrown, n)) {
        ++zeroThrows[static_cast<std::size_t>(n - 1)];
    }
}

std::int64_t Tally::dice() const {
    std::int64_t n = 0;
    for (std::int64_t f : faces) {
        n += f;
    }
    return n;
}

std::string encode(const Record& r) {
    // Written in this order, for whoever opens the file.
    Value j = Value::object();
    j.set("version", 1);
    j.set("gameMark", r.gameMark);
    j.set("game", tallyJson(r.game));
    j.set("all", tallyJson(r.all));
    return j.dump(1, engine::json::Keys::AsWritten) + "\n";
}

Decoded decode(std::string_view text) {
    Decoded d;
    const Value j = Value::parse(text);
    if (j.isDiscarded() || !j.isObject()) {
        d.error = "not a JSON object";
        return d;
    }
    if (auto v = j.find("version"); !v || !(*v == Value(1))) {
        d.error = "unknown version";
        return d;
    }
    // Filled locally and handed over only after all checks pass, so a set `record` means a fully
    // checked one.
    Record r;
    auto mark = j.find("gameMark");
    if (!mark || !mark->isInteger() || mark->get<long long>() < 0) {
        d.error = "\"gameMark\" is not a count";
        return d;
    }
    r.gameMark = mark->get<long long>();
    if (auto e = readTally(j, "game", r.game)) {
        d.error = *e;
        return d;
    }
    if (auto e = readTally(j, "all", r.all)) {
        d.error = *e;
        return d;
    }
    if (!within(r.game, r.all)) {
        d.error = "this game holds more than all games";
        return d;
    }
    d.record = r;
    return d;
}

Decoded readFile(const std::filesystem::path& file) {
    return readFile(file, nullptr);
}

Decoded readFile(const std::filesystem::path& file, bool* unreadable) {
    Decoded d;
    engine::platform::DataFileRead r = engine::platform::readJsonFile(file, maxFileSize);
    // Set before the early returns, so the caller gets an answer on every path.
    if (unreadable) {
        *unreadable = r.status == engine::platform::DataFileRead::Status::Unreadable;
    }
    if (r.status == engine::platform::DataFileRead::Status::Missing) {
        d.error = file.string() + ": no such file";
        return d;
    }
    if (r.status != engine::platform::DataFileRead::Status::Read) {
        d.error = r.error;
        return d;
    }
    d = decode(r.bytes);
    // Only decode's errors lack the file name; the read error above is passed on as it came.
    if (!d.record) {
        d.error = file.string() + ": " + d.error;
    }
    return d;
}

std::optional<std::string> writeFile(const std::filesystem::path& file, const Record& record) {
    return writeAtomically(file, encode(record), "the dice counts");
}

std::optional<std::string> writeAtomically(const std::filesystem::path& file, const std::string& text,
                                           const std::string& what) {
    if (auto e = engine::platform::writeDataFile(file, text)) {
        return "cannot write " + what + " " + file.string() + ": " + *e;
    }
    return std::nullopt;
}

Loaded loadFromFolder(const std::filesystem::path& folder) {
    Loaded l;
    const std::filesystem::path file = folder / fileName;
    std::error_code ec;
    // The link itself is examined, so a dangling link counts as present and goes on to readFile. A
    // failed status query is not reported as not_found either, and is left for the read to
    // explain.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        return l;
    }
    bool unreadable = false;
    Decoded d = readFile(file, &unreadable);
    if (d.record) {
        l.record = *d.record;
        return l;
    }
    if (unreadable) {
        // Out of reach, not damaged: counting over it would lose what it holds.
        l.mustNotOverwrite = true;
        l.error = "cannot read the dice counts " + d.error +
                  "; it is left as it is, counting starts again and this run will not write over it";
        return l;
    }
    const engine::platform::SetAside aside = engine::platform::setAside(file);
    l.mustNotOverwrite = !aside.kept;
    l.error = "cannot read the dice counts " + d.error + "; " +
              (aside.kept ? "kept it as " + aside.kept->string() + " and started counting again"
                          : "it could not be renamed aside (" + aside.error +
                                "), counting starts again and this run will not write over it");
    return l;
}

void recordThrow(const std::filesystem::path& folder, const rules::Counts& thrown, const jHraci& players) {
    Memory& m = loadedFor(folder);
    const std::int64_t mark = markOf(players);
    // The current throw is already in the mark, so the same game must exceed the stored one: 12
    // then 13 continues, 12 then 1 starts afresh. Equality also means a new game, as when a game
    // of one throw is followed by another game's first throw.
    if (mark <= m.record.gameMark) {
        m.record.game = Tally{};
    }
    m.record.gameMark = mark;
    m.record.game.add(thrown);
    m.record.all.add(thrown);
    // By now the throw is counted in memory, so current() shows it even when nothing is written.
    if (folder.empty()) {
        return;
    }
    if (m.mustNotOverwrite) {
        // Said once: the load's line told why, and every throw would repeat it.
        if (!m.refusalLogged) {
            engine::logError("the dice counts are not kept: " + (folder / fileName).string() +
                             " could not be read at the start and is left as it was");
            m.refusalLogged = true;
        }
        failRun();
        return;
    }
    // A failed write loses nothing held in memory; the next throw tries again with the whole
    // record, including this one.
    if (auto e = writeFile(folder / fileName, m.record)) {
        engine::logError(*e);
        failRun();
    }
}

Tally thisGame(const Record& record, const jHraci& players) {
    // Strictly less, unlike in recordThrow: between throws an equal mark is the same game. With a
    // stored mark of 12, players at 12 see its counts and players at 0 see an empty tally.
    return markOf(players) < record.gameMark ? Tally{} : record.game;
}

const Record& current(const std::filesystem::path& folder) {
    // The reference points into the shared memory: forget() or a call with another folder replaces
    // what it shows.
    return loadedFor(folder).record;
}

void forget() {
    memory() = Memory{};
}

double chiSquareP5(double x) {
    if (x <= 0) {
        return 1.0;
    }
    // Q(5/2, x/2) in closed form: erfc(sqrt(x/2)) + sqrt(2/pi) e^(-x/2) (sqrt(x) + x^(3/2)/3).
    const double pi = 3.14159265358979323846;
    const double s = std::sqrt(x);
    // The term x * s / 3 is x^(3/2)/3 with the root reused. As a check, x = 11.07 gives about 0.05
    // and x = 20.52 about 0.001.
    return std::erfc(std::sqrt(x / 2)) + std::sqrt(2 / pi) * std::exp(-x / 2) * (s + x * s / 3);
}

FaceCheck checkFaces(const Tally& t) {
    FaceCheck c;
    const auto n = static_cast<double>(t.dice());
    // An empty tally would divide by zero below; the defaults returned instead are p = 1 and
    // TooFew.
    if (n <= 0) {
        return c;
    }
    const double expected = n / 6;
    for (std::size_t f = 0; f < 6; ++f) {
        const auto k = static_cast<double>(t.faces[f]);
        c.share[f] = k / n;
        // For 60 dice, 10 are expected per face; faces of 15, 5, 10, 10, 10, 10 give 2.5 + 2.5 =
        // 5, a p-value of about 0.42 and nothing unusual.
        c.chi2 += (k - expected) * (k - expected) / expected;
    }
    c.p = chiSquareP5(c.chi2);
    // The sample size is tested first, so a small tally cannot be called Unusual however skewed it
    // is. Exactly 30 dice give 5 per face and are enough. The statistic and p-value are filled in
    // even for TooFew.
    c.verdict = expected < 5 ? Verdict::TooFew : c.p < 0.001 ? Verdict::Unusual : Verdict::NothingUnusual;
    return c;
}

} // namespace counts
