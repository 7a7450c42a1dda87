#pragma once
// What the game asks of the operating system: its own path and version.
#include <string>

std::string GetExePath();
// The version the build stamped into the executable ("" when it has none).
std::string ExecutableVersion();
