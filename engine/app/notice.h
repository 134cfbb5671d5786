#pragma once
// Messages that the player has to read, about the run rather than the game: the saved game could not be
// read, the data folder is in use. In a run that a person watches (a window without a script) each is a
// modal window above every scene, one at a time in order, with one button; elsewhere nobody would read
// it, and nothing is drawn. Whoever tells the player also logs the line: the log is where it is kept. The
// notices, and whether they are drawn, are the running App's: a new App starts with none of the last one's.

#include <string>

namespace engine {

enum class NoticeButton {
    Ok,   // "OK" closes the window and the game goes on
    Quit, // "Quit" ends the run: the game cannot go on
};

void tellPlayer(std::string title, std::string text, NoticeButton button = NoticeButton::Ok);
// Whether notices are drawn; off until the entry point of a watched run turns it on.
void showNotices(bool shown);
// A notice waits to be closed.
bool noticePending();
// Drops every notice (tests).
void clearNotices();

// Engine internal, called by the App as it begins: what was told, or shown, while no App ran (the entry
// point's checks before the window opens) becomes this App's.
void takeNoticesToldBefore();

} // namespace engine
