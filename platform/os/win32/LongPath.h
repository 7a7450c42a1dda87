#pragma once
// Paths as the system's file calls take them beyond 260 characters: the
// extended-length form ("\\?\C:\...", "\\?\UNC\server\share\..."), made
// absolute and with its separators and dots resolved first, since the system
// takes that form literally. And back: the form the player knows.
#include <string>

std::wstring LongPath(const std::string& utf8);
// "\\?\C:\x" as "C:\x", "\\?\UNC\server\share" as "\\server\share"; any
// other path as it is.
std::string ShortForm(const std::wstring& path);
