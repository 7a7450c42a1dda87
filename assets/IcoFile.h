#pragma once
// The game's icon as a Windows icon file (.ico) for the executable's
// resources: every size of IconSizes, each a 32-bit picture with its alpha
// and the 1-bit mask older parts of Windows still read.
#include <cstdint>
#include <vector>

std::vector<std::uint8_t> IcoFileBytes();
