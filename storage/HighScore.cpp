/*
 * Keeps a ranked table in memory and turns it into a tagged block of values and back. Insert finds
 * its place by scanning from the top, so it counts on the entries standing best first. Saving and
 * loading share CheckValue and the same order of values, so a change to one side needs the same
 * change on the other. Loading adds to whatever the table already holds.
 */
#include "storage/HighScore.h"

#include "platform/os/Errors.h"
#include "storage/ValueStream.h"

namespace {
const char* const ScoresLabel = "[scores]";
const char* const CheaterName = "CHEATER!";
}  // namespace

const THighScore::TEntry& THighScore::Entry(int index) const {
  if (index < 0 || index >= Count())
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
  return FEntries[std::size_t(index)];
}

void THighScore::SetDefaults() {
  FEntries.clear();
  for (int p = 0; p < HighScoreRows; ++p) FEntries.push_back({"Quelp", 10000 - 1000 * p});
}

bool THighScore::HoldsDefaults() const {
  THighScore defaults(FTag);
  defaults.SetDefaults();
  return FEntries == defaults.FEntries;
}

bool THighScore::Qualifies(std::int32_t score) const {
  if (score < 1) return false;
  // With the default table the tenth score is 1000, so 1000 enters and 999 does not.
  return Count() < HighScoreRows || score >= Scores(HighScoreRows - 1);
}

void THighScore::Insert(const std::string& name, std::int32_t score) {
  const int rows = std::min(Count(), HighScoreRows);
  // When no row is equalled or beaten, p stays past the last one: a full table then takes the
  // entry as its eleventh and drops it again below.
  int p = rows;
  for (int i = 0; i < rows; ++i)
    if (FEntries[std::size_t(i)].Score <= score) {
      p = i;
      break;
    }
  FEntries.insert(FEntries.begin() + p, TEntry{name, score});
  if (Count() > HighScoreRows) FEntries.erase(FEntries.begin() + HighScoreRows);
}

std::int32_t THighScore::CheckValue(const std::string& name, std::int32_t score) {
  std::uint32_t sum = std::uint32_t(score);  // wraps like the 32-bit original
  // Bytes count as 0 to 255, whatever the sign of char: "AB" with 100 gives 100 + 65 + 66 = 231.
  for (unsigned char c : name) sum += c;
  return std::int32_t(sum);
}

void THighScore::SaveToStream(TStream& stream) const {
  TValueWriter writer(stream);
  writer.PutString(FTag);
  for (int v : {1, 0, 0, 0}) writer.PutInteger(v);
  writer.PutListBegin();
  writer.PutString(ScoresLabel);
  for (const TEntry& e : FEntries) {
    writer.PutString(e.Name);
    writer.PutInteger(e.Score);
    writer.PutInteger(CheckValue(e.Name, e.Score));
  }
  writer.PutListEnd();
  writer.Flush();
}

void THighScore::LoadFromStream(TStream& stream) {
  TValueReader reader(stream);
  if (reader.GetString() != FTag) throw EReadError("Can't read saved game");
  // The four integers SaveToStream puts after the tag are read only to step over them.
  for (int i = 0; i < 4; ++i) reader.GetInteger();
  reader.ExpectListBegin();
  reader.GetString();
  int rejected = 0;
  while (!reader.AtListEnd()) {
    std::string name = reader.GetString();
    const std::int32_t score = reader.GetInteger();
    const std::int32_t expected = CheckValue(name, score);
    if (reader.GetInteger() == expected)
      FEntries.push_back({std::move(name), score});
    else
      ++rejected;
  }
  for (int i = 0; i < rejected; ++i) FEntries.push_back({CheaterName, 0});
  reader.ExpectListEnd();
}
