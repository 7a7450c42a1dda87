/*
 * Converts text between UTF-8 and UTF-16 and gives Win32 error numbers a std::error_category. Each
 * conversion asks the system for the length first, then fills a string of exactly that size. The
 * category takes its messages from the system through Narrow and maps common codes to std::errc
 * conditions.
 */
#include "platform/os/win32/Wide.h"

#include <vector>

std::wstring Widen(const std::string& utf8) {
  if (utf8.empty()) return {};
  // The explicit length keeps a terminator out of the count: the two bytes of "é" give n = 1. A
  // failed call gives 0 and so an empty string.
  const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
  std::wstring out(std::size_t(n > 0 ? n : 0), L'\0');
  if (n > 0) ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
  return out;
}

std::string Narrow(const std::wstring& utf16) {
  if (utf16.empty()) return {};
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0, nullptr, nullptr);
  std::string out(std::size_t(n > 0 ? n : 0), '\0');
  if (n > 0) ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), out.data(), n, nullptr, nullptr);
  return out;
}

// Null is caught here because a std::wstring cannot be built from a null pointer.
std::string Narrow(const wchar_t* utf16) { return utf16 ? Narrow(std::wstring(utf16)) : std::string(); }

namespace {

class TWin32Category : public std::error_category {
 public:
  const char* name() const noexcept override { return "win32"; }

  // The system's words, without its line break and full stop: the messages
  // put their own after them.
  std::string message(int code) const override {
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) return "another program is using the file";
    wchar_t* text = nullptr;
    // The system allocates the text and stores its address in the pointer, so LocalFree must
    // release it. Placeholders such as %1 stay as they are, since no arguments are passed for
    // them.
    const DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                         FORMAT_MESSAGE_IGNORE_INSERTS,
                                     nullptr, DWORD(code), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
                                     reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string words = n ? Narrow(std::wstring(text, n)) : std::string();
    if (text) ::LocalFree(text);
    // "Access is denied.\r\n" becomes "Access is denied".
    while (!words.empty() && (words.back() == '\n' || words.back() == '\r' || words.back() == ' ' || words.back() == '.'))
      words.pop_back();
    return words.empty() ? "Windows error " + std::to_string(code) : words;
  }

  // Comparing an error_code with a std::errc value comes through here.
  std::error_condition default_error_condition(int code) const noexcept override {
    switch (code) {
      case ERROR_FILE_NOT_FOUND:
      case ERROR_PATH_NOT_FOUND:
      case ERROR_INVALID_DRIVE:
      case ERROR_BAD_NETPATH:
        return std::errc::no_such_file_or_directory;
      case ERROR_FILE_EXISTS:
      case ERROR_ALREADY_EXISTS:
        return std::errc::file_exists;
      case ERROR_ACCESS_DENIED:
      case ERROR_WRITE_PROTECT:
        return std::errc::permission_denied;
      case ERROR_SHARING_VIOLATION:
      case ERROR_LOCK_VIOLATION:
        return std::errc::device_or_resource_busy;
      case ERROR_DISK_FULL:
      case ERROR_HANDLE_DISK_FULL:
        return std::errc::no_space_on_device;
      case ERROR_NOT_SUPPORTED:
      case ERROR_INVALID_FUNCTION:
        return std::errc::not_supported;
      case ERROR_INVALID_NAME:
      case ERROR_INVALID_PARAMETER:
        return std::errc::invalid_argument;
      case ERROR_DIRECTORY:
        return std::errc::not_a_directory;
      case ERROR_NOT_ENOUGH_MEMORY:
      case ERROR_OUTOFMEMORY:
        return std::errc::not_enough_memory;
      case ERROR_NOT_SAME_DEVICE:
        return std::errc::cross_device_link;
      case ERROR_TOO_MANY_LINKS:
        return std::errc::too_many_links;
      default:
        // An unlisted code stays in this category and so equals no std::errc condition.
        return {code, *this};
    }
  }
};

}  // namespace

const std::error_category& Win32Category() {
  // Categories compare by address, so every error code must refer to this one object.
  static const TWin32Category category;
  return category;
}
