#include "platform/backend/sdl/Scale.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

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
    const double v = std::strtod(value.c_str(), &end);
    // The last one counts, as in the resource database.
    dpi = end != value.c_str() && v > 0 && v < 10000 ? v : 0;
  }
  return dpi;
}

bool IsScaleSetting(const char* value) {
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
