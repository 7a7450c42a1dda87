#include "window/StartingPieces.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/Blocks.h"

std::function<int()> StartingPieces(const char* digits) {
  std::string given = digits ? digits : "";
  const bool pieces = std::all_of(given.begin(), given.end(), [](char c) { return c >= '0' && c < '0' + PieceCount; });
  if (given.empty() || !pieces) return RandomPiece;
  // Shared by every game of the run: the list is used up once.
  auto left = std::make_shared<std::string>(std::move(given));
  return [left] {
    if (left->empty()) return RandomPiece();
    const int p = left->front() - '0';
    left->erase(0, 1);
    return p;
  };
}
