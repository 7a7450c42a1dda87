#pragma once
// A fresh directory under /tmp (on Windows under %TEMP%) for one test, removed
// with everything in it.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <chrono>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifdef _WIN32
inline constexpr const char* PathSeparator = "\\";
#else
inline constexpr const char* PathSeparator = "/";
#endif

// A UTF-8 path for the standard library (whose narrow strings are the ANSI
// code page on Windows).
inline std::filesystem::path Fs(const std::string& utf8) {
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

class TTempDir {
 public:
  TTempDir() {
#ifdef _WIN32
    // No mkdtemp: a random name, taken only when the folder is new. The path
    // in UTF-8 (and with its own separators), as the game's code takes paths.
    // Short: a settings path within a dialog line (38 characters) under wine's
    // C:\users\<user>\Temp, so the messages' expected text needs no breaks.
    static std::uint64_t seed = std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    for (;;) {
      seed = seed * 6364136223846793005u + 1442695040888963407u;
      const auto dir = std::filesystem::temp_directory_path() / ("pt" + std::to_string(100000 + (seed >> 33) % 900000));
      if (std::filesystem::create_directory(dir)) {
        const std::u8string utf8 = dir.u8string();
        FPath.assign(utf8.begin(), utf8.end());
        break;
      }
    }
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "plumbo-test-XXXXXX").string();
    FPath = ::mkdtemp(pattern.data());
#endif
  }
  ~TTempDir() {
    std::error_code ec;
    std::filesystem::remove_all(Fs(FPath), ec);
  }
  std::string operator/(const std::string& name) const { return FPath + PathSeparator + name; }
  const std::string& Path() const { return FPath; }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(Fs(FPath))) {
      const std::u8string name = e.path().filename().u8string();
      names.emplace_back(name.begin(), name.end());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::string FPath;
};

inline std::vector<std::uint8_t> ReadAll(const std::string& path) {
  std::ifstream f(Fs(path), std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}
inline void WriteAll(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream f(Fs(path), std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}
