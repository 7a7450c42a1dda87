#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BuildVersion.h"
#include "Harness.h"
#include "dialogs/BaseForm.h"

namespace {

class BaseFormTest : public ::testing::Test {
 protected:
  void SetUp() override { FreeBackgroundBitmap(); }
  void TearDown() override { FreeBackgroundBitmap(); }
};

struct SampleCase {
  int x, y, blue, green, red;
};

TEST_F(BaseFormTest, BackgroundPixelsFollowTheWaveFormulaWithHalvesToEven) {
  MakeBackground(200, 200);
  const SampleCase samples[] = {{0, 0, 64, 64, 190},   {1, 0, 65, 62, 189},     {10, 0, 78, 49, 176},
                                {0, 60, 127, 127, 127}, {0, 120, 190, 190, 64}, {100, 100, 231, 133, 23}};
  const TWavePicture& b = *BackgroundBitmap();
  for (const SampleCase& s : samples)
    EXPECT_EQ(b.Pixel(s.x, s.y), std::uint32_t(s.blue + s.green * 256 + s.red * 65536)) << s.x << "," << s.y;
}

TEST_F(BaseFormTest, WholePictureEqualsTheFormulaComputedPixelByPixel) {
  MakeBackground(641, 439);  // an odd width takes the last column alone
  const TWavePicture& b = *BackgroundBitmap();
  const double radian = 0.017453292519943295769;
  for (int y = 0; y < 439; ++y)
    for (int x = 0; x < 641; ++x) {
      const double s = std::sin(x * radian * 1.3), c = std::cos(y * radian * 1.5);
      const auto blue = std::uint32_t(std::nearbyint(127 + 63.5 * s - 63.5 * c));
      const auto green = std::uint32_t(std::nearbyint(127 - 63.5 * s - 63.5 * c));
      const auto red = std::uint32_t(std::nearbyint(127 - 63.5 * s + 63.5 * c));
      ASSERT_EQ(b.Pixel(x, y), blue + green * 256 + red * 65536) << x << "," << y;
    }
}

// A skinned window of a given size, made in a given screen.
struct TSkinned : TfmBaseForm {
  TSkinned(int w, int h, const std::string& caption) : TfmBaseForm("fmSkinned") {
    SetClientSize(w, h);
    SetCaption(caption);
  }
};

// Rows are made one at a time; a row not made yet is black, as a new bitmap's
// rows are, and a piece of a row from any column is the same pixels as the
// whole row's.
TEST_F(BaseFormTest, PictureShowsTheRowsMadeSoFarAndAnyPieceOfARow) {
  TWavePicture whole(37, 5);
  while (whole.MakeRow()) {
  }
  EXPECT_EQ(whole.RowsMade(), 5);
  TWavePicture half(37, 5);
  half.MakeRow();
  half.MakeRow();
  for (int x = 0; x < 37; ++x) {
    EXPECT_EQ(half.Pixel(x, 1), whole.Pixel(x, 1)) << x;
    EXPECT_EQ(half.Pixel(x, 2), 0u) << x;
    EXPECT_EQ(half.Pixel(x, 4), 0u) << x;
  }
  std::vector<std::uint32_t> row(37);
  for (int from = 0; from < 37; ++from)
    for (int count = 1; from + count <= 37; count += 3) {
      std::fill(row.begin(), row.end(), 0xDEADBEEFu);
      whole.Row(from, 3, count, row.data());
      for (int i = 0; i < count; ++i) ASSERT_EQ(row[std::size_t(i)], whole.Pixel(from + i, 3)) << from << "+" << i;
      if (from + count < 37) {
        EXPECT_EQ(row[std::size_t(count)], 0xDEADBEEFu);  // nothing past the piece
      }
    }
}

// A window painted while the picture is being made (pending messages run
// after each row) shows the rows made so far, and black below them.
TEST_F(BaseFormTest, WindowPaintedWhileThePictureIsMadeShowsTheRowsMadeSoFar) {
  THeadless stage;
  TSkinned f(60, 40, "");
  MakeBackground(60, 40);
  f.DoCreate();
  const TWavePicture whole = *BackgroundBitmap();
  FreeBackgroundBitmap();
  f.Show();
  int painted = -1;
  TTimer once;
  once.Interval = 0;
  once.OnTimer = [&](TTimer& t) {  // due at every look, so it waits for row 25
    if (BackgroundBitmap()->RowsMade() < 25) return;
    t.SetEnabled(false);
    painted = BackgroundBitmap()->RowsMade();
    f.InvalidateRect({0, 0, 60, 40});
  };
  once.SetEnabled(true);
  MakeBackground(60, 40);
  ASSERT_GT(painted, 0);
  ASSERT_LT(painted, 40);
  Application->ProcessMessages();  // nothing more is painted until asked
  const TBitmap& b = f.Buffer();
  EXPECT_EQ(b.Pixel(30, painted - 1), whole.Pixel(30, painted - 1));
  EXPECT_EQ(b.Pixel(30, painted), 0u);
  EXPECT_EQ(b.Pixel(30, 30), 0u);
}

TEST_F(BaseFormTest, PictureIsHalfTheScreenWideOrTheFirstWindowsWidth) {
  const std::pair<int, int> cases[] = {{800, 446}, {1280, 640}};
  for (auto [screen, width] : cases) {
    FreeBackgroundBitmap();
    THeadless stage({screen, 1024});
    TSkinned main(446, 439, "Plumbo");
    main.DoCreate();
    ASSERT_TRUE(BackgroundBitmap());
    EXPECT_EQ(BackgroundBitmap()->Width(), width);
    EXPECT_EQ(BackgroundBitmap()->Height(), 439);
    // A second, larger window reuses the picture.
    const TWavePicture* first = BackgroundBitmap();
    TSkinned big(900, 600, "big");
    big.DoCreate();
    EXPECT_EQ(BackgroundBitmap(), first);
    EXPECT_EQ(BackgroundBitmap()->Height(), 439);
  }
}

TEST_F(BaseFormTest, SmallWindowHasTitleLinesFrameAndRoundedShape) {
  THeadless stage;
  TSkinned f(100, 50, "");
  THarness h(stage);
  f.DoCreate();
  h.Start([&] { Application->Run(f); });
  const TBitmap& b = f.Buffer();
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(b.Color(2, 3 * i), 0xCCCCCCu) << i;
    EXPECT_EQ(b.Color(96, 3 * i), 0xCCCCCCu) << i;
    EXPECT_NE(b.Color(97, 3 * i), 0xCCCCCCu) << i;
    EXPECT_EQ(b.Color(50, 3 * i + 1), PixelToColor(BackgroundBitmap()->Pixel(50, 3 * i + 1))) << i;
  }
  // Frame: the top edge white, the right and bottom edges grey.
  EXPECT_EQ(b.Color(50, 0), clWhite);
  EXPECT_EQ(b.Color(98, 30), 0x999999u);
  EXPECT_EQ(b.Color(50, 48), 0x999999u);
  EXPECT_EQ(b.Color(0, 25), clWhite);
  // The window's shape: the last row and column are outside, the corners round.
  THeadlessWindow* w = stage.Backend.Window(f.WindowId());
  EXPECT_EQ(w->ShapeWidth, 99);
  EXPECT_EQ(w->ShapeHeight, 49);
  EXPECT_EQ(w->ShapeCorner, 27);
  // What was presented is what was painted.
  EXPECT_EQ(w->Screen.Pixel(2, 3), b.Pixel(2, 3));
}

