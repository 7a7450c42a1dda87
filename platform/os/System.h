#pragma once
// What the game asks of the operating system: its own path and version.
#include <exception>
#include <string>

// Opens /dev/null on any of standard input, output and error that is closed.
// A launcher may start the game so; the next file the game opens (a lock, its
// signal pipe) would take that number, and a message meant for standard error
// would land in it. Call first thing.
void OpenStandardStreams();

std::string GetExePath();
// The display the game's windows go to, as a second copy names it: $DISPLAY
// on X11, "" on Windows (one desktop: the first copy is on it).
std::string DisplayName();
// Whether a line on standard error reaches the player who started the game:
// a terminal's on Linux; on Windows a game started from Explorer or the Start
// menu has nobody reading it.
bool StandardErrorSeen();
// The lines of the usage that name what this system's game reads from its
// environment, each variable on its own line with what it is for.
std::string EnvironmentHelp();
// The version the build stamped into the executable ("" when it has none).
std::string ExecutableVersion();

// Writes "plumbo: <message>" to standard error, for what cannot be shown in a
// window, a line of its own for each line of the message (CR-separated).
// Messages are the game's Western text; the terminal's is UTF-8.
void ConsoleError(const std::string& message);
// The same for an error: its UTF-8 text where it has one, names in full.
void ConsoleError(const std::exception& error);
// Writes UTF-8 text as "plumbo: " lines, one for each CR-separated line.
void ConsoleLines(const std::string& utf8);
// The system's own part of the three above: UTF-8 lines, each ended by LF, to
// standard error (on a console as its characters).
void WriteStandardError(const std::string& lines);
