#include "platform/gfx/Glyphs.h"

#include <algorithm>

int GlyphsWidth(const std::string& text, const TGlyphOf& glyphOf) {
  int width = 0;
  for (unsigned char b : text) width += glyphOf(b).Advance;
  return width;
}

TRect BlendGlyphs(TBitmap& target, const TRect& clip, int x, int y, TColor color, const std::string& text,
                  const TGlyphOf& glyphOf) {
  const std::uint32_t colour = ColorToPixel(color);
  const int cr = colour >> 16 & 0xFF, cg = colour >> 8 & 0xFF, cb = colour & 0xFF;
  const TRect limit = clip.Intersect({0, 0, target.Width(), target.Height()});
  TRect inked;
  int pen = x;
  for (unsigned char b : text) {
    const TGlyph& g = glyphOf(b);
    const int gx = pen + g.Left, gy = y + g.Top;
    pen += g.Advance;
    const TRect area = Bounds(gx, gy, g.Width, g.Height).Intersect(limit);
    if (area.IsEmpty()) continue;
    for (int ty = area.Top; ty < area.Bottom; ++ty) {
      const std::uint8_t* src = g.Alpha.data() + std::size_t(ty - gy) * std::size_t(g.Width);
      std::uint32_t* dst = target.ScanLine(ty);
      for (int tx = area.Left; tx < area.Right; ++tx) {
        const std::uint32_t a = src[tx - gx];
        if (a == 0) continue;
        const std::uint32_t d = dst[tx];
        const auto mix = [a](std::uint32_t fg, std::uint32_t bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
        dst[tx] = mix(std::uint32_t(cr), d >> 16 & 0xFF) << 16 | mix(std::uint32_t(cg), d >> 8 & 0xFF) << 8 |
                  mix(std::uint32_t(cb), d & 0xFF);
      }
    }
    inked = inked.IsEmpty() ? area
                            : TRect{std::min(inked.Left, area.Left), std::min(inked.Top, area.Top),
                                    std::max(inked.Right, area.Right), std::max(inked.Bottom, area.Bottom)};
  }
  return inked;
}
