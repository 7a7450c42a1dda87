#pragma once
// The colour waves behind every skinned window. A pixel is the sine of its
// column against the cosine of its row, so the picture is kept as one table a
// column and one a row, and its pixels are made as a window copies them: the
// same pixels as a bitmap, without a megabyte to fill before the first window
// shows.
#include <cstdint>
#include <vector>

#include "platform/gfx/Graphics.h"

class TWavePicture : public TPixelSource {
 public:
  // A picture of this size with no row made yet: all black, as a new bitmap.
  TWavePicture(int width, int height);

  int Width() const override { return FWidth; }
  int Height() const override { return FHeight; }
  // Makes the next row; false when all are made.
  bool MakeRow();
  int RowsMade() const { return int(FRows.size()); }

  void Row(int x, int y, int count, std::uint32_t* out) const override;
  std::uint32_t Pixel(int x, int y) const;

 private:
  int FWidth, FHeight;
  // With S = 63.5 sin and C = 63.5 cos the channels are (127 + S) - C,
  // (127 - S) - C and (127 - S) + C: the formula's own operations in its own
  // order, so a pixel is bit for bit that of computing it afresh.
  std::vector<double> FPlus, FMinus;  // 127 + S and 127 - S, a column each
  std::vector<double> FRows;          // C, a row each, for the rows made
};
