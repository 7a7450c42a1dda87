#pragma once
// The moves a player holds down: each acts again on its own beat, after the
// system's delay and then at its rate, until its own key is let go, whatever
// other keys come and go meanwhile (the system repeats only the newest key).
#include <cstdint>
#include <vector>

#include "platform/backend/Backend.h"

class THeldKeys {
 public:
  void SetRate(TKeyRepeatRate rate) { FRate = rate; }
  // A key pressed (not a repeat): its first repeat is the delay away. Pressed
  // again while held (a release that never came), it starts over.
  void Press(std::uint16_t key, std::int64_t now);
  void Release(std::uint16_t key);
  // Every key let go at once (the window lost the keyboard to a dialog).
  void Clear() { FHeld.clear(); }
  bool Empty() const { return FHeld.empty(); }
  bool Holds(std::uint16_t key) const;
  // When the next repeat is due; only when a key is held.
  std::int64_t NextDue() const;
  // The keys whose repeat is due by NOW, in the order they were pressed, each
  // once: repeats a busy moment missed are not made up.
  std::vector<std::uint16_t> Due(std::int64_t now);

 private:
  struct THeld {
    std::uint16_t Key;
    std::int64_t Due;
  };
  TKeyRepeatRate FRate;
  std::vector<THeld> FHeld;
};
