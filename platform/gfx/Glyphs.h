#pragma once
// What a glyph rasteriser hands over for one character, and the drawing of a
// line of them: the same on every system, whoever made the coverage.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Graphics.h"

struct TGlyph {
  int Advance = 0;
  int Left = 0, Top = 0, Width = 0, Height = 0;  // the coverage's place from the pen
  std::vector<std::uint8_t> Alpha;                // Width x Height, 255 fully inked
};

// The glyph of a Windows-1252 byte in the face being drawn.
using TGlyphOf = std::function<const TGlyph&(unsigned char)>;

// The sum of the advances, as the layouts count: overhangs are not counted.
int GlyphsWidth(const std::string& text, const TGlyphOf& glyphOf);
// Blends the coverage in the colour onto the target inside clip, the pen
// starting at (x, y); returns the rectangle drawn on (empty if none).
TRect BlendGlyphs(TBitmap& target, const TRect& clip, int x, int y, TColor color, const std::string& text,
                  const TGlyphOf& glyphOf);
