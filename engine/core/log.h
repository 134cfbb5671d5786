#pragma once
// Info and error log lines. Every line goes to stderr and, once a log file is opened, to that file too, with
// its control characters escaped, so that a name from a file or the command line can neither split a line
// nor reach the terminal as a command. Tests capture the lines to check what a failure reported.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

void logInfo(std::string_view line);
void logError(std::string_view line);

// The text with every control character (C0, DEL and the C1 range) written as an escape: \n, \x1b.
std::string escapeControlCharacters(std::string_view text);

// Appends every further line to this file as well (the app opens one in the data folder). The name is
// opened without following a link and without waiting, and only a regular file with no other name (no hard
// link) is appended to. Returns false when the file cannot be opened or is refused, with the reason in
// logFileProblem(); logging to stderr goes on either way.
bool openLogFile(const std::string& path);
const std::string& logFileProblem();
void closeLogFile();

// Replaces the stderr sink (nullptr restores it). Used by tests to collect lines.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);

// Collects the lines logged during its lifetime instead of printing them.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Line {
        LogLevel level;
        std::string text;
    };
    const std::vector<Line>& lines() const { return lines_; }
    int errorCount() const;

private:
    std::vector<Line> lines_;
};

} // namespace engine
