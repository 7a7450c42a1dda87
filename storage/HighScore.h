#pragma once
// The ten best results, best first, and their block in the settings file. Each
// stored entry carries a check value, so a score edited in the file is refused.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/Streams.h"

inline constexpr int HighScoreRows = 10;

// The tag that opens each game type's block: Plumbo's table and Sixtile's.
inline constexpr const char* PlumboScoreTag = "PLU";
inline constexpr const char* SixtileScoreTag = "SIX";

class THighScore {
 public:
  struct TEntry {
    std::string Name;  // bytes as typed and stored (Windows-1252)
    std::int32_t Score = 0;
    friend bool operator==(const TEntry&, const TEntry&) = default;
  };

  // An empty table whose block opens with `tag` (Plumbo's by default), and
  // reads only a block that does.
  THighScore() : FTag(PlumboScoreTag) {}
  explicit THighScore(std::string tag) : FTag(std::move(tag)) {}
  const std::string& Tag() const { return FTag; }

  int Count() const { return int(FEntries.size()); }
  // Raise EStringListError "List index out of bounds (%d)" outside the list.
  const std::string& Names(int index) const { return Entry(index).Name; }
  std::int32_t Scores(int index) const { return Entry(index).Score; }

  void SetDefaults();
  // Holds exactly the ten entries SetDefaults gives.
  bool HoldsDefaults() const;
  // A score enters when it is at least 1 and at least the tenth entry's score;
  // while the table is short of ten, any score of 1 or more enters.
  bool Qualifies(std::int32_t score) const;
  // Puts the entry above the first one it equals or beats among the first ten,
  // then drops the eleventh entry, if there is one.
  void Insert(const std::string& name, std::int32_t score);

  static std::int32_t CheckValue(const std::string& name, std::int32_t score);

  void SaveToStream(TStream& stream) const;
  // Appends the block's entries; entries whose check value fails come back as
  // "CHEATER!" with score 0, after all the others. A block with another tag
  // raises EReadError "Can't read saved game".
  void LoadFromStream(TStream& stream);

 private:
  const TEntry& Entry(int index) const;
  std::string FTag;
  std::vector<TEntry> FEntries;
};
