// Draws the game's icon in every size a desktop looks for, as PNG files laid
// out as in an icon theme: DIR/16x16/apps/plumbo.png and so on, and as a
// scalable picture, DIR/scalable/apps/plumbo.svg.
//   plumbo_icon DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "assets/IconArt.h"
#include "platform/gfx/Png.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  for (int size : IconSizes) {
    const std::string n = std::to_string(size);
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const TIcon icon = DrawIcon(size);
    const std::string file = (dir / "plumbo.png").string();
    if (ec || !SavePng(icon.Picture, icon.Alpha, file)) {
      std::fprintf(stderr, "plumbo_icon: cannot write %s\n", file.c_str());
      return 1;
    }
  }
  const std::filesystem::path dir = std::filesystem::path(argv[1]) / "scalable" / "apps";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  const std::string file = (dir / "plumbo.svg").string();
  std::ofstream svg(file, std::ios::binary);
  svg << IconSvg();
  svg.close();
  if (ec || !svg) {
    std::fprintf(stderr, "plumbo_icon: cannot write %s\n", file.c_str());
    return 1;
  }
  return 0;
}
