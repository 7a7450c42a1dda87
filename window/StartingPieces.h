#pragma once
// The pieces a game starts with when PLUMBO_PIECES names them: its digits 0 to
// 6, one piece each, then pieces at random. For tests of the real window and
// for showing a game; unset or not digits, every piece is random.
#include <functional>

std::function<int()> StartingPieces(const char* digits);
