#include "assets/IcoFile.h"

#include "assets/IconArt.h"

namespace {

void Put16(std::vector<std::uint8_t>& out, unsigned v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// One image: a BITMAPINFOHEADER whose height counts the picture and the mask,
// the picture bottom-up as BGRA, then the mask (1 = transparent), each row
// padded to four bytes.
std::vector<std::uint8_t> IconImage(const TIcon& icon) {
  const int w = icon.Picture.Width(), h = icon.Picture.Height();
  const int maskStride = (w + 31) / 32 * 4;
  std::vector<std::uint8_t> out;
  Put32(out, 40);
  Put32(out, std::uint32_t(w));
  Put32(out, std::uint32_t(2 * h));
  Put16(out, 1);   // planes
  Put16(out, 32);  // bits per pixel
  Put32(out, 0);   // BI_RGB
  Put32(out, std::uint32_t(w * h * 4 + maskStride * h));
  for (int i = 0; i < 4; ++i) Put32(out, 0);  // resolution, palette
  for (int y = h - 1; y >= 0; --y)
    for (int x = 0; x < w; ++x) Put32(out, icon.Picture.PixelWithAlpha(x, y, icon.Alpha));
  for (int y = h - 1; y >= 0; --y) {
    std::vector<std::uint8_t> row(std::size_t(maskStride), 0);
    for (int x = 0; x < w; ++x)
      if (icon.Alpha[std::size_t(y) * std::size_t(w) + std::size_t(x)] == 0) row[std::size_t(x / 8)] |= std::uint8_t(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

}  // namespace

std::vector<std::uint8_t> IcoFileBytes() {
  std::vector<std::vector<std::uint8_t>> images;
  std::vector<int> sizes;
  for (int size : IconSizes) {
    images.push_back(IconImage(DrawIcon(size)));
    sizes.push_back(size);
  }
  std::vector<std::uint8_t> out;
  Put16(out, 0);
  Put16(out, 1);  // an icon, not a cursor
  Put16(out, unsigned(images.size()));
  std::uint32_t offset = std::uint32_t(6 + 16 * images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    // A size of 256 is written as 0.
    out.push_back(std::uint8_t(sizes[i] & 0xFF));
    out.push_back(std::uint8_t(sizes[i] & 0xFF));
    out.push_back(0);  // colours: more than 256
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, std::uint32_t(images[i].size()));
    Put32(out, offset);
    offset += std::uint32_t(images[i].size());
  }
  for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
  return out;
}
