/*
 * Stores pictures as copies of one size and hands copies out by index, raising EInvalidOperation
 * for an index out of range.
 */
#include "platform/gfx/ImageList.h"

#include "platform/os/Errors.h"

void TImageList::Add(const TBitmap& image) {
  TBitmap copy(FWidth, FHeight);
  TCanvas(copy).Draw(0, 0, image);
  FImages.push_back(std::move(copy));
}

void TImageList::GetBitmap(int index, TBitmap& dest) const {
  if (index < 0 || index >= Count()) throw EInvalidOperation("Invalid image index " + std::to_string(index));
  dest.Assign(FImages[std::size_t(index)]);
}
