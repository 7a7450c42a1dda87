#pragma once
// The game from the application object on: creates the main window, runs the
// loop, and takes the window apart again. The entry (Main.cpp) decides first
// whether this copy may run at all.
#include <string>

// Needs the application object; the settings file is settingsPath. Returns the
// exit code: 0, or 1 when an error at the end could only go to standard error.
int RunPlumbo(const std::string& settingsPath);

// A second copy started on another display than the first: the note in the
// game's message box (OK) on this copy's display, where the player looks.
// Needs the application object; nothing when there is no display.
void ShowSecondCopyNote(const std::string& note);
