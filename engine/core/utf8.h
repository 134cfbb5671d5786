#pragma once
// UTF-8 at the edges of the game. Text from outside (a key press, an input method, the clipboard, a
// script) may hold any bytes; it is made valid once where it enters, so that everything downstream (the
// widgets, the save file, the JSON of the game state) can take valid UTF-8 for granted.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The length in bytes of the valid sequence at the start of `text`, or 0 when it starts none: overlong
// forms, surrogates, code points above U+10FFFF, stray continuation bytes and cut-off sequences are
// invalid.
std::size_t validUtf8SequenceAt(std::string_view text);

// `text` without its invalid sequences (each byte that starts no valid sequence is dropped; the valid
// characters around it stay as they were).
std::string dropInvalidUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);

// Characters (code points) of a valid UTF-8 text.
std::size_t utf8Length(std::string_view s);
// The first `count` characters of a valid UTF-8 text (all of it when it is shorter), without reading
// past them: a prefix of a text of megabytes costs only the prefix.
std::string_view utf8Prefix(std::string_view s, std::size_t count);

} // namespace engine
