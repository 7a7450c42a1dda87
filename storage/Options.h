#pragma once
// The choices of the key dialog beyond the keys: the game type, the background
// and the two sound switches. Stored in the settings file's options block only
// when one differs from these defaults.
#include <cstdint>

enum class TGameType : std::int32_t { Plumbo = 0, Sixtile = 1 };

struct TOptions {
  TGameType GameType = TGameType::Plumbo;
  bool Background = true;  // the colour waves behind every window
  bool Muzax = false;      // the tune while a game runs
  bool SoundFX = false;    // the sounds of moves, turns, rows and ends
  friend bool operator==(const TOptions&, const TOptions&) = default;
};
