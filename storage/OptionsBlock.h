#pragma once
// The block after the position list: the clockwise key, the game type, the
// background and sound switches, then Sixtile's score table. Readers that know
// only the four blocks stop before it, and a file without it reads as the
// defaults, so it is written only when something differs from them.
#include <cstdint>

#include "storage/HighScore.h"
#include "storage/Options.h"
#include "storage/ValueStream.h"

// What the block holds; a null table stands for Sixtile's default one.
struct TOptionsValues {
  std::uint16_t RotateCW = 0;
  TOptions Options;
  const THighScore* SixtileScores = nullptr;
};

// Every value at its default: the block is left out.
bool OptionsAreDefault(const TOptionsValues& values);

// Writes the block with `writer` and hands the stream to the table's own writer.
void WriteOptionsBlock(TValueWriter& writer, TStream& stream, const TOptionsValues& values);

// Where reading puts the block's values, each as soon as it is read; a null
// pointer is a value nobody wants.
struct TOptionsTarget {
  std::uint16_t* RotateCW = nullptr;
  TOptions* Options = nullptr;
  THighScore* SixtileScores = nullptr;
};

// Reads the block, if the file holds one, from where `reader` stands. Any error
// in it (cut short, a value of the wrong kind, another block) ends the reading
// without a word: what was read stays, the rest keeps what it had. A value out
// of its range takes its default; an unknown label is skipped with its value.
// Sixtile's table is taken only when its whole block was read.
void ReadOptionsBlock(TValueReader& reader, TStream& stream, const TOptionsTarget& target);
