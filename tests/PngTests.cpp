// The PNG writer, read back by a small reader of our own, with zlib to inflate.
#include <gtest/gtest.h>
#include <zlib.h>

#include "TempDir.h"
#include "platform/gfx/Png.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t BE32(const Bytes& b, std::size_t at) {
  return std::uint32_t(b[at]) << 24 | std::uint32_t(b[at + 1]) << 16 | std::uint32_t(b[at + 2]) << 8 | b[at + 3];
}

struct TPngRead {
  std::uint32_t width = 0, height = 0;
  int colourType = -1;
  Bytes rows;  // filter byte, then the samples, per row
  std::vector<std::string> chunks;
  std::size_t idatSize = 0;
};

TPngRead ReadPng(const Bytes& file) {
  TPngRead png;
  const Bytes signature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  EXPECT_TRUE(file.size() > 8 && Bytes(file.begin(), file.begin() + 8) == signature);
  Bytes z;
  for (std::size_t at = 8; at + 12 <= file.size();) {
    const std::uint32_t n = BE32(file, at);
    const std::string type(file.begin() + std::ptrdiff_t(at + 4), file.begin() + std::ptrdiff_t(at + 8));
    png.chunks.push_back(type);
    const std::size_t data = at + 8;
    if (type == "IHDR") {
      png.width = BE32(file, data);
      png.height = BE32(file, data + 4);
      EXPECT_EQ(file[data + 8], 8) << "bit depth";
      png.colourType = file[data + 9];
    } else if (type == "IDAT") {
      z.insert(z.end(), file.begin() + std::ptrdiff_t(data), file.begin() + std::ptrdiff_t(data + n));
    }
    at = data + n + 4;
  }
  // The rows are what the zlib stream inflates to, to the last byte: a filter
  // byte and 3 or 4 bytes a pixel for each row, and not a byte more.
  const std::size_t expected = png.height * (1 + (png.colourType == 6 ? 4 : 3) * std::size_t(png.width));
  uLongf size = uLongf(expected + 1);
  png.rows.resize(size);
  EXPECT_EQ(uncompress(png.rows.data(), &size, z.data(), uLong(z.size())), Z_OK);
  EXPECT_EQ(size, expected);
  png.rows.resize(size);
  png.idatSize = z.size();
  return png;
}

TEST(Png, WithAlphaHoldsRgbaRowByRow) {
  TBitmap b(3, 2);
  // Pixels in memory are blue + green * 256 + red * 65536.
  b.ScanLine(0)[0] = 0x112233;
  b.ScanLine(0)[1] = 0xFF0000;
  b.ScanLine(0)[2] = 0x0000FF;
  b.ScanLine(1)[0] = 0x00FF00;
  b.ScanLine(1)[1] = 0x000000;
  b.ScanLine(1)[2] = 0xFFFFFF;
  TTempDir dir;
  ASSERT_TRUE(SavePng(b, {255, 0, 128, 1, 2, 3}, dir / "a.png"));
  const TPngRead png = ReadPng(ReadAll(dir / "a.png"));
  EXPECT_EQ(png.width, 3u);
  EXPECT_EQ(png.height, 2u);
  EXPECT_EQ(png.colourType, 6);  // RGBA
  EXPECT_EQ(png.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  const Bytes expected = {0, 0x11, 0x22, 0x33, 255, 0xFF, 0, 0, 0, 0, 0, 0xFF, 128,
                          0, 0, 0xFF, 0, 1, 0, 0, 0, 2, 0xFF, 0xFF, 0xFF, 3};
  EXPECT_EQ(png.rows, expected);
}

TEST(Png, WithoutAlphaHoldsRgb) {
  TBitmap b(2, 1);
  b.ScanLine(0)[0] = 0x010203;
  b.ScanLine(0)[1] = 0x0A0B0C;
  TTempDir dir;
  ASSERT_TRUE(SavePng(b, dir / "a.png"));
  const TPngRead png = ReadPng(ReadAll(dir / "a.png"));
  EXPECT_EQ(png.colourType, 2);
  EXPECT_EQ(png.rows, (Bytes{0, 1, 2, 3, 10, 11, 12}));
}

// An icon's worth of flat colour and hard edges, the kind of picture the
// writer is for, is stored compressed: raw it is 256 rows of 1 + 4 x 256 bytes.
TEST(Png, FlatPicturesAreCompressed) {
  TBitmap b(256, 256);
  Bytes alpha(256 * 256, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      const bool inside = x >= 64 && x < 192 && y >= 32 && y < 224;
      b.ScanLine(y)[x] = inside ? 0x3366CC : 0;
      alpha[std::size_t(y * 256 + x)] = inside ? 255 : 0;
    }
  TTempDir dir;
  ASSERT_TRUE(SavePng(b, alpha, dir / "a.png"));
  const Bytes file = ReadAll(dir / "a.png");
  const TPngRead png = ReadPng(file);
  ASSERT_EQ(png.rows.size(), 256u * (1 + 4 * 256));
  EXPECT_EQ(png.rows[std::size_t(100 * 1025 + 1 + 4 * 64)], 0x33);  // the first inside pixel's red
  EXPECT_LT(file.size(), 262400u / 100) << "IDAT of " << png.idatSize << " bytes";
}

TEST(Png, AlphaOfTheWrongLengthIsRefusedAndWritesNothing) {
  TBitmap b(2, 2);
  TTempDir dir;
  EXPECT_FALSE(SavePng(b, {255, 255, 255}, dir / "a.png"));
  EXPECT_TRUE(dir.Files().empty());
}

TEST(Png, AFileThatCannotBeWrittenIsReported) {
  TBitmap b(2, 2);
  TTempDir dir;
  EXPECT_FALSE(SavePng(b, dir / "no-such-folder/a.png"));
  EXPECT_FALSE(SavePng(b, Bytes(4, 255), dir / "no-such-folder/a.png"));
  // A full disk: the bytes do not reach the device.
  EXPECT_FALSE(SavePng(b, Bytes(4, 255), "/dev/full"));
}

}  // namespace
