// A look at the game's windows from inside wine, for the tests of the real
// executable: what X11 tools cannot tell (minimised, the foreground window) or
// do (minimise a window without a window manager).
//   winprobe minimise         minimises the main window "Plumbo"
//   winprobe state            "iconic visible" of the main window, 0 or 1 each
//   winprobe foreground       the title of the foreground window
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
HWND MainWindow() { return FindWindowW(L"Plumbo", L"Plumbo"); }

std::string Title(HWND w) {
  wchar_t text[256] = L"";
  GetWindowTextW(w, text, 256);
  std::string out;
  for (const wchar_t* c = text; *c; ++c) out += *c < 0x80 ? char(*c) : '?';
  return out;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const HWND main = MainWindow();
  if (std::strcmp(argv[1], "foreground") == 0) {
    std::printf("%s\n", Title(GetForegroundWindow()).c_str());
    return 0;
  }
  if (!main) {
    std::fprintf(stderr, "winprobe: no window \"Plumbo\"\n");
    return 1;
  }
  if (std::strcmp(argv[1], "minimise") == 0) {
    ShowWindow(main, SW_MINIMIZE);
    return 0;
  }
  if (std::strcmp(argv[1], "state") == 0) {
    std::printf("%d %d\n", IsIconic(main) ? 1 : 0, IsWindowVisible(main) ? 1 : 0);
    return 0;
  }
  return 2;
}
