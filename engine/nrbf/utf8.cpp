#include "engine/nrbf/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace engine::nrbf {

std::size_t decodeUtf8(std::string_view text, char32_t& code) {
    if (text.empty()) {
        return 0;
    }
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char b0 = byte(0);
    if (b0 < 0x80) {
        code = b0;
        return 1;
    }
    std::size_t length = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        length = 2;
        code = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3;
        code = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4;
        code = b0 & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        return 0;
    }
    return length;
}

std::optional<std::size_t> firstInvalidUtf8(std::string_view text) {
    // Saved logs run to megabytes and are read at every start, so this is the hot loop of loading: plain
    // ASCII is skipped up to eight bytes at a time and every multi-byte form is checked inline.
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const unsigned char* p = begin;
    const unsigned char* end = begin + text.size();
    auto continuation = [](unsigned char b) { return (b & 0xC0) == 0x80; };
    while (p < end) {
        if (end - p >= 8) {
            std::uint64_t chunk;
            std::memcpy(&chunk, p, 8);
            std::uint64_t high = chunk & 0x8080808080808080ULL;
            if (high == 0) {
                p += 8;
                continue;
            }
            // Skip the plain bytes before the first one with its high bit set (the lowest byte comes first).
            p += std::countr_zero(high) / 8;
        }
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::ptrdiff_t left = end - p;
        if (c >= 0xC2 && c <= 0xDF) {
            if (left < 2 || !continuation(p[1])) {
                return static_cast<std::size_t>(p - begin);
            }
            p += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // E0 must not be overlong; ED must not encode a surrogate.
            unsigned char lo = c == 0xE0 ? 0xA0 : 0x80;
            unsigned char hi = c == 0xED ? 0x9F : 0xBF;
            if (left < 3 || p[1] < lo || p[1] > hi || !continuation(p[2])) {
                return static_cast<std::size_t>(p - begin);
            }
            p += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            // F0 must not be overlong; F4 must stay within U+10FFFF.
            unsigned char lo = c == 0xF0 ? 0x90 : 0x80;
            unsigned char hi = c == 0xF4 ? 0x8F : 0xBF;
            if (left < 4 || p[1] < lo || p[1] > hi || !continuation(p[2]) || !continuation(p[3])) {
                return static_cast<std::size_t>(p - begin);
            }
            p += 4;
        } else {
            return static_cast<std::size_t>(p - begin);
        }
    }
    return std::nullopt;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (code >> 6)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (code >> 12)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (code >> 18)));
        out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
}

std::size_t repairedUtf8Size(std::string_view text) {
    std::size_t size = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code;
        std::size_t length = decodeUtf8(text.substr(i), code);
        size += length == 0 ? 3 : length;
        i += length == 0 ? 1 : length;
    }
    return size;
}

std::string repairUtf8(std::string_view text) {
    std::string out;
    // Exactly, not by doubling: a long damaged text would otherwise take twice its room while it grows.
    out.reserve(repairedUtf8Size(text));
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t code;
        std::size_t length = decodeUtf8(text.substr(i), code);
        if (length == 0) {
            appendUtf8(out, 0xFFFD);
            ++i;
        } else {
            out.append(text.substr(i, length));
            i += length;
        }
    }
    return out;
}

} // namespace engine::nrbf
