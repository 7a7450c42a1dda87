#include "engine/HexPieces.h"

#include <algorithm>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

// In axial terms (q the column, r = (d - q) / 2), a sixth of a turn
// counter-clockwise takes (q, r) to (q + r, -q); written in columns and lines:
THexCell TurnCCW(THexCell c) { return {(c.Dq + c.Dd) / 2, (c.Dd - 3 * c.Dq) / 2}; }
THexCell TurnCW(THexCell c) { return {(c.Dq - c.Dd) / 2, (3 * c.Dq + c.Dd) / 2}; }
THexCell Mirror(THexCell c) { return {-c.Dq, c.Dd}; }

namespace {

using TCells = std::vector<THexCell>;

// The six neighbours: above, below, and half a cell up or down in each
// neighbouring column.
constexpr THexCell Neighbours[6] = {{0, -2}, {0, 2}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

// Sorted, with its first cell moved to (0, 0): equal shapes in one place give
// equal lists. A move keeps parities, as it shifts columns and lines alike.
TCells Normalised(TCells cells) {
  std::sort(cells.begin(), cells.end());
  const THexCell first = cells.front();
  for (THexCell& c : cells) c = {c.Dq - first.Dq, c.Dd - first.Dd};
  return cells;
}

template <class F>
TCells Each(const TCells& cells, F f) {
  TCells out;
  for (const THexCell& c : cells) out.push_back(f(c));
  return out;
}

// One name for a shape in all its turns and mirror images: the least of them.
TCells FreeForm(const TCells& cells) {
  TCells best = Normalised(cells);
  for (TCells m : {cells, Each(cells, Mirror)})
    for (int t = 0; t < HexTurns; ++t) {
      best = std::min(best, Normalised(m));
      m = Each(m, TurnCCW);
    }
  return best;
}

// The free shapes of n cells, grown one neighbour at a time from one cell.
std::set<TCells> FreeShapes(int n) {
  std::set<TCells> shapes = {{{0, 0}}};
  for (int size = 1; size < n; ++size) {
    std::set<TCells> grown;
    for (const TCells& s : shapes)
      for (const THexCell& c : s)
        for (const THexCell& d : Neighbours) {
          const THexCell added{c.Dq + d.Dq, c.Dd + d.Dd};
          if (std::find(s.begin(), s.end(), added) != s.end()) continue;
          TCells bigger = s;
          bigger.push_back(added);
          grown.insert(FreeForm(bigger));
        }
    shapes = std::move(grown);
  }
  return shapes;
}

// Distance on screen, squared, in a unit where a column is 12 px and a line 7.
int PixelDistance2(int dq2, int dd2) { return 144 * dq2 * dq2 + 49 * dd2 * dd2; }

// The shape moved so that its pivot is (0, 0): the cell nearest its centre on
// screen, the uppermost (then leftmost) of equals, so it turns about itself.
TCells AboutPivot(const TCells& cells) {
  int sumQ = 0, sumD = 0;
  for (const THexCell& c : cells) sumQ += c.Dq, sumD += c.Dd;
  const int n = int(cells.size());
  THexCell pivot = cells.front();
  int best = -1;
  for (const THexCell& c : cells) {
    const int d = PixelDistance2(c.Dq * n - sumQ, c.Dd * n - sumD);
    if (best < 0 || d < best || (d == best && std::tie(c.Dd, c.Dq) < std::tie(pivot.Dd, pivot.Dq))) {
      best = d;
      pivot = c;
    }
  }
  return Each(cells, [&](THexCell c) { return THexCell{c.Dq - pivot.Dq, c.Dd - pivot.Dd}; });
}

// How a turn lies: its height in lines, then its width in columns.
std::pair<int, int> Extent(const TCells& cells) {
  const auto [qLo, qHi] = std::minmax_element(cells.begin(), cells.end(), [](auto a, auto b) { return a.Dq < b.Dq; });
  const auto [dLo, dHi] = std::minmax_element(cells.begin(), cells.end(), [](auto a, auto b) { return a.Dd < b.Dd; });
  return {dHi->Dd - dLo->Dd, qHi->Dq - qLo->Dq};
}

THexShape ToShape(TCells cells) {
  std::sort(cells.begin(), cells.end());
  THexShape s{};
  std::copy_n(cells.begin(), 4, s.begin());
  return s;
}

using TCatalogue = std::array<std::array<THexShape, HexTurns>, HexPieceCount>;

TCatalogue MakeCatalogue() {
  TCatalogue all{};
  int p = 0;
  for (const TCells& shape : FreeShapes(4)) {
    if (p == HexPieceCount) break;  // there are seven; the tests count them
    // Turn 0: the flattest of the six turns, the narrowest of equals.
    TCells turn = AboutPivot(shape), first = turn;
    for (int t = 0; t < HexTurns; ++t) {
      if (std::pair(Extent(turn), Normalised(turn)) < std::pair(Extent(first), Normalised(first))) first = turn;
      turn = Each(turn, TurnCCW);
    }
    for (int t = 0; t < HexTurns; ++t) {
      all[std::size_t(p)][std::size_t(t)] = ToShape(first);
      first = Each(first, TurnCCW);
    }
    ++p;
  }
  return all;
}

}  // namespace

const THexShape& HexPiece(int piece, int turn) {
  static const TCatalogue catalogue = MakeCatalogue();
  return catalogue[std::size_t(piece)][std::size_t(turn)];
}
