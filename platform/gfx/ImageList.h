#pragma once
// A numbered set of equally sized pictures, such as the game's 56 tiles.
#include <vector>

#include "platform/gfx/Graphics.h"

class TImageList {
 public:
  TImageList(int width, int height) : FWidth(width), FHeight(height) {}
  int Width() const { return FWidth; }
  int Height() const { return FHeight; }
  int Count() const { return int(FImages.size()); }
  // The picture is cut or padded with black to the list's size.
  void Add(const TBitmap& image);
  // Copies picture `index` into `dest`, sized to the list's pictures.
  void GetBitmap(int index, TBitmap& dest) const;

 private:
  int FWidth, FHeight;
  std::vector<TBitmap> FImages;
};
