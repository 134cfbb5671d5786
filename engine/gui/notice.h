#pragma once
// One line told to the player at the bottom of the screen, above every scene, for a few seconds of real time:
// for a problem a player should hear of at once (a setting or the counts that could not be kept), while the
// log keeps the details.

#include <string>

namespace engine::gui {

// Shows `text` for `seconds` of real time (paused game time does not hold it), replacing a notice shown now.
void showNotice(std::string text, double seconds = 8);
// The notice shown now, or "" (tests).
std::string noticeShown();

} // namespace engine::gui
