/*
 * Draws and measures one line of Windows-1252 text from cached glyph coverage. Both entry points
 * fetch a face by name, height and boldness, then walk the text byte by byte, moving the pen by
 * each advance. The font colour is no part of the key, since coverage is colourless and the colour
 * is mixed in while blending.
 */
#include "platform/gfx/Glyphs.h"

#include <array>
#include <map>
#include <tuple>

#include "platform/gfx/Fonts.h"

namespace {

// A face with its glyphs, each made on first use; a Windows-1252 byte is the index.
struct TCachedFace {
  std::unique_ptr<TFontFace> Face;
  std::array<std::unique_ptr<TGlyph>, 256> Glyphs;

  const TGlyph& Glyph(unsigned char byte) {
    std::unique_ptr<TGlyph>& slot = Glyphs[byte];
    if (!slot) slot = std::make_unique<TGlyph>(Face->Rasterise(byte));
    return *slot;
  }
};

TCachedFace& Face(const TFont& font) {
  static std::map<std::tuple<std::string, int, bool>, TCachedFace> cache;
  auto key = std::make_tuple(font.Name, font.Height, font.Bold);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  // Opened before the map gets its entry: if OpenFace raises, no entry with a null Face is left
  // for the next lookup to find.
  std::unique_ptr<TFontFace> face = OpenFace(font);
  TCachedFace& cached = cache[key];
  cached.Face = std::move(face);
  return cached;
}

}  // namespace

TSize MeasureText(const TFont& font, const std::string& text) {
  TCachedFace& face = Face(font);
  int width = 0;
  for (unsigned char b : text) width += face.Glyph(b).Advance;
  return {width, face.Face->Height()};
}

TRect RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, const std::string& text) {
  TCachedFace& face = Face(font);
  const std::uint32_t colour = ColorToPixel(font.Color);
  const int cr = colour >> 16 & 0xFF, cg = colour >> 8 & 0xFF, cb = colour & 0xFF;
  // Keeps the row and column indexes below inside the bitmap, whatever clip the caller gives.
  const TRect limit = clip.Intersect({0, 0, target.Width(), target.Height()});
  TRect inked;
  int pen = x;
  for (unsigned char b : text) {
    const TGlyph& g = face.Glyph(b);
    const int gx = pen + g.Left, gy = y + g.Top;
    pen += g.Advance;
    const TRect area = Bounds(gx, gy, g.Width, g.Height).Intersect(limit);
    if (area.IsEmpty()) continue;
    for (int ty = area.Top; ty < area.Bottom; ++ty) {
      // Coverage rows count from the glyph's own top: with gy at -2, target row 0 reads coverage
      // row 2.
      const std::uint8_t* src = g.Alpha.data() + std::size_t(ty - gy) * std::size_t(g.Width);
      std::uint32_t* dst = target.ScanLine(ty);
      for (int tx = area.Left; tx < area.Right; ++tx) {
        const std::uint32_t a = src[tx - gx];
        if (a == 0) continue;
        const std::uint32_t d = dst[tx];
        // Adding 127 rounds to nearest: 200 over 100 at coverage 128 gives 38427 / 255 = 150, and
        // coverage 255 gives exactly the font's colour.
        const auto mix = [a](std::uint32_t fg, std::uint32_t bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
        dst[tx] = mix(std::uint32_t(cr), d >> 16 & 0xFF) << 16 | mix(std::uint32_t(cg), d >> 8 & 0xFF) << 8 |
                  mix(std::uint32_t(cb), d & 0xFF);
      }
    }
    inked = inked.Union(area);
  }
  return inked;
}
