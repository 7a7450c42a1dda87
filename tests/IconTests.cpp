// The desktop icon in every size, drawn from the game's tiles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>

#include "assets/IconArt.h"
#include "assets/Tiles.h"

namespace {

// The picture, cell by cell: a T at the top left, its stem above a square at
// the right, a bar along the bottom.
const char* const Cells[4] = {"XXX.", ".XXX", "..XX", "XXXX"};

bool Filled(int size, int x, int y) { return Cells[y * 4 / size][x * 4 / size] == 'X'; }

int Channel(std::uint32_t p, int c) { return int(p >> (16 - 8 * c) & 0xFF); }

class IconSize : public ::testing::TestWithParam<int> {};

TEST_P(IconSize, IsSquareAndTransparentExactlyWhereNoSquareIs) {
  const int size = GetParam();
  const TIcon icon = DrawIcon(size);
  ASSERT_EQ(icon.Picture.Width(), size);
  ASSERT_EQ(icon.Picture.Height(), size);
  ASSERT_EQ(icon.Alpha.size(), std::size_t(size * size));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      ASSERT_EQ(icon.Alpha[std::size_t(y * size + x)], Filled(size, x, y) ? 255 : 0) << x << "," << y;
}

TEST_P(IconSize, EachCellKeepsTheColourOfItsTile) {
  // However it is scaled, a cell's mean colour is the 64-pixel cell's.
  const int size = GetParam(), cell = size / 4;
  const TIcon icon = DrawIcon(size), master = DrawIcon(64);
  for (int cy = 0; cy < 4; ++cy)
    for (int cx = 0; cx < 4; ++cx)
      for (int c = 0; c < 3; ++c) {
        double got = 0, want = 0;
        for (int y = 0; y < cell; ++y)
          for (int x = 0; x < cell; ++x) got += Channel(icon.Picture.Pixel(cx * cell + x, cy * cell + y), c);
        for (int y = 0; y < 16; ++y)
          for (int x = 0; x < 16; ++x) want += Channel(master.Picture.Pixel(cx * 16 + x, cy * 16 + y), c);
        EXPECT_NEAR(got / (cell * cell), want / 256, 1.0) << "cell " << cx << "," << cy << " channel " << c;
      }
}

INSTANTIATE_TEST_SUITE_P(Sizes, IconSize, ::testing::ValuesIn(IconSizes));

// The icon theme folder the build makes, which the install and the package
// copy under share/icons/hicolor: a picture for every size a desktop looks for,
// a PNG of that size with an alpha channel.
TEST(Icon, TheInstalledThemeHasEveryUsualSize) {
  for (int size : {16, 32, 48, 64, 128, 256}) {
    const std::string n = std::to_string(size);
    const std::string path = std::string(PLUMBO_ICON_DIR) + "/" + n + "x" + n + "/apps/plumbo.png";
    SCOPED_TRACE(path);
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << "no such file";
    unsigned char head[26] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    ASSERT_EQ(in.gcount(), 26);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 1), 3), "PNG");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(head + 12), 4), "IHDR");
    const auto be32 = [&](int at) { return head[at] << 24 | head[at + 1] << 16 | head[at + 2] << 8 | head[at + 3]; };
    EXPECT_EQ(be32(16), size);
    EXPECT_EQ(be32(20), size);
    EXPECT_EQ(head[25], 6);  // colour type: RGB with alpha
  }
}

TEST(Icon, At64EachFilledCellIsOneOfTheGamesTiles) {
  const TIcon icon = DrawIcon(64);
  for (int cy = 0; cy < 4; ++cy)
    for (int cx = 0; cx < 4; ++cx) {
      if (Cells[cy][cx] != 'X') continue;
      bool found = false;
      for (int n = 0; n < 56 && !found; ++n) {
        const TBitmap tile = MakeTile(n);
        bool same = true;
        for (int y = 0; y < 16 && same; ++y)
          for (int x = 0; x < 16 && same; ++x) same = tile.Pixel(x, y) == icon.Picture.Pixel(cx * 16 + x, cy * 16 + y);
        found = same;
      }
      EXPECT_TRUE(found) << "cell " << cx << "," << cy;
    }
}

