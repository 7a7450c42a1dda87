// Text measurement and drawing in the window font, whose every character is 11
// pixels wide and whose lines are 22 pixels high.
#include <gtest/gtest.h>

#include "platform/gfx/Fonts.h"
#include "platform/gfx/Graphics.h"

namespace {

constexpr int CharWidth = 11, LineHeight = 22;

int Width(const std::string& text) { return CharWidth * int(text.size()); }

// Texts whose first or last glyph reaches beyond its advance: the width is
// still the characters' advances, as the layouts count them.
TEST(TextWidth, IsTheSumOfTheAdvancesWhateverTheGlyphsOverhang) {
  const std::string texts[] = {"A",   "K",    "R",    "V",     "W",           "X",          "Y",
                               "v",   "w",    "y",    "%",     "&",           "@",          "_",
                               "_x",  "WAVY", "100%", "Say Y", "Really quit?", "\xC9mile", "x\xAD" "y"};
  TBitmap scratch(1, 1);
  TCanvas canvas(scratch);
  for (const std::string& t : texts) {
    EXPECT_EQ(MeasureText(TFont{}, t), (TSize{Width(t), LineHeight})) << t;
    EXPECT_EQ(canvas.TextWidth(t), Width(t)) << t;
    TRect r{0, 0, 1000, 0};
    canvas.DrawText(t, r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
    EXPECT_EQ(r, (TRect{0, 0, Width(t), LineHeight})) << t;
  }
  EXPECT_EQ(MeasureText(TFont{}, ""), (TSize{0, LineHeight}));
}

// Columns of a bitmap where the white text left any trace.
std::vector<int> InkedColumns(const TBitmap& b) {
  std::vector<int> columns;
  for (int x = 0; x < b.Width(); ++x)
    for (int y = 0; y < b.Height(); ++y)
      if (b.Pixel(x, y) != 0) {
        columns.push_back(x);
        break;
      }
  return columns;
}

struct OverhangCase {
  std::string text;
  int x;
  int firstInk, lastInk;  // the glyph's extent, overhang included
};

TEST(TextOut, OverhangsAreDrawnOutsideTheAdvanceAndReachTheScreen) {
  const OverhangCase cases[] = {
      {"W", 20, 20, 31},  // one pixel past its 11
      {"Y", 20, 20, 31},
      {"_", 20, 19, 31},  // one pixel before its pen and one past
      {"_x", 20, 19, 41},  // the overhang of a glyph that is not the last one
  };
  for (const OverhangCase& c : cases) {
    TBitmap b(60, 30);
    TCanvas canvas(b);
    canvas.Brush.Style = TBrushStyle::bsClear;
    TRect changed;
    canvas.OnChanged = [&](const TRect& r) { changed = r; };
    canvas.TextOut(c.x, 4, c.text);
    const std::vector<int> ink = InkedColumns(b);
    ASSERT_FALSE(ink.empty()) << c.text;
    EXPECT_EQ(ink.front(), c.firstInk) << c.text;
    EXPECT_EQ(ink.back(), c.lastInk) << c.text;
    // What was drawn is reported, overhang included, so the screen shows it.
    EXPECT_LE(changed.Left, c.firstInk) << c.text;
    EXPECT_GT(changed.Right, c.lastInk) << c.text;
    // A clip at the advance cuts the overhang off.
    TBitmap clipped(60, 30);
    TCanvas tight(clipped, {0, 0}, {c.x, 0, c.x + CharWidth, 30});
    tight.Brush.Style = TBrushStyle::bsClear;
    tight.TextOut(c.x, 4, c.text);
    const std::vector<int> cut = InkedColumns(clipped);
    ASSERT_FALSE(cut.empty()) << c.text;
    EXPECT_GE(cut.front(), c.x) << c.text;
    EXPECT_LT(cut.back(), c.x + CharWidth) << c.text;
  }
}

TEST(TextOut, AnAccentAboveTheAscentLeavesTheLineWhereItIs) {
  // The E of "E" and the E of "EÉ" are the same pixels: the rising accent does
  // not push the rest of the line down.
  TBitmap plain(40, 30), accented(40, 30);
  TCanvas a(plain), b(accented);
  a.Brush.Style = b.Brush.Style = TBrushStyle::bsClear;
  a.TextOut(0, 4, "E");
  b.TextOut(0, 4, "E\xC9");
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < CharWidth; ++x) ASSERT_EQ(accented.Pixel(x, y), plain.Pixel(x, y)) << x << "," << y;
  // The accent itself is drawn above the line's top, where the clip allows.
  // (GDI's line is as high as the face's Windows ascent, which holds the
  // accents: there it stays inside.)
  bool above = false;
  for (int x = CharWidth; x < 2 * CharWidth; ++x) above = above || accented.Pixel(x, 3) != 0;
#ifdef _WIN32
  EXPECT_FALSE(above);
#else
  EXPECT_TRUE(above);
#endif
}

struct BreakCase {
  std::string text;
  int width;
  int lines;
};

TEST(WordBreak, TextExactlyAsWideAsItsRectangleStaysOnOneLine) {
  const BreakCase cases[] = {
      {"abcde fghij", 121, 1}, {"abcde fghij", 120, 2},  // 11 characters
      {"WAVY WAVY", 99, 1},    {"WAVY WAVY", 98, 2},     // ending in an overhang
      {"Fish && Chips", 132, 1}, {"Fish && Chips", 131, 2},  // "&&" shows as one
      {"one two three", 143, 1}, {"one two three", 142, 2}, {"one two three", 87, 2}, {"one two three", 76, 3},
      {"abcde fghij ", 121, 1}, {"abcde fghij   ", 66, 2},  // blanks at the end make no line
  };
  TBitmap scratch(1, 1);
  TCanvas canvas(scratch);
  for (const BreakCase& c : cases) {
    TRect r{0, 0, c.width, 0};
    EXPECT_EQ(canvas.DrawText(c.text, r, DT_CALCRECT | DT_WORDBREAK), c.lines * LineHeight)
        << c.text << " in " << c.width;
  }
}

}  // namespace
