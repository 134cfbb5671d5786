#pragma once
// Info and error log lines. Every line goes to stderr and, once a log file is opened, to that file too.
// Tests capture the lines to check what a failure reported.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

void logInfo(std::string_view line);
void logError(std::string_view line);

// Appends every further line to this file as well (the app opens one in the data folder).
// Returns false when the file cannot be opened; logging to stderr goes on either way.
bool openLogFile(const std::string& path);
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
