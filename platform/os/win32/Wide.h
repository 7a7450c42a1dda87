#pragma once
// What the Windows side of the os room shares: paths are UTF-8 inside the game
// and UTF-16 at the system's calls; the system's error numbers as error codes
// that compare equal to the portable std::errc conditions the storage code
// checks, with the system's own words as their messages.
#include <windows.h>

#include <string>
#include <system_error>

std::wstring Widen(const std::string& utf8);
std::string Narrow(const std::wstring& utf16);
std::string Narrow(const wchar_t* utf16);

const std::error_category& Win32Category();
inline std::error_code Win32Error(DWORD code) { return {int(code), Win32Category()}; }
inline std::error_code LastWin32Error() { return Win32Error(::GetLastError()); }
