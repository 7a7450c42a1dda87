#include "assets/IconArt.h"

#include <cstdio>
#include <map>
#include <stdexcept>
#include <tuple>

#include "assets/Tiles.h"
#include "engine/Blocks.h"

namespace {

const int Cell = 16, Cells = 4, Master = Cell * Cells;
const long Area = long(Master) * Master;  // a target pixel's area, in the units below

TIcon DrawMaster() {
  TImageList tiles(Cell, Cell);
  MakeTileSet(tiles);
  TIcon icon{TBitmap(Master, Master), std::vector<std::uint8_t>(Master * Master, 0)};
  TCanvas canvas(icon.Picture);
  TBitmap tile;
  // Piece, rotation, and where its 4 x 4 box stands, in cells; what falls
  // outside the grid is cut off.
  const struct {
    int piece, rotation, col, row;
  } pieces[] = {{4, 2, 0, -1}, {1, 0, 0, 0}, {0, 0, 1, 1}};
  for (const auto& p : pieces)
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) {
        const char c = ShapeCell(p.piece, p.rotation, y, x);
        const int cx = p.col + x, cy = p.row + y;
        if (c == EmptyCell || cx < 0 || cx >= Cells || cy < 0 || cy >= Cells) continue;
        tiles.GetBitmap(c - '0', tile);
        canvas.Draw(cx * Cell, cy * Cell, tile);
        for (int py = 0; py < Cell; ++py)
          for (int px = 0; px < Cell; ++px) icon.Alpha[std::size_t((cy * Cell + py) * Master + cx * Cell + px)] = 255;
      }
  return icon;
}

// The length that [a0, a1) and [b0, b1) share.
long Overlap(long a0, long a1, long b0, long b1) {
  const long lo = a0 > b0 ? a0 : b0, hi = a1 < b1 ? a1 : b1;
  return hi > lo ? hi - lo : 0;
}

}  // namespace

TIcon DrawIcon(int size) {
  if (size < Cells || size % Cells != 0) throw std::invalid_argument("icon size must be a multiple of 4");
  TIcon master = DrawMaster();
  if (size == Master) return master;
  // Measured in 1/(size * Master) of the picture's width, source pixel i spans
  // [i * size, (i + 1) * size) and target pixel x spans [x * Master, (x + 1) * Master).
  TIcon icon{TBitmap(size, size), std::vector<std::uint8_t>(std::size_t(size) * std::size_t(size))};
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      long sum[4] = {0, 0, 0, 0};
      const int sy0 = y * Master / size, sy1 = ((y + 1) * Master - 1) / size;
      const int sx0 = x * Master / size, sx1 = ((x + 1) * Master - 1) / size;
      for (int sy = sy0; sy <= sy1; ++sy) {
        const long wy = Overlap(long(sy) * size, long(sy + 1) * size, long(y) * Master, long(y + 1) * Master);
        for (int sx = sx0; sx <= sx1; ++sx) {
          const long w = wy * Overlap(long(sx) * size, long(sx + 1) * size, long(x) * Master, long(x + 1) * Master);
          const std::uint32_t p = master.Picture.Pixel(sx, sy);
          sum[0] += w * long(p >> 16 & 0xFF);
          sum[1] += w * long(p >> 8 & 0xFF);
          sum[2] += w * long(p & 0xFF);
          sum[3] += w * master.Alpha[std::size_t(sy * Master + sx)];
        }
      }
      auto mean = [](long s) { return std::uint32_t((s + Area / 2) / Area); };
      icon.Picture.ScanLine(y)[x] = mean(sum[0]) << 16 | mean(sum[1]) << 8 | mean(sum[2]);
      icon.Alpha[std::size_t(y) * std::size_t(size) + std::size_t(x)] = std::uint8_t(mean(sum[3]));
    }
  return icon;
}

std::string IconSvg() {
  const TIcon icon = DrawMaster();
  auto opaque = [&](int x, int y) { return icon.Alpha[std::size_t(y * Master + x)] != 0; };
  // Runs of one colour along each row; a run the row below repeats exactly
  // grows downwards instead of starting a rectangle of its own.
  struct TRect {
    int x, y, w, h;
    std::uint32_t colour;
  };
  std::vector<TRect> rects;
  std::map<std::tuple<int, int, std::uint32_t>, std::size_t> open;  // (x, width, colour) ending on the row above
  for (int y = 0; y < Master; ++y) {
    std::map<std::tuple<int, int, std::uint32_t>, std::size_t> next;
    for (int x = 0; x < Master;) {
      if (!opaque(x, y)) {
        ++x;
        continue;
      }
      const std::uint32_t c = icon.Picture.Pixel(x, y);
      int end = x + 1;
      while (end < Master && opaque(end, y) && icon.Picture.Pixel(end, y) == c) ++end;
      const auto key = std::make_tuple(x, end - x, c);
      const auto above = open.find(key);
      if (above != open.end()) {
        ++rects[above->second].h;
        next[key] = above->second;
      } else {
        next[key] = rects.size();
        rects.push_back({x, y, end - x, 1, c});
      }
      x = end;
    }
    open = std::move(next);
  }
  std::string svg =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\" viewBox=\"0 0 64 64\""
      " shape-rendering=\"crispEdges\">\n";
  char line[96];
  for (const TRect& r : rects) {
    std::snprintf(line, sizeof line, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"#%06x\"/>\n", r.x, r.y,
                  r.w, r.h, unsigned(r.colour & 0xFFFFFF));
    svg += line;
  }
  return svg + "</svg>\n";
}
