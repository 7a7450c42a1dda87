// The glyphs on Windows: GDI finds the face and draws it, the coverage of its
// grey-scale antialiasing, as the Linux side takes SDL_ttf's. A screen DC is
// never needed, so headless runs draw text the same way.
#include "platform/gfx/FontFiles.h"
#include "platform/gfx/Glyphs.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/os/win32/Wide.h"

namespace {

HFONT Create(const std::wstring& name, int height, bool bold) {
  // A negative height asks for the em size, as a pixel size does on Linux:
  // "Courier New" bold at 19 pixels is 11 pixels a character.
  return ::CreateFontW(-height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN,
                       name.c_str());
}

class TGdiFace : public TFontFace {
 public:
  explicit TGdiFace(const TFont& font) {
    FDc = ::CreateCompatibleDC(nullptr);
    if (!FDc) throw Exception("Cannot start the font renderer: no memory device context");
    FFont = Create(Widen(Cp1252ToUtf8(font.Name)), font.Height, font.Bold);
    if (!FFont) throw Exception("Cannot create the font " + font.Name);
    FOld = ::SelectObject(FDc, FFont);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(FDc, &tm);
    FHeight = tm.tmHeight;
    FAscent = tm.tmAscent;
  }
  ~TGdiFace() override {
    ::SelectObject(FDc, FOld);
    if (FFont) ::DeleteObject(FFont);
    ::DeleteDC(FDc);
  }
  TGdiFace(const TGdiFace&) = delete;
  TGdiFace& operator=(const TGdiFace&) = delete;

  HDC Dc() const { return FDc; }
  int Height() const override { return FHeight; }

  TGlyph Rasterise(unsigned char byte) override {
    TGlyph g;
    const wchar_t ch = wchar_t(Cp1252Char(byte));
    const wchar_t shown = ch == 0xAD ? L'-' : ch;
    ABC abc{};
    if (::GetCharABCWidthsW(FDc, ch, ch, &abc)) g.Advance = abc.abcA + int(abc.abcB) + abc.abcC;
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    const DWORD size = ::GetGlyphOutlineW(FDc, shown, GGO_GRAY8_BITMAP, &gm, 0, nullptr, &identity);
    if (size == GDI_ERROR || size == 0) return g;  // nothing to see (a blank)
    std::vector<std::uint8_t> bits(size);
    if (::GetGlyphOutlineW(FDc, shown, GGO_GRAY8_BITMAP, &gm, size, bits.data(), &identity) == GDI_ERROR) return g;
    g.Left = gm.gmptGlyphOrigin.x;
    g.Top = FAscent - gm.gmptGlyphOrigin.y;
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

 private:
  HDC FDc = nullptr;
  HFONT FFont = nullptr;
  HGDIOBJ FOld = nullptr;
  int FHeight = 0, FAscent = 0;
};

}  // namespace

std::unique_ptr<TFontFace> OpenFace(const TFont& font) { return std::make_unique<TGdiFace>(font); }

TFontFile FindFontFile(const std::string& name, bool bold) {
  // GDI opens faces by name, and the file is its business: the "path" is the
  // face GDI really took for the name. Only a monospaced one will do.
  TFont font;
  font.Name = name;
  font.Height = 19;
  font.Bold = bold;
  const TGdiFace face(font);
  TEXTMETRICW tm{};
  // TMPF_FIXED_PITCH set means the opposite of its name: a proportional face.
  if (!::GetTextMetricsW(face.Dc(), &tm) || (tm.tmPitchAndFamily & TMPF_FIXED_PITCH))
    throw Exception("No monospaced font for \"" + name + "\" was found. Install Courier New.");
  wchar_t family[LF_FACESIZE] = L"";
  ::GetTextFaceW(face.Dc(), LF_FACESIZE, family);
  const std::string found = Narrow(family);
  return {found, found};
}