TEST(Icon, LargerSizesRepeatEachPixel) {
  const TIcon master = DrawIcon(64);
  for (int size : {128, 256}) {
    const TIcon icon = DrawIcon(size);
    const int k = size / 64;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        ASSERT_EQ(icon.Picture.Pixel(x, y), master.Picture.Pixel(x / k, y / k)) << size << ": " << x << "," << y;
  }
}

TEST(Icon, SmallerSizesAverageWholeBlocks) {
  const TIcon master = DrawIcon(64);
  for (int size : {16, 32}) {
    const TIcon icon = DrawIcon(size);
    const int k = 64 / size;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int j = 0; j < k; ++j)
            for (int i = 0; i < k; ++i) sum += Channel(master.Picture.Pixel(x * k + i, y * k + j), c);
          const int mean = (sum + k * k / 2) / (k * k);
          ASSERT_EQ(Channel(icon.Picture.Pixel(x, y), c), mean) << size << ": " << x << "," << y;
        }
  }
}

TEST(Icon, UnevenSizesMixOnlyThePixelsTheyCover) {
  // At 48 and 24 a pixel covers 4/3 or 8/3 of the 64-pixel picture's pixels:
  // each channel lies between the least and the most of those it touches.
  const TIcon master = DrawIcon(64);
  for (int size : {24, 48}) {
    const TIcon icon = DrawIcon(size);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x)
        for (int c = 0; c < 3; ++c) {
          int lo = 255, hi = 0;
          for (int sy = y * 64 / size; sy * size < (y + 1) * 64; ++sy)
            for (int sx = x * 64 / size; sx * size < (x + 1) * 64; ++sx) {
              lo = std::min(lo, Channel(master.Picture.Pixel(sx, sy), c));
              hi = std::max(hi, Channel(master.Picture.Pixel(sx, sy), c));
            }
          const int v = Channel(icon.Picture.Pixel(x, y), c);
          ASSERT_TRUE(v >= lo && v <= hi) << size << ": " << x << "," << y << " " << v << " not in " << lo << ".." << hi;
        }
  }
}

// The scalable icon, painted back rectangle by rectangle onto a 64 x 64 grid,
// is the 64-pixel picture: every opaque pixel once in its colour, nothing where
// the picture is transparent.
TEST(Icon, TheScalablePictureIsThe64PixelOne) {
  const std::string svg = IconSvg();
  ASSERT_EQ(svg.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u) << svg.substr(0, 80);
  EXPECT_NE(svg.find("viewBox=\"0 0 64 64\""), std::string::npos);
  ASSERT_EQ(svg.substr(svg.size() - 7), "</svg>\n");
  std::vector<int> painted(64 * 64, 0);
  std::vector<std::uint32_t> colour(64 * 64, 0);
  const std::regex rect(R"re(<rect x="(\d+)" y="(\d+)" width="(\d+)" height="(\d+)" fill="#([0-9a-f]{6})"/>)re");
  int rects = 0;
  for (std::sregex_iterator m(svg.begin(), svg.end(), rect), end; m != end; ++m, ++rects) {
    const int x0 = std::stoi((*m)[1]), y0 = std::stoi((*m)[2]), w = std::stoi((*m)[3]), h = std::stoi((*m)[4]);
    ASSERT_TRUE(x0 >= 0 && y0 >= 0 && w > 0 && h > 0 && x0 + w <= 64 && y0 + h <= 64) << m->str();
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) {
        ++painted[std::size_t(y * 64 + x)];
        colour[std::size_t(y * 64 + x)] = std::uint32_t(std::stoul((*m)[5], nullptr, 16));
      }
  }
  // Every line but the first and the last is a rectangle.
  EXPECT_EQ(rects, std::count(svg.begin(), svg.end(), '\n') - 2);
  const TIcon master = DrawIcon(64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const std::size_t i = std::size_t(y * 64 + x);
      ASSERT_EQ(painted[i], Filled(64, x, y) ? 1 : 0) << x << "," << y;
      if (painted[i]) {
        ASSERT_EQ(colour[i], master.Picture.Pixel(x, y) & 0xFFFFFF) << x << "," << y;
      }
    }
}

TEST(Icon, SizesThatSplitACellAreRefused) {
  for (int size : {0, -4, 2, 30, 65}) EXPECT_THROW(DrawIcon(size), std::invalid_argument) << size;
}

}  // namespace
