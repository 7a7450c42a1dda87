// The windows' scale: the dpi desktops set on X11 (Xft.dpi), and the player's
// PLUMBO_SCALE over it.
#include <gtest/gtest.h>

#include <array>

#include "platform/backend/sdl/Scale.h"

namespace {
TEST(Scale, DpiFromTheResourceString) {
  const struct {
    const char* resources;
    double dpi;
  } cases[] = {
      {"", 0},
      {"Xft.dpi:\t192\n", 192},
      {"Xft.antialias:\t1\nXft.dpi:\t144\nXft.hinting:\t1\n", 144},
      {"Xft.dpi: 96", 96},
      {"Xft.dpi:\t120.5\n", 120.5},
      {"Xft.dpi:\t192\nXft.dpi:\t288\n", 288},  // the last one counts
      {"Xft.dpi:\t192\nXft.dpi:\tbig\n", 0},    // even when it reads as no number
      {"Xft.dpi:\tbig\nXft.dpi:\t192\n", 192},
      {"Xft.dpi:\tbig\n", 0},
      {"Xft.dpi:\t-192\n", 0},
      {"Xcursor.size:\t48\n", 0},
      {"MyXft.dpi:\t192\n", 0},
      {"*dpi:\t192\n", 0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(DpiOfResources(c.resources), c.dpi) << c.resources;
  // A later entry that is no number leaves the dpi unknown: the factor is 1.
  EXPECT_EQ(ScaleFactorOf(nullptr, DpiOfResources("Xft.dpi:\t192\nXft.dpi:\tbig\n")), 1);
}

TEST(Scale, WholeStepsOf96DpiAndThePlayersSettingFirst) {
  const struct {
    const char* plumboScale;
    double dpi;
    int factor;
  } cases[] = {
      {nullptr, 0, 1},     {nullptr, 96, 1},    {nullptr, 120, 1},  {nullptr, 144, 1},  {nullptr, 191, 1},
      {nullptr, 192, 2},   {nullptr, 240, 2},   {nullptr, 288, 3},  {nullptr, 384, 4},  {nullptr, 5000, 8},
      {nullptr, 48, 1},    {"1", 192, 1},       {"2", 96, 2},       {"3", 0, 3},        {"8", 96, 8},
      {"", 192, 2},        {"0", 192, 2},       {"9", 96, 1},       {"2x", 96, 1},      {"-2", 192, 2},
      {"1.5", 192, 2},     {"two", 288, 3},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ScaleFactorOf(c.plumboScale, c.dpi), c.factor)
        << (c.plumboScale ? c.plumboScale : "(unset)") << " at " << c.dpi << " dpi";
}
TEST(Scale, WhatThePlayerMaySet) {
  for (const char* good : {"1", "2", "3", "8"}) EXPECT_TRUE(IsScaleSetting(good)) << good;
  for (const char* bad : {"", "0", "9", "10", "-1", "+2", " 2", "2 ", "2x", "1.5", "two"})
    EXPECT_FALSE(IsScaleSetting(bad)) << '"' << bad << '"';
  EXPECT_FALSE(IsScaleSetting(nullptr));
}
// Each window pixel becomes a block: a 2 x 2 picture out of a wider one.
TEST(Scale, EnlargedPixelsAreBlocks) {
  const std::uint32_t picture[] = {1, 2, 99,  //
                                   3, 4, 99};
  EXPECT_EQ(Enlarged(picture, 3, 2, 2, 2), (std::vector<std::uint32_t>{1, 1, 2, 2,  //
                                                                       1, 1, 2, 2,  //
                                                                       3, 3, 4, 4,  //
                                                                       3, 3, 4, 4}));
  EXPECT_EQ(Enlarged(picture, 3, 2, 1, 3), (std::vector<std::uint32_t>{1, 1, 1, 2, 2, 2,  //
                                                                       1, 1, 1, 2, 2, 2,  //
                                                                       1, 1, 1, 2, 2, 2}));
  EXPECT_EQ(Enlarged(picture + 1, 3, 1, 2, 1), (std::vector<std::uint32_t>{2, 4}));
}

TEST(Scale, EnlargedShapeSpans) {
  const std::vector<TSpan> spans = {{0, 3, 7}, {1, 1, 9}};
  const std::vector<TSpan> twice = Enlarged(spans, 2);
  const std::vector<std::array<int, 3>> want = {{0, 6, 14}, {1, 6, 14}, {2, 2, 18}, {3, 2, 18}};
  ASSERT_EQ(twice.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    EXPECT_EQ((std::array<int, 3>{twice[i].Y, twice[i].Left, twice[i].Right}), want[i]) << i;
  EXPECT_EQ(Enlarged(spans, 1).size(), spans.size());
}

// A window partly left of or above the screen keeps its place: screen pixel -1
// is window pixel -1 at factor 2, not 0.
TEST(Scale, DownRoundsTowardsMinusInfinity) {
  const TScale two{2}, three{3};
  const int cases[][3] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 1}, {5, 2, 1},
                          {-1, -1, -1}, {-2, -1, -1}, {-3, -2, -1}, {-4, -2, -2}, {-7, -4, -3}};
  for (const auto& c : cases) {
    EXPECT_EQ(two.Down(c[0]), c[1]) << c[0];
    EXPECT_EQ(three.Down(c[0]), c[2]) << c[0];
  }
  EXPECT_EQ(two.Up(-3), -6);
}
// The window's hit test answers in window pixels; the press comes in screen
// pixels, a factor of them to each window pixel.
TEST(Scale, APressOnTheScreenIsHitTestedInWindowPixels) {
  // Draggable: the title strip, window pixels (0..399, 0..19), but not (310, 6).
  const auto hitTest = [](int x, int y) { return x >= 0 && x < 400 && y >= 0 && y < 20 && !(x == 310 && y == 6); };
  const struct {
    int factor, x, y;
    bool draggable;
  } cases[] = {
      {2, 600, 12, true},   {2, 601, 13, true},    // window (300, 6)
      {2, 620, 12, false},  {2, 621, 13, false},   // window (310, 6)
      {1, 300, 6, true},    {1, 310, 6, false},
      {2, 799, 12, true},   {2, 800, 12, false},   // window 399 and 400
      {2, 600, 39, true},   {2, 600, 40, false},   // window 19 and 20
      {3, 930, 18, false},  {3, 933, 18, true},    // window (310, 6) and (311, 6)
      {2, -1, 12, false},                          // left of the window: -1, not 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(DraggableAtScreen(hitTest, TScale{c.factor}, c.x, c.y), c.draggable)
        << "(" << c.x << ", " << c.y << ") at factor " << c.factor;
  EXPECT_FALSE(DraggableAtScreen(nullptr, TScale{2}, 600, 12));
}

}  // namespace
