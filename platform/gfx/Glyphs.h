#pragma once
// The glyphs behind gfx/Fonts.h. Each system's rasteriser (gfx/ttf on Linux,
// gfx/gdi on Windows) opens a face and makes the coverage of one character;
// the faces, their glyphs and the drawing of a line of them are kept here,
// the same on every system.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"

// One character of a face: how far it moves the pen, and its coverage (0 to
// 255 a pixel) placed relative to the pen and the top of the line. Overhangs
// lie outside the advance: Left below 0, Left + Width beyond Advance, Top
// above the line for accents that rise over the ascent.
struct TGlyph {
  int Advance = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // the coverage's place from the pen
  std::vector<std::uint8_t> Alpha;                // Width x Height, 255 fully inked
};

// A face as a system's rasteriser opened it.
class TFontFace {
 public:
  virtual ~TFontFace() = default;
  // The line height.
  virtual int Height() const = 0;
  // The glyph of a Windows-1252 byte. The soft hyphen is shown as a hyphen,
  // as the system's text output shows it (its advance is the same).
  virtual TGlyph Rasterise(unsigned char byte) = 0;
};

// Supplied by the system's rasteriser. Raises Exception when the font cannot
// be opened.
std::unique_ptr<TFontFace> OpenFace(const TFont& font);
