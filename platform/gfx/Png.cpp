/*
 * Writes a bitmap as a PNG file with 8 bits a channel. Save lays the rows out as bytes, compresses
 * them in one go, wraps header, data and end mark as chunks in memory, and writes the file last,
 * so a failed compression leaves the disk untouched.
 */
#include "platform/gfx/Png.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include <zlib.h>

namespace {

// The inversions at start and end cancel out between calls, so passing an earlier result as crc
// continues it over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t n, std::uint32_t crc = 0) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(std::uint8_t(v >> s));
}

// The checksum covers the type and the data but not the length, so start is taken after the length
// is written. IEND, without data, still gets a checksum of its four letters.
void Chunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  PutBE32(out, std::uint32_t(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  PutBE32(out, Crc32(out.data() + start, out.size() - start));
}

// alpha: nullptr for an RGB file.
bool Save(const TBitmap& bitmap, const std::vector<std::uint8_t>* alpha, const std::string& path) {
  const int w = bitmap.Width(), h = bitmap.Height();
  const std::size_t channels = alpha ? 4 : 3;
  std::vector<std::uint8_t> raw;  // filter byte 0, then RGB or RGBA per row
  // One filter byte a row plus the channels: a 2 x 1 RGB picture takes 1 + 3 * 2 = 7 bytes.
  raw.reserve(std::size_t(h) * (1 + channels * std::size_t(w)));
  for (int y = 0; y < h; ++y) {
    raw.push_back(0);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = bitmap.Pixel(x, y);
      raw.push_back(std::uint8_t(p >> 16));
      raw.push_back(std::uint8_t(p >> 8));
      raw.push_back(std::uint8_t(p));
      if (alpha) raw.push_back((*alpha)[std::size_t(y) * std::size_t(w) + std::size_t(x)]);
    }
  }
  // The best compression zlib has: the icons are few and small, and go into
  // every package.
  uLongf zsize = compressBound(uLong(raw.size()));
  std::vector<std::uint8_t> z(zsize);
  if (compress2(z.data(), &zsize, raw.data(), uLong(raw.size()), Z_BEST_COMPRESSION) != Z_OK) return false;
  // compress2 has replaced the upper bound in zsize with the length really used; the rest must not
  // get into the chunk.
  z.resize(zsize);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<std::uint8_t> ihdr;
  PutBE32(ihdr, std::uint32_t(w));
  PutBE32(ihdr, std::uint32_t(h));
  ihdr.insert(ihdr.end(), {8, std::uint8_t(alpha ? 6 : 2), 0, 0, 0});  // 8-bit RGB or RGBA
  Chunk(out, "IHDR", ihdr);
  Chunk(out, "IDAT", z);
  Chunk(out, "IEND", {});
  std::ofstream f(path, std::ios::binary);
  f.write(reinterpret_cast<const char*>(out.data()), std::streamsize(out.size()));
  // Closing flushes what is still buffered, so the result below also covers a failure in those
  // last writes.
  f.close();
  return bool(f);
}

}  // namespace

bool SavePng(const TBitmap& bitmap, const std::string& path) { return Save(bitmap, nullptr, path); }

bool SavePng(const TBitmap& bitmap, const std::vector<std::uint8_t>& alpha, const std::string& path) {
  // Save indexes alpha by pixel without a check of its own, so a wrong length is refused here.
  if (alpha.size() != std::size_t(bitmap.Width()) * std::size_t(bitmap.Height())) return false;
  return Save(bitmap, &alpha, path);
}
