// The canvas's drawing rules, its text, the font faces and the window shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gfx/FontFiles.h"
#include "platform/gfx/Fonts.h"
#include "platform/gfx/Graphics.h"
#include "platform/gfx/MulDiv.h"
#include "platform/gfx/Region.h"

namespace {

TEST(Fonts, CourierNewBoldMeasuresElevenByTwentyTwo) {
  const TFont font;  // "Courier New", bold, 19 pixels
  EXPECT_EQ(MeasureText(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"), (TSize{572, 22}));
  const TFont big{"Courier New", 24, true, clWhite};
  EXPECT_EQ(MeasureText(big, "Paused!").cx, 98);
  EXPECT_EQ(MeasureText(big, "Game Over!").cx, 140);
  const TFontFile file = FindFontFile("Courier New", true);
  EXPECT_FALSE(file.Path.empty());
}

TEST(MulDivRule, RoundsHalvesAwayFromZero) {
  const int cases[][4] = {
      // the message dialog's metrics
      {5, 11, 4, 14}, {3, 22, 8, 8}, {30, 11, 4, 83}, {8, 22, 8, 22}, {2, 11, 4, 6},
      // halves go away from zero, whichever factor carries the sign
      {7, 1, 2, 4}, {-7, 1, 2, -4}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {5, 1, -2, -3}, {-5, 1, -2, 3},
      {-5, 3, 2, -8}, {5, -3, 2, -8}, {5, 3, -2, -8}, {-5, 3, -2, 8}, {-5, -3, -2, -8},
      // below and above a half
      {1, 1, 3, 0}, {2, 1, 3, 1}, {-2, 1, 3, -1}, {2, 1, -3, -1}, {10, 10, 10, 10},
      // the product needs 64 bits; a result that does not fit 32 bits is -1
      {2147483647, 2, 4, 1073741824}, {65536, 65536, 65536, 65536}, {2147483647, 2, 1, -1},
      {-2147483647 - 1, 1, -1, -1}, {-2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1},
      // no divisor
      {1, 1, 0, -1}};
  for (const auto& c : cases) EXPECT_EQ(MulDiv(c[0], c[1], c[2]), c[3]) << c[0] << "*" << c[1] << "/" << c[2];
}

TEST(CanvasRules, FillRectAndLineToLeaveTheirEndOut) {
  TBitmap b(10, 10);
  TCanvas c(b);
  c.Brush.Color = clWhite;
  c.FillRect({2, 2, 5, 4});
  EXPECT_EQ(b.Color(4, 3), clWhite);
  EXPECT_EQ(b.Color(5, 3), clBlack);
  EXPECT_EQ(b.Color(4, 4), clBlack);
  c.Pen = {clLime, 1};
  c.MoveTo(0, 8);
  c.LineTo(9, 8);
  EXPECT_EQ(b.Color(8, 8), clLime);
  EXPECT_EQ(b.Color(9, 8), clBlack);
}

TEST(CanvasRules, ArcRunsCounterClockwiseFromStartRayToEndRay) {
  TBitmap b(40, 40);
  TCanvas c(b);
  c.Pen = {clWhite, 1};
  // From the top (12 o'clock) counter-clockwise to the left (9 o'clock): the top-left quarter only.
  c.Arc(0, 0, 40, 40, 20, 0, 0, 20);
  auto lit = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += b.Color(x, y) == clWhite;
    return n;
  };
  EXPECT_GT(lit(0, 0, 20, 20), 20);
  EXPECT_EQ(lit(21, 0, 40, 40), 0);
  EXPECT_EQ(lit(0, 21, 40, 40), 0);
}

TEST(CanvasText, WordBreakWrapsAtWordsAndNeverSplitsOne) {
  TBitmap b(10, 10);
  TCanvas c(b);
  TRect r{0, 0, 100, 0};
  c.DrawText("abcdefgh ijklmnop", r, DT_CALCRECT | DT_WORDBREAK);  // each word 88 pixels
  EXPECT_EQ(r, (TRect{0, 0, 88, 44}));
  r = {0, 0, 100, 0};
  c.DrawText("abcdefghijklmnopqrstuvwxyz", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r, (TRect{0, 0, 286, 22}));
  r = {0, 0, 446, 0};
  c.DrawText("one\rtwo\r\rfour", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.Height(), 88);
  r = {0, 0, 446, 0};
  c.DrawText("Fish && &Chips", r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(r.Width(), 12 * 11);
}

TEST(Region, RoundedRectangleOfAHundredByFiftyWindow) {
  const std::vector<TSpan> spans = RoundRectSpans(99, 49, 27);
  ASSERT_EQ(spans.size(), 49u);
  int widest = 0;
  for (const TSpan& s : spans) widest = std::max(widest, s.Right - s.Left);
  EXPECT_EQ(widest, 99);
  EXPECT_GT(spans.front().Left, 3);  // the corners are cut
  EXPECT_EQ(spans.front().Right, 99 - spans.front().Left);
  EXPECT_EQ(spans.back().Left, spans.front().Left);
  EXPECT_EQ(spans[24].Left, 0);
}

// A picture made as it is copied, of the same pixels as a bitmap: each pixel
// tells its own place.
struct TPlacePicture : TPixelSource {
  int Width() const override { return 13; }
  int Height() const override { return 9; }
  void Row(int x, int y, int count, std::uint32_t* out) const override {
    ASSERT_TRUE(x >= 0 && y >= 0 && count > 0 && x + count <= Width() && y < Height()) << x << "," << y << "+" << count;
    for (int i = 0; i < count; ++i) out[i] = std::uint32_t(0x10000 + (x + i) * 256 + y);
  }
};

TEST(CopyRect, APictureMadeAsCopiedIsClippedAsABitmapIs) {
  const TPlacePicture made;
  TBitmap kept(made.Width(), made.Height());
  for (int y = 0; y < kept.Height(); ++y) made.Row(0, y, kept.Width(), kept.ScanLine(y));
  struct Case {
    TPoint origin;
    TRect clip, dest, src;
  };
  const Case cases[] = {
      {{0, 0}, {0, 0, 20, 12}, {0, 0, 13, 9}, {0, 0, 13, 9}},      // whole
      {{3, 2}, {0, 0, 20, 12}, {1, 1, 6, 5}, {4, 3, 9, 7}},        // shifted view, inner part
      {{0, 0}, {2, 1, 7, 6}, {0, 0, 13, 9}, {0, 0, 13, 9}},        // the clip cuts every side
      {{0, 0}, {0, 0, 20, 12}, {-4, -3, 9, 6}, {-4, -3, 9, 6}},    // a source reaching out left and up
      {{0, 0}, {0, 0, 20, 12}, {10, 5, 20, 12}, {8, 4, 18, 11}},   // ... right and down
      {{-2, -1}, {0, 0, 20, 12}, {0, 0, 13, 9}, {0, 0, 13, 9}},    // a view off the target's corner
      {{0, 0}, {0, 0, 20, 12}, {15, 0, 25, 9}, {0, 0, 10, 9}},     // off the target: nothing
      {{0, 0}, {0, 0, 20, 12}, {0, 0, 5, 5}, {13, 0, 18, 5}},      // off the source: nothing
  };
  for (const Case& c : cases) {
    TBitmap a(20, 12), b(20, 12);
    std::vector<TRect> changedA, changedB;
    TCanvas ca(a, c.origin, c.clip), cb(b, c.origin, c.clip);
    ca.OnChanged = [&](const TRect& r) { changedA.push_back(r); };
    cb.OnChanged = [&](const TRect& r) { changedB.push_back(r); };
    ca.CopyRect(c.dest, kept, c.src);
    cb.CopyRect(c.dest, made, c.src);
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_EQ(a.Pixel(x, y), b.Pixel(x, y)) << x << "," << y;
    EXPECT_EQ(changedA, changedB);
  }
}

}  // namespace
