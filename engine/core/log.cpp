#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
std::ofstream& file() {
    static std::ofstream f;
    return f;
}

void emit(LogLevel level, std::string_view line) {
    const char* tag = level == LogLevel::Error ? "error: " : "info: ";
    if (sink()) {
        sink()(level, line);
    } else {
        std::cerr << tag << line << '\n';
    }
    if (file().is_open()) {
        file() << tag << line << '\n';
        file().flush();
    }
}
} // namespace

void logInfo(std::string_view line) { emit(LogLevel::Info, line); }
void logError(std::string_view line) { emit(LogLevel::Error, line); }

bool openLogFile(const std::string& path) {
    closeLogFile();
    file().open(path, std::ios::app);
    return file().is_open();
}

void closeLogFile() {
    if (file().is_open()) {
        file().close();
    }
}

void setLogSink(LogSink s) { sink() = std::move(s); }

LogCapture::LogCapture() {
    setLogSink([this](LogLevel level, std::string_view text) { lines_.push_back({level, std::string(text)}); });
}

LogCapture::~LogCapture() { setLogSink(nullptr); }

int LogCapture::errorCount() const {
    int n = 0;
    for (const auto& l : lines_) {
        n += l.level == LogLevel::Error ? 1 : 0;
    }
    return n;
}

} // namespace engine
