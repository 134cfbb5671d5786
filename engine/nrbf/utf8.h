#pragma once
// UTF-8 checks for the strings of a stream. The format stores strings as UTF-8; a stream written by a
// conforming writer never holds an invalid sequence, so the reader rejects them and the writer repairs them.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine::nrbf {

// The offset of the first byte that does not start a valid UTF-8 sequence (overlong forms, surrogates and
// code points above U+10FFFF are invalid), or nullopt when the whole text is valid.
std::optional<std::size_t> firstInvalidUtf8(std::string_view text);

// The text with every invalid sequence replaced by U+FFFD, as the platform's own encoder does.
std::string repairUtf8(std::string_view text);
// The length in bytes of repairUtf8(text), found without making it.
std::size_t repairedUtf8Size(std::string_view text);

// Decodes one code point at the start of text; returns its length in bytes, or 0 when invalid or cut short.
std::size_t decodeUtf8(std::string_view text, char32_t& code);

// Appends the UTF-8 form of a valid code point.
void appendUtf8(std::string& out, char32_t code);

} // namespace engine::nrbf
