/*
 * Maps the options to integers and back through one table, Pairs, which joins each label to a
 * field of TStored and its highest value. Writing, reading and the test for defaults all walk that
 * table, so a new option needs a field, a row in Pairs, and its conversion in both Stored and
 * Apply. The score table follows the list as a block with its own tag.
 */
#include "storage/OptionsBlock.h"

#include <string>

#include "platform/os/Errors.h"
#include "storage/KeyBindings.h"

namespace {

const char* const OptionsLabel = "[options]";

// The pairs as integers, in the order they are written.
struct TStored {
  std::int32_t RotateCW, GameType, Background, Muzax, SoundFX;
};

TStored Stored(std::uint16_t rotateCW, const TOptions& o) {
  // Filled by position, so this order must match the fields of TStored.
  return {rotateCW, std::int32_t(o.GameType), o.Background ? 1 : 0, o.Muzax ? 1 : 0, o.SoundFX ? 1 : 0};
}

const TStored Defaults = Stored(TKeyBindings{}.RotateCW, TOptions{});

struct TPair {
  const char* Label;
  std::int32_t TStored::*Field;
  std::int32_t Highest;  // every value runs from 0 to this
};
const TPair Pairs[] = {
    {"[rotatecw]", &TStored::RotateCW, 65535}, {"[gametype]", &TStored::GameType, 1},
    {"[background]", &TStored::Background, 1}, {"[muzax]", &TStored::Muzax, 1},
    {"[soundfx]", &TStored::SoundFX, 1},
};

// Puts one value read into the target; out of range, it is the default.
void Apply(const TPair& pair, std::int32_t value, const TOptionsTarget& target) {
  // A game type of 2 becomes 0, while a background of 7 becomes 1, since that switch is on by
  // default.
  if (value < 0 || value > pair.Highest) value = Defaults.*pair.Field;
  TOptions none;
  // Starts from what the target holds now, so writing all the fields back below changes just this
  // one.
  TStored s = Stored(target.RotateCW ? *target.RotateCW : 0, target.Options ? *target.Options : none);
  s.*pair.Field = value;
  if (target.RotateCW) *target.RotateCW = std::uint16_t(s.RotateCW);
  if (target.Options) {
    target.Options->GameType = TGameType(s.GameType);
    target.Options->Background = s.Background != 0;
    target.Options->Muzax = s.Muzax != 0;
    target.Options->SoundFX = s.SoundFX != 0;
  }
}

}  // namespace

bool OptionsAreDefault(const TOptionsValues& values) {
  const TStored s = Stored(values.RotateCW, values.Options);
  for (const TPair& p : Pairs)
    if (s.*p.Field != Defaults.*p.Field) return false;
  return !values.SixtileScores || values.SixtileScores->HoldsDefaults();
}

void WriteOptionsBlock(TValueWriter& writer, TStream& stream, const TOptionsValues& values) {
  const TStored s = Stored(values.RotateCW, values.Options);
  writer.PutListBegin();
  writer.PutString(OptionsLabel);
  for (const TPair& p : Pairs) {
    writer.PutString(p.Label);
    writer.PutInteger(s.*p.Field);
  }
  writer.PutListEnd();
  THighScore defaults(SixtileScoreTag);
  defaults.SetDefaults();
  // The table's SaveToStream makes a second writer on the same stream, so this one is flushed
  // before handing over.
  writer.Flush();
  (values.SixtileScores ? *values.SixtileScores : defaults).SaveToStream(stream);
  writer.Flush();
}

void ReadOptionsBlock(TValueReader& reader, TStream& stream, const TOptionsTarget& target) {
  try {
    // A file of the four blocks ends here: asking for more would cost a read.
    if (reader.AtEnd()) return;
    reader.ExpectListBegin();
    if (reader.GetString() != OptionsLabel) return;  // some other block
    while (!reader.AtListEnd()) {
      const std::string label = reader.GetString();
      // The value is read before the label is looked up, which keeps the reader in step when no
      // pair matches.
      const std::int32_t value = reader.GetInteger();
      for (const TPair& p : Pairs)
        if (label == p.Label) Apply(p, value, target);
    }
    reader.ExpectListEnd();
    if (!target.SixtileScores) return;
    // LoadFromStream appends and may throw halfway, so it fills an empty local table, moved to the
    // target only at the end.
    THighScore table(SixtileScoreTag);
    reader.Flush();
    table.LoadFromStream(stream);
    reader.Flush();
    *target.SixtileScores = std::move(table);
  } catch (const EStreamError&) {
  }
}
