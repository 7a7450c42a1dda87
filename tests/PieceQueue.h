#pragma once
// Pieces in an order a test sets, for an engine's piece source: each draw takes
// the next one, and squares (piece 0) come once the list has run out.
#include <deque>
#include <functional>
#include <vector>

class TPieceQueue {
 public:
  void Set(const std::vector<int>& pieces) { FPieces.assign(pieces.begin(), pieces.end()); }
  // A source that reads this queue; the queue must outlive the engine's use of it.
  std::function<int()> Source() {
    return [this] {
      if (FPieces.empty()) return 0;
      const int p = FPieces.front();
      FPieces.pop_front();
      return p;
    };
  }

 private:
  std::deque<int> FPieces;
};
