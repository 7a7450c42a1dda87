/*
 * Keeps the piece boxes as text, unpacks them into lists of four squares, and draws piece numbers
 * from one shared random generator. PieceCells reads the table through ShapeCell, so an edit to
 * the table reaches whoever uses either function.
 */
#include "engine/Blocks.h"

#include <random>

// clang-format off
const std::array<std::string_view, 112> PieceShapes = {
  // square
  ".01.", ".01.", ".01.", ".01.",
  ".23.", ".23.", ".23.", ".23.",
  "....", "....", "....", "....",
  "....", "....", "....", "....",
  // bar
  "....", ".7..", "....", ".7..",
  "....", ".8..", "....", ".8..",
  "....", ".8..", "....", ".8..",
  "4556", ".9..", "4556", ".9..",
  // S
  "....", ".>..", "....", ".>..",
  ".:;.", ".?@.", ".:;.", ".?@.",
  "<=..", "..A.", "<=..", "..A.",
  "....", "....", "....", "....",
  // Z
  "....", "..F.", "....", "..F.",
  "BC..", ".GH.", "BC..", ".GH.",
  ".DE.", ".I..", ".DE.", ".I..",
  "....", "....", "....", "....",
  // T
  "....", "..J.", "....", ".J..",
  ".J..", ".KR.", "KQM.", ".OM.",
  "KLM.", "..P.", ".P..", ".P..",
  "....", "....", "....", "....",
  // L
  "....", ".TW.", "....", ".S..",
  "..S.", "..X.", "ZU[.", ".X..",
  "TUV.", "..Y.", "Y...", ".\\[.",
  "....", "....", "....", "....",
  // J
  "....", "..].", "....", ".ga.",
  "]...", "..b.", "c_e.", ".b..",
  "^_a.", ".cd.", "..f.", ".f..",
  "....", "....", "....", "....",
};
// clang-format on

const std::array<TPieceCell, 4>& PieceCells(int piece, int rotation) {
  // Built on the first call and kept until the program ends, so the references handed out stay
  // valid.
  static const auto cells = [] {
    std::array<std::array<TPieceCell, 4>, PieceCount * 4> all{};
    for (int p = 0; p < PieceCount; ++p)
      for (int q = 0; q < 4; ++q) {
        int n = 0;
        // Columns run outside rows, so squares come out left to right, the order
        // TPlumbo::PieceFits relies on at the walls. The bar in rotation 0 gives {0, 3, '4'}, {1,
        // 3, '5'}, {2, 3, '5'}, {3, 3, '6'}.
        for (int x = 0; x < 4; ++x)
          for (int y = 0; y < 4; ++y)
            if (const char c = ShapeCell(p, q, y, x); c != EmptyCell && n < 4) all[std::size_t(p * 4 + q)][std::size_t(n++)] = {x, y, c};
      }
    return all;
  }();
  return cells[std::size_t(piece * 4 + rotation)];
}

namespace {
// A default-constructed mt19937_64 has a fixed seed, so without RandomizePieces the sequence
// repeats from run to run.
std::mt19937_64& Generator() {
  static std::mt19937_64 generator;
  return generator;
}
}  // namespace

void RandomizePieces(std::uint64_t seed) { Generator().seed(seed); }

int RandomPiece() { return std::uniform_int_distribution<int>(0, PieceCount - 1)(Generator()); }
