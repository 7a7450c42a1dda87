// A look at the game's windows from inside wine, for the tests of the real
// executable: what X11 tools cannot tell (minimised, the foreground window,
// owners, task-bar buttons) or do (minimise a window without a window manager).
//   winprobe minimise         minimises the main window "Plumbo"
//   winprobe restore          restores it
//   winprobe activate         makes it the foreground window, as the task bar does
//   winprobe state            "iconic visible" of the main window, 0 or 1 each
//   winprobe enabled          1 when the main window takes input, else 0
//   winprobe foreground       the title of the foreground window
//   winprobe owner TITLE      the title of the owner of the game's window TITLE ("" for none)
//   winprobe visible TITLE    1 when the game's window TITLE is visible, else 0
//   winprobe buttons          how many of the game's windows have a task-bar button
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {
HWND MainWindow() { return FindWindowW(L"Plumbo", L"Plumbo"); }

std::string Title(HWND w) {
  wchar_t text[256] = L"";
  if (w) GetWindowTextW(w, text, 256);
  std::string out;
  for (const wchar_t* c = text; *c; ++c) out += *c < 0x80 ? char(*c) : '?';
  return out;
}

HWND GameWindow(const char* title) {
  const std::wstring wide(title, title + std::strlen(title));
  return FindWindowW(L"Plumbo", wide.c_str());
}

// A window gets a task-bar button when it is visible, has no owner and is no
// tool window, or asks for one (WS_EX_APPWINDOW).
BOOL CALLBACK CountButton(HWND w, LPARAM count) {
  wchar_t cls[64] = L"";
  GetClassNameW(w, cls, 64);
  const LONG_PTR ex = GetWindowLongPtrW(w, GWL_EXSTYLE);
  if (std::wcscmp(cls, L"Plumbo") == 0 && IsWindowVisible(w) &&
      ((!GetWindow(w, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW)) || (ex & WS_EX_APPWINDOW)))
    ++*reinterpret_cast<int*>(count);
  return TRUE;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const HWND main = MainWindow();
  if (std::strcmp(argv[1], "foreground") == 0) {
    std::printf("%s\n", Title(GetForegroundWindow()).c_str());
    return 0;
  }
  if (std::strcmp(argv[1], "buttons") == 0) {
    int count = 0;
    EnumWindows(CountButton, reinterpret_cast<LPARAM>(&count));
    std::printf("%d\n", count);
    return 0;
  }
  if (argc == 3 && (std::strcmp(argv[1], "owner") == 0 || std::strcmp(argv[1], "visible") == 0)) {
    const HWND w = GameWindow(argv[2]);
    if (!w) {
      std::fprintf(stderr, "winprobe: no window \"%s\"\n", argv[2]);
      return 1;
    }
    if (argv[1][0] == 'o')
      std::printf("%s\n", Title(GetWindow(w, GW_OWNER)).c_str());
    else
      std::printf("%d\n", IsWindowVisible(w) ? 1 : 0);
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
  if (std::strcmp(argv[1], "restore") == 0) {
    ShowWindow(main, SW_RESTORE);
    return 0;
  }
  if (std::strcmp(argv[1], "activate") == 0) {
    SetForegroundWindow(main);
    return 0;
  }
  if (std::strcmp(argv[1], "enabled") == 0) {
    std::printf("%d\n", IsWindowEnabled(main) ? 1 : 0);
    return 0;
  }
  if (std::strcmp(argv[1], "state") == 0) {
    std::printf("%d %d\n", IsIconic(main) ? 1 : 0, IsWindowVisible(main) ? 1 : 0);
    return 0;
  }
  return 2;
}
