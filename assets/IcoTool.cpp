// Writes the game's icon as a Windows icon file, for the executable's resources.
//   plumbo_ico FILE.ico
#include <cstdio>

#include "assets/IcoFile.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FILE.ico\n", argv[0]);
    return 2;
  }
  const auto bytes = IcoFileBytes();
  std::FILE* f = std::fopen(argv[1], "wb");
  const bool written = f && std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (!f || std::fclose(f) != 0 || !written) {
    std::fprintf(stderr, "plumbo_ico: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
