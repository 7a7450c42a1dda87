/*
 * Converts between UTF-8 paths and the wide extended-length form, letting GetFullPathNameW resolve
 * a path before the prefix goes on.
 */
#include "platform/os/win32/LongPath.h"

#include "platform/os/win32/Wide.h"

namespace {
bool StartsWith(const std::wstring& s, const wchar_t* prefix) { return s.rfind(prefix, 0) == 0; }
}  // namespace

std::wstring LongPath(const std::string& utf8) {
  const std::wstring wide = Widen(utf8);
  // Already extended, or a device: as given.
  if (wide.empty() || StartsWith(wide, L"\\\\?\\") || StartsWith(wide, L"\\\\.\\")) return wide;
  std::wstring full(wide.size() + MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetFullPathNameW(wide.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (n == 0) return wide;  // the call it is given to will say what is wrong
    // On success n leaves out the terminating null; when the buffer is too small it is the size
    // needed with it, so n is then at least full.size() and the loop retries.
    if (n < full.size()) {
      full.resize(n);
      break;
    }
    full.resize(n);
  }
  if (StartsWith(full, L"\\\\.\\") || StartsWith(full, L"\\\\?\\")) return full;
  if (StartsWith(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
  if (full.size() >= 3 && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
  return full;
}

std::string ShortForm(const std::wstring& path) {
  if (StartsWith(path, L"\\\\?\\UNC\\")) return Narrow(L"\\\\" + path.substr(8));
  // Index 5 is the colon in "\\?\C:\x"; a volume name such as "\\?\Volume{...}" has none there and
  // keeps its prefix.
  if (StartsWith(path, L"\\\\?\\") && path.size() >= 6 && path[5] == L':') return Narrow(path.substr(4));
  return Narrow(path);
}
