// Another program that holds a file to itself, as a virus scanner, a backup or
// a sync tool does: opened without sharing, for a while.
//   fileholder PATH MS     holds PATH for MS milliseconds; says "held" once it has it
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  const std::string path = argv[1];
  const std::wstring wide(path.begin(), path.end());  // the tests' paths are ASCII
  HANDLE h = CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    std::fprintf(stderr, "fileholder: cannot open %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  std::printf("held\n");
  std::fflush(stdout);
  Sleep(DWORD(std::strtoul(argv[2], nullptr, 10)));
  CloseHandle(h);
  return 0;
}
