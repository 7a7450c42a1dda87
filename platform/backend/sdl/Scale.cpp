/*
 * Does the arithmetic between window pixels and screen pixels. The factor comes from
 * ScaleFactorOf, fed by the player's setting or by the dpi that DpiOfResources reads; the other
 * functions apply it to pixels, shapes and presses.
 */
#include "platform/backend/sdl/Scale.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

std::vector<std::uint32_t> Enlarged(const std::uint32_t* src, int stride, int w, int h, int f) {
  const std::size_t width = std::size_t(w) * std::size_t(f);
  std::vector<std::uint32_t> out(width * std::size_t(h) * std::size_t(f));
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* from = src + std::size_t(y) * std::size_t(stride);
    std::uint32_t* row = out.data() + std::size_t(y) * std::size_t(f) * width;
    // The first row of each block is widened here, then copied whole to the f - 1 rows below it.
    for (int x = 0; x < w; ++x) std::fill_n(row + std::size_t(x) * std::size_t(f), f, from[x]);
    for (int i = 1; i < f; ++i) std::copy_n(row, width, row + std::size_t(i) * width);
  }
  return out;
}

bool DraggableAtScreen(const std::function<bool(int x, int y)>& hitTest, TScale scale, int x, int y) {
  // Down keeps a press at -1 outside the window: with a factor of 2 it gives -1, not 0.
  return hitTest && hitTest(scale.Down(x), scale.Down(y));
}

std::vector<TSpan> Enlarged(const std::vector<TSpan>& spans, int f) {
  if (f == 1) return spans;
  std::vector<TSpan> out;
  out.reserve(spans.size() * std::size_t(f));
  for (const TSpan& s : spans)
    for (int i = 0; i < f; ++i) out.push_back({s.Y * f + i, s.Left * f, s.Right * f});
  return out;
}

double DpiOfResources(const std::string& resources) {
  std::istringstream lines(resources);
  std::string line;
  double dpi = 0;
  while (std::getline(lines, line)) {
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) continue;
    std::string name = line.substr(0, colon);
    name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == ' ' || c == '\t'; }), name.end());
    if (name != "Xft.dpi") continue;
    const std::string value = line.substr(colon + 1);
    char* end = nullptr;
    // A later entry without a usable number sets dpi back to 0 instead of keeping the earlier
    // value.
    const double v = std::strtod(value.c_str(), &end);
    // The last one counts, as in the resource database.
    dpi = end != value.c_str() && v > 0 && v < 10000 ? v : 0;
  }
  return dpi;
}

bool IsScaleSetting(const char* value) {
  // Turns away the leading spaces and signs strtol would accept; the end check below refuses "2x",
  // the range check "12".
  if (!value || *value < '1' || *value > '8') return false;
  char* end = nullptr;
  const long n = std::strtol(value, &end, 10);
  return *end == '\0' && n >= 1 && n <= 8;
}

int ScaleFactorOf(const char* plumboScale, double dpi) {
  if (IsScaleSetting(plumboScale)) return int(std::strtol(plumboScale, nullptr, 10));
  // Whole steps of 96 dpi, rounded down: 144 dpi stays 1, where a window twice
  // the size would take most of a small screen.
  return std::clamp(int(dpi / 96.0), 1, 8);
}
