#pragma once
// Text for the message dialog that keeps it within the main window's width.
#include <string>

// The dialog breaks lines only at spaces, so a word longer than a line (a
// path, mostly) would widen it past the window and even the screen. Such a
// word is broken after a slash (or backslash) where it has one, else at the width, into
// pieces of at most 38 characters, which keep the dialog within the main
// window's 446 pixels. An ampersand is doubled: alone it would mark an
// accelerator. The text is the game's Western text, lines separated by CR.
std::string FitDialogText(const std::string& text);
