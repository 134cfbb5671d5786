/*
 * Checks, cleans, counts and cuts UTF-8 text byte by byte. validUtf8SequenceAt judges the one
 * sequence at the front of a view, and dropInvalidUtf8 and isValidUtf8 step through a text by the
 * length it returns. utf8Length and utf8Prefix skip that check and count the bytes that are not
 * continuation bytes.
 */
#include "engine/core/utf8.h"

namespace engine {

std::size_t validUtf8SequenceAt(std::string_view text) {
    if (text.empty()) {
        return 0;
    }
    // Plain char may be signed: without the cast 0xC3 would be negative and pass for ASCII.
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char c = byte(0);
    if (c < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    // The second byte's range rules out overlong forms (E0, F0), surrogates (ED) and code points above
    // U+10FFFF (F4); C0, C1 and F5 to FF start nothing.
    unsigned char lo = 0x80, hi = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test comes first, so byte(1) is not read past the end.
    if (text.size() < length || byte(1) < lo || byte(1) > hi) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return length;
}

std::string dropInvalidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = validUtf8SequenceAt(text.substr(i));
        if (n == 0) {
            // Skips one byte only: in E2 41 the E2 goes and the A stays.
            ++i;
        } else {
            out.append(text.substr(i, n));
            i += n;
        }
    }
    return out;
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = validUtf8SequenceAt(text.substr(i));
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::size_t utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        n += (c & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

std::string_view utf8Prefix(std::string_view s, std::size_t count) {
    std::size_t n = 0, i = 0;
    for (; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            // Stops at the lead byte of the next character, so the last one kept has all its
            // bytes.
            if (n == count) {
                break;
            }
            ++n;
        }
    }
    return s.substr(0, i);
}

} // namespace engine
