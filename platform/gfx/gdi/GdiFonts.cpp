#include "platform/gfx/Fonts.h"
#include "platform/gfx/FontFiles.h"
#include "platform/gfx/Glyphs.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"

// GDI finds the face and draws it: the coverage of GDI's grey-scale
// antialiasing, blended in the font's colour onto our own pictures, as the
// Linux side does with SDL_ttf's. A screen DC is never needed, so headless
// runs draw text the same way.

namespace {

std::wstring Wide(const std::string& text) {
  std::wstring out;
  for (unsigned char b : text) out.push_back(wchar_t(Cp1252Char(b)));
  return out;
}

// One character of a face, as on Linux: its advance, and its coverage (0 to
// 255 a pixel) placed relative to the pen and the top of the line.
struct TFace {
  HDC Dc = nullptr;
  HFONT Font = nullptr;
  HGDIOBJ Old = nullptr;
  int Height = 0, Ascent = 0;
  std::array<std::unique_ptr<TGlyph>, 256> Glyphs;
  ~TFace() {
    if (Dc) ::SelectObject(Dc, Old);
    if (Font) ::DeleteObject(Font);
    if (Dc) ::DeleteDC(Dc);
  }
};

HFONT Create(const std::wstring& name, int height, bool bold) {
  // A negative height asks for the em size, as a pixel size does on Linux:
  // "Courier New" bold at 19 pixels is 11 pixels a character.
  return ::CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                       name.c_str());
}

TFace& Face(const TFont& font) {
  static std::map<std::tuple<std::string, int, bool>, std::unique_ptr<TFace>> cache;
  auto key = std::make_tuple(font.Name, font.Height, font.Bold);
  auto it = cache.find(key);
  if (it != cache.end()) return *it->second;
  auto face = std::make_unique<TFace>();
  face->Dc = ::CreateCompatibleDC(nullptr);
  if (!face->Dc) throw Exception("Cannot start the font renderer: no memory device context");
  face->Font = Create(Wide(font.Name), font.Height, font.Bold);
  if (!face->Font) throw Exception("Cannot create the font " + font.Name);
  face->Old = ::SelectObject(face->Dc, face->Font);
  TEXTMETRICW tm{};
  ::GetTextMetricsW(face->Dc, &tm);
  face->Height = tm.tmHeight;
  face->Ascent = tm.tmAscent;
  return *cache.emplace(key, std::move(face)).first->second;
}

const TGlyph& Glyph(TFace& face, unsigned char byte) {
  std::unique_ptr<TGlyph>& slot = face.Glyphs[byte];
  if (slot) return *slot;
  slot = std::make_unique<TGlyph>();
  TGlyph& g = *slot;
  const wchar_t ch = wchar_t(Cp1252Char(byte));
  // The soft hyphen is shown as a hyphen (its advance is the same).
  const wchar_t shown = ch == 0xAD ? L'-' : ch;
  ABC abc{};
  if (::GetCharABCWidthsW(face.Dc, ch, ch, &abc)) g.Advance = abc.abcA + int(abc.abcB) + abc.abcC;
  const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  const DWORD size = ::GetGlyphOutlineW(face.Dc, shown, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
  if (size == GDI_ERROR || size == 0) return g;  // nothing to see (a blank)
  std::vector<std::uint8_t> bits(size);
  if (::GetGlyphOutlineW(face.Dc, shown, GGO_GRAY8_BITMAP, &gm, size, bits.data(), &identity) == GDI_ERROR) return g;
  g.Left = gm.gmptGlyphOrigin.x;
  g.Top = face.Ascent - gm.gmptGlyphOrigin.y;
  g.Width = int(gm.gmBlackBoxX);
  g.Height = int(gm.gmBlackBoxY);
  // Rows of 65 levels (0 to 64), each row padded to four bytes.
  const std::size_t stride = (std::size_t(g.Width) + 3) & ~std::size_t(3);
  if (stride * std::size_t(g.Height) > bits.size()) {
    g.Width = g.Height = 0;
    return g;
  }
  g.Alpha.resize(std::size_t(g.Width) * std::size_t(g.Height));
  for (int y = 0; y < g.Height; ++y)
    for (int x = 0; x < g.Width; ++x) {
      const unsigned level = std::min<unsigned>(bits[std::size_t(y) * stride + std::size_t(x)], 64);
      g.Alpha[std::size_t(y) * std::size_t(g.Width) + std::size_t(x)] = std::uint8_t((level * 255 + 32) / 64);
    }
  return g;
}

std::string FaceName(HDC dc) {
  wchar_t name[LF_FACESIZE] = L"";
  const int n = ::GetTextFaceW(dc, LF_FACESIZE, name);
  std::string out;
  for (int i = 0; i < n && name[i]; ++i) out.push_back(name[i] < 0x80 ? char(name[i]) : '?');
  return out;
}

}  // namespace

TFontFile FindFontFile(const std::string& name, bool bold) {
  // GDI opens faces by name, and the file is its business: the "path" is the
  // face GDI really took for the name. Only a monospaced one will do.
  TFont font;
  font.Name = name;
  font.Height = 19;
  font.Bold = bold;
  const HDC dc = Face(font).Dc;
  TEXTMETRICW tm{};
  // TMPF_FIXED_PITCH set means the opposite of its name: a proportional face.
  if (!::GetTextMetricsW(dc, &tm) || (tm.tmPitchAndFamily & TMPF_FIXED_PITCH))
    throw Exception("No monospaced font for \"" + name + "\" was found. Install Courier New.");
  const std::string face = FaceName(dc);
  return {face, face};
}

TSize MeasureText(const TFont& font, const std::string& text) {
  TFace& face = Face(font);
  return {GlyphsWidth(text, [&face](unsigned char b) -> const TGlyph& { return Glyph(face, b); }), face.Height};
}

TRect RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, const std::string& text) {
  TFace& face = Face(font);
  return BlendGlyphs(target, clip, x, y, font.Color, text,
                     [&face](unsigned char b) -> const TGlyph& { return Glyph(face, b); });
}
