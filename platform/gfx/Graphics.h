#pragma once
// 32-bit pictures and the canvas that draws on them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/Types.h"

// A pixel in memory is blue + green * 256 + red * 65536, the fourth byte 0: the
// layout of a 32-bit device-independent bitmap and of SDL's XRGB8888 surfaces.
inline constexpr std::uint32_t ColorToPixel(TColor c) {
  return (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}
inline constexpr TColor PixelToColor(std::uint32_t p) { return ColorToPixel(p & 0xFFFFFF); }

class TBitmap {
 public:
  TBitmap() = default;
  TBitmap(int width, int height) { SetSize(width, height); }

  // Keeps the buffer when the size does not change; new pixels are black.
  void SetSize(int width, int height);
  // Takes size and pixels of `source`, reusing this picture's memory.
  void Assign(const TBitmap& source);
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  std::uint32_t* ScanLine(int y) { return FPixels.data() + std::size_t(y) * FWidth; }
  const std::uint32_t* ScanLine(int y) const { return FPixels.data() + std::size_t(y) * FWidth; }
  std::uint32_t Pixel(int x, int y) const { return ScanLine(y)[x]; }
  TColor Color(int x, int y) const { return PixelToColor(Pixel(x, y)); }
  // The pixel with an alpha byte on top (ARGB, as icons take them) from one
  // alpha byte a pixel, row by row; opaque where `alpha` ends.
  std::uint32_t PixelWithAlpha(int x, int y, const std::vector<std::uint8_t>& alpha) const {
    const std::size_t i = std::size_t(y) * std::size_t(FWidth) + std::size_t(x);
    return (Pixel(x, y) & 0xFFFFFFu) | std::uint32_t(i < alpha.size() ? alpha[i] : 255) << 24;
  }

 private:
  int FWidth = 0, FHeight = 0;
  std::vector<std::uint32_t> FPixels;
};

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
  TColor Color = clWhite;
  TBrushStyle Style = TBrushStyle::bsSolid;
};

struct TPen {
  TColor Color = clBlack;
  int Width = 1;
};

// Height is the character height in pixels, as a negative font height gives it
// on Windows; the game uses "Courier New" bold at 19 and 24 pixels.
struct TFont {
  std::string Name = "Courier New";
  int Height = 19;
  bool Bold = true;
  TColor Color = clWhite;
};

struct TSize {
  int cx = 0, cy = 0;
  friend bool operator==(const TSize&, const TSize&) = default;
};

// DrawText flags, with their Windows values.
inline constexpr unsigned DT_LEFT = 0x0, DT_CENTER = 0x1, DT_WORDBREAK = 0x10, DT_SINGLELINE = 0x20,
                          DT_CALCRECT = 0x400, DT_NOPREFIX = 0x800;

// A picture whose pixels are made as they are copied, a piece of a row at a
// time, instead of being kept: CopyRect takes it as it takes a bitmap.
class TPixelSource {
 public:
  virtual ~TPixelSource() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  // Pixels x to x + count - 1 of row y, all inside the picture, into out.
  virtual void Row(int x, int y, int count, std::uint32_t* out) const = 0;
};

// Draws on a bitmap through an origin and a clip rectangle, so a control's canvas
// is the form's back buffer seen from the control's corner. Every change is
// reported through OnChanged (in the bitmap's coordinates), which is how a form
// learns what to present and how tests see what was drawn, in order.
class TCanvas {
 public:
  explicit TCanvas(TBitmap& target);
  TCanvas(TBitmap& target, TPoint origin, TRect clip);

  TBrush Brush;
  TPen Pen;
  TFont Font;
  std::function<void(const TRect&)> OnChanged;

  TBitmap& Target() { return FTarget; }
  TPoint Origin() const { return FOrigin; }
  TRect ClipRect() const { return FClip; }  // in the canvas's own coordinates
  void SetView(TPoint origin, TRect clip);

  // Fills with the brush colour; right and bottom edge are not filled.
  void FillRect(const TRect& r);
  // Copies a whole bitmap with its top-left corner at (x, y).
  void Draw(int x, int y, const TBitmap& source);
  // Copies part of a bitmap 1:1 (same size) onto dest.
  void CopyRect(const TRect& dest, const TBitmap& source, const TRect& src);
  void CopyRect(const TRect& dest, const TPixelSource& source, const TRect& src);
  void SetPixel(int x, int y, TColor c);

  void MoveTo(int x, int y) { FPenPos = {x, y}; }
  // A line with the pen, the end point not drawn.
  void LineTo(int x, int y);
  // The part of the ellipse inscribed in (x1, y1)-(x2, y2) that runs counter-
  // clockwise from the ray through (x3, y3) to the ray through (x4, y4).
  void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
  // A dotted rectangle that inverts what it covers; drawn twice, it is gone.
  void DrawFocusRect(const TRect& r);

  // Text is Windows-1252. TextOut fills the text's box with the brush first
  // unless the brush is bsClear.
  void TextOut(int x, int y, const std::string& text);
  TSize TextExtent(const std::string& text) const;
  int TextWidth(const std::string& text) const { return TextExtent(text).cx; }
  int TextHeight(const std::string& text) const { return TextExtent(text).cy; }
  // Lines break at CR and LF, and with DT_WORDBREAK between words that would not
  // fit; "&" underlines the next character, "&&" is one ampersand. With
  // DT_CALCRECT nothing is drawn and r is set to the text's bounds. Returns the
  // text's height.
  int DrawText(const std::string& text, TRect& r, unsigned flags);

 protected:
  void Changed(const TRect& r) {
    if (OnChanged && !r.IsEmpty()) OnChanged(r);
  }
  // Clips a rectangle given in canvas coordinates; returns it in bitmap coordinates.
  TRect ToTarget(const TRect& r) const;
  // CopyRect's clipping, from a source of this size: the part of the target
  // drawn, and the source's pixel for its top-left corner.
  TRect CopyTarget(const TRect& dest, TSize source, const TRect& src, TPoint& from) const;
  void PlotPen(int x, int y, std::uint32_t pixel);
  // One line of DrawText at (x, y), the character at `underline` underlined (-1: none).
  void DrawLine(const std::string& text, int underline, int x, int y);

  TBitmap& FTarget;
  TPoint FOrigin;
  TRect FClip;
  TPoint FPenPos;
};
