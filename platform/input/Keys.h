#pragma once
// Keys as Windows virtual-key codes, the numbering the settings file stores,
// and the modifier set (shared with the backends).
#include <cstdint>

#include "platform/input/Input.h"

// windows.h names the same codes as macros: where it came first, its names serve.
#ifndef VK_BACK
enum : std::uint16_t {
  VK_BACK = 8, VK_TAB = 9, VK_CLEAR = 12, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17,
  VK_MENU = 18, VK_PAUSE = 19, VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33,
  VK_NEXT = 34, VK_END = 35, VK_HOME = 36, VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40,
  VK_SNAPSHOT = 44, VK_INSERT = 45, VK_DELETE = 46, VK_NUMPAD0 = 96, VK_MULTIPLY = 106,
  VK_ADD = 107, VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111, VK_F1 = 112, VK_F2 = 113,
  VK_F3 = 114, VK_F4 = 115, VK_F5 = 116, VK_NUMLOCK = 144, VK_SCROLL = 145,
};
#endif