TEST_F(BaseFormTest, FrameChangesColourOnTheDiagonalOfTwoCorners) {
  TBitmap b(200, 200);
  TCanvas c(b);
  DrawRoundFrame(c, {0, 0, 199, 199}, clWhite, 0x999999, 27);
  // Top-right corner: above its diagonal white, below it grey; bottom-left the other way round.
  auto count = [&](int x0, int y0, int x1, int y1, TColor colour) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += b.Color(x, y) == colour;
    return n;
  };
  // Top-right corner box: x 172..199, y 0..27. Its upper-left half (toward the top edge) is light.
  int upperWhite = 0, upperGrey = 0, lowerWhite = 0, lowerGrey = 0;
  for (int y = 0; y < 27; ++y)
    for (int x = 172; x < 199; ++x) {
      const bool above = (199 - x) > y;  // above the corner's diagonal, y = 199 - x
      if (b.Color(x, y) == clWhite) (above ? upperWhite : lowerWhite)++;
      if (b.Color(x, y) == 0x999999) (above ? upperGrey : lowerGrey)++;
    }
  EXPECT_GT(upperWhite, 5);
  EXPECT_GT(lowerGrey, 5);
  // The wide pen may spill a pixel or two over the diagonal.
  EXPECT_LT(upperGrey * 5, upperWhite);
  EXPECT_LT(lowerWhite * 5, lowerGrey);
  // The whole top-left corner is white, the whole bottom-right grey.
  EXPECT_GT(count(0, 0, 27, 27, clWhite), 10);
  EXPECT_EQ(count(0, 0, 27, 27, 0x999999), 0);
  EXPECT_GT(count(172, 172, 200, 200, 0x999999), 10);
  EXPECT_EQ(count(172, 172, 200, 200, clWhite), 0);
}

TEST_F(BaseFormTest, CaptionWiderThanItsWindowIsCutOnBothSides) {
  THeadless stage;
  TSkinned f(60, 40, "A caption far wider than the window");
  THarness h(stage);
  f.DoCreate();
  h.Start([&] { Application->Run(f); });
  // White text reaches both edges of the title strip.
  auto whiteIn = [&](int x0, int x1) {
    int n = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = x0; x < x1; ++x) n += f.Buffer().Color(x, y) == clWhite;
    return n;
  };
  EXPECT_GT(whiteIn(3, 8), 0);
  EXPECT_GT(whiteIn(50, 56), 0);
}

TEST(BaseFormUtilities, IMaxAndVersion) {
  EXPECT_EQ(IMax(5, 5), 5);
  EXPECT_EQ(IMax(-3, 2), 2);
  EXPECT_EQ(IMax(7, -1), 7);
  // The version comes from the build: the base version and the commit count.
  const std::string expected = build_version::Expected();
  ASSERT_GE(expected.size(), 7u) << "git gave no count";
  EXPECT_EQ(GetExeVersion(), expected);
}

TEST_F(BaseFormTest, LabelDragsTheWindowAndAButtonPanelDoesNot) {
  THeadless stage;
  TSkinned f(200, 100, "drag");
  TLabel label(&f, "lText");
  TPanel button(&f, "pButton");
  label.SetBounds(10, 30, 50, 22);
  button.SetBounds(100, 30, 80, 22);
  THeadlessWindow* w = stage.Backend.Window(f.WindowId());
  ASSERT_TRUE(w->HitTest);
  EXPECT_TRUE(w->HitTest(20, 40));
  EXPECT_FALSE(w->HitTest(120, 40));
}

}  // namespace
