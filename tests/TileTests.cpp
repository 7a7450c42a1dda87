/*
 * Checks how pieces are built from tiles and what each tile looks like. A shape row holds one
 * character per cell, and a character's distance from '0' is the tile number, so the shape table,
 * the catalogue of joined sides and the drawn pictures all share one numbering. The tests start
 * with the shapes and the random draw, then compare TileKinds with a catalogue written out here,
 * and use those joins to predict the pixels that MakeTile draws. The last test compares a picture
 * in the finished set with the same tile drawn alone.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "assets/Tiles.h"
#include "engine/Blocks.h"

namespace {

TEST(PieceShapes, EveryRowHasFourCharactersAndEveryBoxFourSquares) {
  for (auto row : PieceShapes) EXPECT_EQ(row.size(), 4u) << row;
  for (int p = 0; p < PieceCount; ++p)
    for (int q = 0; q < 4; ++q) {
      int filled = 0;
      for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) filled += ShapeCell(p, q, y, x) != EmptyCell;
      EXPECT_EQ(filled, 4) << "piece " << p << " rotation " << q;
    }
}

TEST(PieceShapes, RotationsRepeatWhereTheShapeIsSymmetric) {
  // Compares the characters themselves, so two rotations count as the same when they use the same
  // tiles, not merely when they fill the same cells.
  auto same = [](int p, int a, int b) {
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        if (ShapeCell(p, a, y, x) != ShapeCell(p, b, y, x)) return false;
    return true;
  };
  for (int q = 1; q < 4; ++q) EXPECT_TRUE(same(0, 0, q));
  // These pieces have two distinct positions: rotation 2 repeats 0 and 3 repeats 1, while 0 and 1
  // must differ.
  for (int p : {1, 2, 3}) {
    EXPECT_TRUE(same(p, 0, 2));
    EXPECT_TRUE(same(p, 1, 3));
    EXPECT_FALSE(same(p, 0, 1));
  }
  // The T points up, left, down, right: its lone square moves round the centre.
  EXPECT_EQ(ShapeCell(4, 0, 1, 1), 'J');
  // The characters stand for tiles: 'J' - '0' is 26, 'P' is 32 and 'M' is 29, which the catalogue
  // below joins downwards, upwards and to the left.
  EXPECT_EQ(ShapeCell(4, 1, 0, 2), 'J');
  EXPECT_EQ(ShapeCell(4, 2, 2, 1), 'P');
  EXPECT_EQ(ShapeCell(4, 3, 1, 2), 'M');
}

TEST(PieceShapes, TilesThirtyAndFortyEightAreNeverUsed) {
  std::set<int> used;
  for (auto row : PieceShapes)
    for (char c : row)
      if (c != EmptyCell) used.insert(c - '0');
  // The numbers 0 to 55 without 30 and 48 make 54, so together these four checks leave no gap
  // elsewhere.
  EXPECT_EQ(used.size(), 54u);
  EXPECT_FALSE(used.count(30));
  EXPECT_FALSE(used.count(48));
  EXPECT_EQ(*used.rbegin(), 55);
}

TEST(RandomPiece, IsUniformOverTheSevenPieces) {
  RandomizePieces(7);
  std::map<int, int> counts;
  const int draws = 70000;
  for (int i = 0; i < draws; ++i) ++counts[RandomPiece()];
  ASSERT_EQ(counts.size(), 7u);
  for (auto [piece, n] : counts) {
    EXPECT_GE(piece, 0);
    EXPECT_LE(piece, 6);
    // The expected count is 10000 and the tolerance 500. The standard deviation is about 93 draws,
    // so a uniform source stays well inside it.
    EXPECT_NEAR(n, draws / 7, draws / 7 / 20) << "piece " << piece;
  }
}

// The joined sides of every tile, as the piece catalogue lists them.
TEST(Tiles, JoinedSidesFollowTheCatalogue) {
  constexpr unsigned U = 1, D = 2, Le = 4, R = 8;
  // Tile number to piece number and joined sides. Tile 28, for example, is the middle of an
  // upright T, joined up, left and right (1 + 4 + 8 = 13). The numbers 30 and 48 are left out
  // because they belong to no piece.
  const std::map<int, std::pair<int, unsigned>> expected = {
      {0, {0, D | R}},      {1, {0, D | Le}},     {2, {0, U | R}},      {3, {0, U | Le}},
      {4, {1, R}},          {5, {1, Le | R}},     {6, {1, Le}},         {7, {1, D}},
      {8, {1, U | D}},      {9, {1, U}},          {10, {2, D | R}},     {11, {2, Le}},
      {12, {2, R}},         {13, {2, U | Le}},    {14, {2, D}},         {15, {2, U | R}},
      {16, {2, D | Le}},    {17, {2, U}},         {18, {3, R}},         {19, {3, D | Le}},
      {20, {3, U | R}},     {21, {3, Le}},        {22, {3, D}},         {23, {3, D | R}},
      {24, {3, U | Le}},    {25, {3, U}},         {26, {4, D}},         {27, {4, R}},
      {28, {4, U | Le | R}}, {29, {4, Le}},       {31, {4, U | D | R}}, {32, {4, U}},
      {33, {4, D | Le | R}}, {34, {4, U | D | Le}}, {35, {5, D}},       {36, {5, R}},
      {37, {5, Le | R}},    {38, {5, U | Le}},    {39, {5, D | Le}},    {40, {5, U | D}},
      {41, {5, U}},         {42, {5, D | R}},     {43, {5, Le}},        {44, {5, U | R}},
      {45, {6, D}},         {46, {6, U | R}},     {47, {6, Le | R}},    {49, {6, Le}},
      {50, {6, U | D}},     {51, {6, R}},         {52, {6, U | Le}},    {53, {6, D | Le}},
      {54, {6, U}},         {55, {6, D | R}},
  };
  const auto kinds = TileKinds();
  for (int n = 0; n < TileCount; ++n) {
    auto it = expected.find(n);
    if (it == expected.end()) {
      EXPECT_EQ(kinds[std::size_t(n)].Piece, -1) << n;
      continue;
    }
    const auto& j = kinds[std::size_t(n)].Joins;
    // Packs the four flags into the same bits as the table, so one comparison covers the joined
    // and the open sides: tile 1 gives 2 + 4 = 6.
    const unsigned got = (j.Up ? U : 0) | (j.Down ? D : 0) | (j.Left ? Le : 0) | (j.Right ? R : 0);
    EXPECT_EQ(kinds[std::size_t(n)].Piece, it->second.first) << "tile " << n;
    EXPECT_EQ(got, it->second.second) << "tile " << n;
  }
}

struct PieceColour {
  TColor light, base, dark;
};
// Indexed by piece number, so the order must follow the pieces in the catalogue above.
const PieceColour Colours[] = {
    {RGB(0, 255, 0), RGB(0, 175, 0), RGB(0, 80, 0)},      {RGB(0, 0, 255), RGB(0, 0, 175), RGB(0, 0, 80)},
    {RGB(255, 0, 0), RGB(175, 0, 0), RGB(80, 0, 0)},      {RGB(255, 0, 255), RGB(175, 0, 175), RGB(80, 0, 80)},
    {RGB(0, 255, 255), RGB(0, 175, 175), RGB(0, 80, 80)}, {RGB(255, 255, 0), RGB(175, 175, 0), RGB(80, 80, 0)},
    {RGB(255, 127, 0), RGB(175, 80, 0), RGB(80, 47, 0)},
};

// Across the middle of every side: a band 4 pixels deep where the side is open
// (light at top and left, dark at bottom and right), base colour where it joins.
TEST(Tiles, BandsLieOnOpenSidesAndBaseRunsToJoinedEdges) {
  const auto kinds = TileKinds();
  for (int n = 0; n < TileCount; ++n) {
    const TTileKind& k = kinds[std::size_t(n)];
    // A tile without a piece has -1 here, which must not reach the colour table as an index.
    if (k.Piece < 0) continue;
    const TBitmap t = MakeTile(n);
    const PieceColour& c = Colours[k.Piece];
    for (int d = 0; d < 4; ++d) {
      EXPECT_EQ(t.Color(7, d), k.Joins.Up ? c.base : c.light) << "tile " << n << " top";
      EXPECT_EQ(t.Color(d, 7), k.Joins.Left ? c.base : c.light) << "tile " << n << " left";
      EXPECT_EQ(t.Color(7, 15 - d), k.Joins.Down ? c.base : c.dark) << "tile " << n << " bottom";
      EXPECT_EQ(t.Color(15 - d, 7), k.Joins.Right ? c.base : c.dark) << "tile " << n << " right";
    }
    // Piece 0 has a sunken square in its middle, which has a test of its own below.
    if (k.Piece != 0) {
      EXPECT_EQ(t.Color(7, 7), c.base) << "tile " << n << " centre";
    }
  }
}

TEST(Tiles, LightMeetsDarkInTwoPixelStepsAtAnOuterCorner) {
  const TBitmap bar = MakeTile(7);  // standing bar, top square: open top, left and right
  const TColor light = RGB(0, 0, 255), dark = RGB(0, 0, 80);
  // Top-right corner: the light band keeps three of the four 2 x 2 steps.
  const char* rows[] = {"LLLL", "LLLL", "LLDD", "LLDD"};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(bar.Color(12 + x, y), rows[y][x] == 'L' ? light : dark) << x << "," << y;
  // Top and left are both light, so this corner has no steps.
  EXPECT_EQ(bar.Color(0, 0), light);
}

TEST(Tiles, SquarePieceHasASunkenCentreAcrossItsFourTiles) {
  const TColor light = RGB(0, 255, 0), base = RGB(0, 175, 0), dark = RGB(0, 80, 0);
  // The sunken square's dark edge is at the top-left, its light edge at the bottom-right.
  EXPECT_EQ(MakeTile(0).Color(13, 13), dark);
  // Tile 0 is the piece's top-left square and tile 3 its bottom-right. In the whole 32 x 32
  // picture these two points are (13, 13) and (18, 18), on opposite edges of the sunken square.
  EXPECT_EQ(MakeTile(3).Color(2, 2), light);
  EXPECT_EQ(MakeTile(0).Color(8, 8), base);
  EXPECT_EQ(MakeTile(3).Color(0, 0), base);
}

TEST(Tiles, SpecialTilesAndTheSetAsAWhole) {
  const TBitmap white = MakeTile(30);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(white.Color(x, y), clWhite);
  const TBitmap a = MakeTile(48), b = MakeTile(49);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(a.Pixel(x, y), b.Pixel(x, y));

  TImageList list(16, 16);
  MakeTileSet(list);
  ASSERT_EQ(list.Count(), 56);
  TBitmap got;
  // The last picture would differ if the set skipped a number or drew the tiles in another order.
  list.GetBitmap(55, got);
  const TBitmap want = MakeTile(55);
  EXPECT_EQ(got.Width(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) EXPECT_EQ(got.Pixel(x, y), want.Pixel(x, y));
}

}  // namespace
