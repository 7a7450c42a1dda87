#pragma once
// The keys of the five actions, as Windows virtual-key codes (the codes the
// settings file stores); 0 is no key.
#include <cstdint>

struct TKeyBindings {
  std::uint16_t Left = 37;      // left arrow
  std::uint16_t Rotate = 38;    // up arrow; a quarter turn counter-clockwise
  std::uint16_t RotateCW = 0;   // shown in the key dialog, bound to nothing
  std::uint16_t Right = 39;     // right arrow
  std::uint16_t FastDown = 40;  // down arrow
  std::uint16_t Drop = 32;      // space bar
  friend bool operator==(const TKeyBindings&, const TKeyBindings&) = default;
};
