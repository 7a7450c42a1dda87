#pragma once
// The keys of the five actions, as Windows virtual-key codes (the codes the
// settings file stores); 0 is no key.
#include <cstdint>

#include "platform/input/Keys.h"

struct TKeyBindings {
  std::uint16_t Left = VK_LEFT;
  std::uint16_t Rotate = VK_UP;  // a quarter turn counter-clockwise
  std::uint16_t RotateCW = 0;    // shown in the key dialog, bound to nothing
  std::uint16_t Right = VK_RIGHT;
  std::uint16_t FastDown = VK_DOWN;
  std::uint16_t Drop = VK_SPACE;
  friend bool operator==(const TKeyBindings&, const TKeyBindings&) = default;
};
