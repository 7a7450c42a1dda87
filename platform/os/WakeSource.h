#pragma once
// Something besides the windows that can have work for the loop, in the form
// the system's wait watches: a descriptor that turns readable on POSIX, the
// HANDLE of an event that is set on Windows.
#include <cstdint>

using TWakeSource = std::intptr_t;
inline constexpr TWakeSource NoWakeSource = -1;
