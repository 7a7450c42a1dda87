#include "platform/os/System.h"

#include <cstdio>
#include <vector>

#include "platform/os/win32/Wide.h"

#ifndef PLUMBO_VERSION
#define PLUMBO_VERSION ""
#endif

void OpenStandardStreams() {
  // A program of the desktop starts without a console. Started from one (cmd,
  // PowerShell), it takes that console for its messages on standard error and
  // so hears Ctrl+C and the console's closing too. Streams a launcher gave
  // (a pipe, a file) stay as they are.
  if (::GetStdHandle(STD_ERROR_HANDLE) != nullptr && ::GetStdHandle(STD_ERROR_HANDLE) != INVALID_HANDLE_VALUE) return;
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return;
  FILE* f = nullptr;
  (void)::freopen_s(&f, "CONOUT$", "w", stderr);
  (void)::freopen_s(&f, "CONOUT$", "w", stdout);
}

std::string GetExePath() {
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) return Narrow(std::wstring(buffer.data(), n));
    buffer.resize(buffer.size() * 2);  // cut short: again with room to spare
  }
}

std::string DisplayName() { return ""; }

bool StandardErrorSeen() { return false; }

std::string EnvironmentHelp() {
  return "  APPDATA          where the installed game keeps its settings file, in\n"
         "                   Plumbo (by default C:\\Users\\<you>\\AppData\\Roaming);\n"
         "                   the portable game keeps it beside plumbo.exe\n";
}

std::string ExecutableVersion() {
  // The version resource Explorer shows; the compiled-in one when it is missing.
  const std::wstring exe = Widen(GetExePath());
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(exe.c_str(), &ignored);
  std::vector<char> block(size);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  if (size == 0 || !::GetFileVersionInfoW(exe.c_str(), 0, size, block.data()) ||
      !::VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || !fixed ||
      length < sizeof *fixed || fixed->dwSignature != 0xFEEF04BD)
    return PLUMBO_VERSION;
  char text[64];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", int(HIWORD(fixed->dwFileVersionMS)),
                int(LOWORD(fixed->dwFileVersionMS)), int(HIWORD(fixed->dwFileVersionLS)),
                int(LOWORD(fixed->dwFileVersionLS)));
  return text;
}

void WriteStandardError(const std::string& lines) {
  // A console shows every character when given UTF-16; a pipe or a file takes
  // the UTF-8 bytes.
  HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (err && err != INVALID_HANDLE_VALUE && ::GetConsoleMode(err, &mode)) {
    std::fflush(stderr);
    const std::wstring wide = Widen(lines);
    DWORD written = 0;
    if (::WriteConsoleW(err, wide.data(), DWORD(wide.size()), &written, nullptr)) return;
  }
  std::fputs(lines.c_str(), stderr);
  std::fflush(stderr);
}
