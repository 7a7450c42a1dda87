// The hexagonal game's board geometry and piece catalogue, checked against
// facts worked out apart from the code: pixels, distances on screen, turns as
// rotations of the plane, and the known counts of shapes of four hexagons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <vector>

#include "engine/HexGrid.h"
#include "engine/HexPieces.h"

namespace {

using TCells = std::vector<THexCell>;

TCells CellsOf(int piece, int turn) {
  const THexShape& s = HexPiece(piece, turn);
  return {s.begin(), s.end()};
}

// The same cells wherever they lie: moved so the least one is at (0, 0).
TCells Placed(TCells cells) {
  std::sort(cells.begin(), cells.end());
  const THexCell first = cells.front();
  for (THexCell& c : cells) c = {c.Dq - first.Dq, c.Dd - first.Dd};
  return cells;
}

// A turn as a rotation of the plane, done apart from the catalogue's own rule:
// the cell centres of a regular hexagonal grid (a column 3/2 of the side
// apart, a line sqrt(3)/2 of it), turned by `degrees` on screen (rows grow
// downwards, so a negative angle is counter-clockwise) and read back.
TCells Rotated(const TCells& cells, double degrees) {
  const double a = degrees * std::acos(-1.0) / 180, h = std::sqrt(3.0) / 2;
  TCells out;
  for (const THexCell& c : cells) {
    const double x = 1.5 * c.Dq, y = h * c.Dd;
    const double rx = x * std::cos(a) - y * std::sin(a), ry = x * std::sin(a) + y * std::cos(a);
    out.push_back({int(std::lround(rx / 1.5)), int(std::lround(ry / h))});
  }
  return out;
}

TCells Mirrored(const TCells& cells) {
  TCells out;
  for (const THexCell& c : cells) out.push_back({-c.Dq, c.Dd});
  return out;
}

// Two cells touch when their centres on screen (12 px a column, 7 px a line)
// are one hexagon apart: 14 px above each other, 13.9 px aslant.
bool Touch(const THexCell& a, const THexCell& b) {
  const int dx = 12 * (a.Dq - b.Dq), dy = 7 * (a.Dd - b.Dd);
  return dx * dx + dy * dy > 0 && dx * dx + dy * dy <= 196;
}

bool Connected(const TCells& cells) {
  std::set<std::size_t> reached = {0};
  for (bool grew = true; grew;) {
    grew = false;
    for (std::size_t i = 0; i < cells.size(); ++i)
      for (std::size_t j : std::set<std::size_t>(reached))
        if (!reached.count(i) && Touch(cells[i], cells[j])) grew = reached.insert(i).second;
  }
  return reached.size() == cells.size();
}

// Every way a piece can lie: its six turns, and with `mirrors` their images too.
std::set<TCells> Orientations(int piece, bool mirrors) {
  std::set<TCells> all;
  for (int t = 0; t < HexTurns; ++t) {
    all.insert(Placed(CellsOf(piece, t)));
    if (mirrors) all.insert(Placed(Mirrored(CellsOf(piece, t))));
  }
  return all;
}

bool Straight(const TCells& cells) {
  // Four centres on one line: every three of them collinear on screen.
  for (std::size_t i = 2; i < cells.size(); ++i) {
    const int ax = cells[1].Dq - cells[0].Dq, ay = cells[1].Dd - cells[0].Dd;
    const int bx = cells[i].Dq - cells[0].Dq, by = cells[i].Dd - cells[0].Dd;
    if (ax * by - ay * bx != 0) return false;
  }
  return true;
}

TEST(HexPieces, SevenShapesOfFourConnectedHexagonsAboutTheirPivot) {
  for (int p = 0; p < HexPieceCount; ++p)
    for (int t = 0; t < HexTurns; ++t) {
      const TCells cells = CellsOf(p, t);
      EXPECT_EQ(std::set<THexCell>(cells.begin(), cells.end()).size(), 4u) << p << "/" << t;
      EXPECT_TRUE(Connected(cells)) << p << "/" << t;
      EXPECT_NE(std::find(cells.begin(), cells.end(), THexCell{0, 0}), cells.end()) << p << "/" << t;
      for (const THexCell& c : cells) EXPECT_EQ((c.Dq - c.Dd) % 2, 0) << "a cell between lines";
    }
}

TEST(HexPieces, NoTwoPiecesAreTheSameShapeTurnedOrMirrored) {
  for (int a = 0; a < HexPieceCount; ++a)
    for (int b = a + 1; b < HexPieceCount; ++b) {
      const std::set<TCells> oa = Orientations(a, true), ob = Orientations(b, true);
      for (const TCells& o : oa) EXPECT_FALSE(ob.count(o)) << "pieces " << a << " and " << b;
    }
}

// Shapes of four hexagons, counted by others long ago: 44 in a fixed place
// (every turn and mirror image apart), 10 when a mirror image is another
// shape, 7 when it is not. Ours, turned and mirrored, must give them all.
TEST(HexPieces, TurnedAndMirroredTheyAreEveryShapeOfFour) {
  std::set<TCells> fixed, oneSided;
  for (int p = 0; p < HexPieceCount; ++p) {
    const std::set<TCells> all = Orientations(p, true);
    fixed.insert(all.begin(), all.end());
    const std::set<TCells> turns = Orientations(p, false);
    oneSided.insert(*turns.begin());
    // A mirror image that no turn reaches is a shape of its own, one-sided.
    const TCells image = Placed(Mirrored(CellsOf(p, 0)));
    if (!turns.count(image)) oneSided.insert(image);
  }
  EXPECT_EQ(fixed.size(), 44u);
  EXPECT_EQ(oneSided.size(), 10u);
}

TEST(HexPieces, EachTurnIsASixthCounterClockwiseAndSixComeBack) {
  for (int p = 0; p < HexPieceCount; ++p)
    for (int t = 0; t < HexTurns; ++t) {
      const int next = (t + 1) % HexTurns;
      // Turned about the pivot, so the cells themselves match, not only the shape.
      TCells turned = Rotated(CellsOf(p, t), -60), want = CellsOf(p, next);
      std::sort(turned.begin(), turned.end());
      std::sort(want.begin(), want.end());
      EXPECT_EQ(turned, want) << "piece " << p << " turn " << t;
      TCells back = CellsOf(p, t);
      for (int i = 0; i < HexTurns; ++i) back = Rotated(back, -60);
      std::sort(back.begin(), back.end());
      TCells start = CellsOf(p, t);
      std::sort(start.begin(), start.end());
      EXPECT_EQ(back, start);
      // The library's own sixth of a turn agrees both ways.
      TCells ccw, cw;
      for (const THexCell& c : CellsOf(p, t)) ccw.push_back(TurnCCW(c)), cw.push_back(TurnCW(c));
      EXPECT_EQ(Placed(ccw), Placed(CellsOf(p, next)));
      EXPECT_EQ(Placed(cw), Placed(CellsOf(p, (t + HexTurns - 1) % HexTurns)));
    }
}

// How many ways each lies follows from its symmetry: the straight piece and
// the two others a half turn maps onto themselves lie 3 ways, the one a third
// of a turn maps onto itself 2 ways, the rest 6.
TEST(HexPieces, DistinctTurnsFollowEachShapesSymmetry) {
  std::multiset<std::size_t> counts;
  int straight = 0;
  for (int p = 0; p < HexPieceCount; ++p) {
    const std::size_t n = Orientations(p, false).size();
    counts.insert(n);
    const bool halfTurnSymmetric = Placed(Rotated(CellsOf(p, 0), 180)) == Placed(CellsOf(p, 0));
    const bool thirdTurnSymmetric = Placed(Rotated(CellsOf(p, 0), 120)) == Placed(CellsOf(p, 0));
    EXPECT_EQ(n, thirdTurnSymmetric ? 2u : halfTurnSymmetric ? 3u : 6u) << "piece " << p;
    if (Straight(CellsOf(p, 0))) {
      ++straight;
      EXPECT_EQ(n, 3u);
    }
  }
  EXPECT_EQ(straight, 1);
  EXPECT_EQ(counts, (std::multiset<std::size_t>{2, 3, 3, 3, 6, 6, 6}));
}

TEST(HexPieces, TheFirstTurnIsTheFlattest) {
  auto height = [](const TCells& cells) {
    const auto [lo, hi] = std::minmax_element(cells.begin(), cells.end(), [](auto a, auto b) { return a.Dd < b.Dd; });
    return hi->Dd - lo->Dd;
  };
  for (int p = 0; p < HexPieceCount; ++p)
    for (int t = 1; t < HexTurns; ++t) EXPECT_LE(height(CellsOf(p, 0)), height(CellsOf(p, t))) << p << "/" << t;
}

// Which cells cover pixel (x, y) of the plane, the board's grid going on
// beyond its edges: any whose box could hold the pixel.
std::vector<std::pair<int, int>> CellsAt(int x, int y) {
  std::vector<std::pair<int, int>> found;
  for (int c = x / HexPitch - 2; c <= x / HexPitch + 1; ++c)
    for (int r = y / HexHeight - 2; r <= y / HexHeight + 1; ++r)
      if (InHexBox(x - HexLeft(c), y - HexTop(c, r))) found.push_back({c, r});
  return found;
}

TEST(HexGrid, HexagonsTileTheBucketWithoutGapsOrOverlaps) {
  for (int y = 0; y < 401; ++y)
    for (int x = 0; x < 160; ++x) ASSERT_EQ(CellsAt(x, y).size(), 1u) << "pixel " << x << ", " << y;
}

TEST(HexGrid, ThirteenColumnsFillTheWidthAndTwentyEightRowsTheHeight) {
  EXPECT_EQ(HexLeft(0), 0);
  EXPECT_EQ(HexLeft(HexCols - 1) + HexWidth, 160);
  int lowest = 0;
  for (int c = 0; c < HexCols; ++c) lowest = std::max(lowest, HexTop(c, HexRows - 1) + HexHeight);
  EXPECT_LE(lowest, 401);
  EXPECT_GT(lowest + HexHeight, 401);  // no further row fits
  EXPECT_EQ(HexLine(1, HexRows - 1), HexLastLine);
}

TEST(HexGrid, TheHexagonIsFlatToppedAndSymmetric) {
  std::map<int, int> widths;
  for (int y = 0; y < HexHeight; ++y) {
    int w = 0;
    for (int x = 0; x < HexWidth; ++x) {
      w += InHexBox(x, y);
      EXPECT_EQ(InHexBox(x, y), InHexBox(HexWidth - 1 - x, y));
      EXPECT_EQ(InHexBox(x, y), InHexBox(x, HexHeight - 1 - y));
    }
    widths[y] = w;
  }
  EXPECT_EQ(widths[0], 8);  // the top edge, half the width as in a regular hexagon
  EXPECT_EQ(widths[6], 16);
  for (int y = 1; y <= 6; ++y) EXPECT_GE(widths[y], widths[y - 1]);
}

// A cell's pixels border (side by side or one above another) those of exactly
// its six neighbours: the cells a column aside half a cell up and down, and
// the cells above and below it.
TEST(HexGrid, EachCellBordersItsSixNeighbours) {
  for (auto [c, r] : {std::pair{5, 10}, std::pair{6, 10}, std::pair{1, 1}}) {
    std::set<std::pair<int, int>> touching;
    for (int y = 0; y < HexHeight; ++y)
      for (int x = 0; x < HexWidth; ++x) {
        if (!InHexBox(x, y)) continue;
        const int px = HexLeft(c) + x, py = HexTop(c, r) + y;
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}})
          for (auto cell : CellsAt(px + dx, py + dy))
            if (cell != std::pair{c, r}) touching.insert(cell);
      }
    std::set<std::pair<int, int>> want;
    const int d = HexLine(c, r);
    for (auto [dq, dd] : {std::pair{0, -2}, std::pair{0, 2}, std::pair{-1, -1}, std::pair{-1, 1}, std::pair{1, -1},
                          std::pair{1, 1}})
      want.insert({c + dq, HexRowOfLine(c + dq, d + dd)});
    EXPECT_EQ(touching, want) << "cell " << c << ", " << r;
  }
}

}  // namespace
