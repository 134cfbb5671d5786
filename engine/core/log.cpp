#include "engine/core/log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {
LogSink& sink() {
    static LogSink s;
    return s;
}
// The log file's descriptor, or -1.
int& file() {
    static int fd = -1;
    return fd;
}
std::string& fileProblem() {
    static std::string p;
    return p;
}

void writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return; // a log that cannot be written must not stop the game; stderr still has the line
        }
        done += static_cast<std::size_t>(n);
    }
}

void emit(LogLevel level, std::string_view raw) {
    const char* tag = level == LogLevel::Error ? "error: " : "info: ";
    const std::string line = escapeControlCharacters(raw);
    if (sink()) {
        sink()(level, line);
    } else {
        std::cerr << tag << line << '\n';
    }
    if (file() >= 0) {
        writeAll(file(), tag + line + '\n');
    }
}
} // namespace

std::string escapeControlCharacters(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    auto escape = [&](std::string& out, unsigned char u) {
        out += "\\x";
        out += hex[u >> 4];
        out += hex[u & 15];
    };
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        if (u == '\n') {
            out += "\\n";
        } else if (u == '\r') {
            out += "\\r";
        } else if (u == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7f) {
            escape(out, u);
        } else if (u == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // The C1 controls in UTF-8 (a terminal may take U+009B for the start of a command).
            escape(out, u);
            escape(out, static_cast<unsigned char>(text[++i]));
        } else {
            out += text[i];
        }
    }
    return out;
}

void logInfo(std::string_view line) {
    emit(LogLevel::Info, line);
}
void logError(std::string_view line) {
    emit(LogLevel::Error, line);
}

bool openLogFile(const std::string& path) {
    closeLogFile();
    fileProblem().clear();
    // Never through a link (a dangling one would create its target elsewhere) and never waiting on a pipe
    // planted at the name.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        fileProblem() = errno == ELOOP ? "it is a link, which is not followed" : std::strerror(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1) {
        // A second name of the same file may be anyone's file: appending to it would write outside the
        // folder.
        fileProblem() = !S_ISREG(st.st_mode)
                            ? "not a regular file"
                            : "it has " + std::to_string(st.st_nlink) + " names (a hard link)";
        ::close(fd);
        return false;
    }
    ::fcntl(fd, F_SETFL, O_WRONLY | O_APPEND);
    file() = fd;
    return true;
}

const std::string& logFileProblem() {
    return fileProblem();
}

void closeLogFile() {
    if (file() >= 0) {
        ::close(file());
        file() = -1;
    }
}

void setLogSink(LogSink s) {
    sink() = std::move(s);
}

LogCapture::LogCapture() {
    setLogSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() {
    setLogSink(nullptr);
}

int LogCapture::errorCount() const {
    int n = 0;
    for (const auto& l : lines_) {
        n += l.level == LogLevel::Error ? 1 : 0;
    }
    return n;
}

} // namespace engine
