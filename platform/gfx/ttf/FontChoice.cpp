#include "platform/gfx/ttf/FontChoice.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <sstream>

#include "platform/os/Errors.h"
#include "platform/os/FileSystem.h"
#include "platform/os/UserData.h"

namespace {
const char* const Header = "plumbo font choice 1";
const char* const Footer = "end";
// A choice file is a few kilobytes; anything much larger is not ours.
const std::int64_t MaxChoiceBytes = 256 * 1024;

bool Writable(const std::string& s) { return s.find_first_of("\t\n\r") == std::string::npos; }

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> out;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    out.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return out;
    from = tab + 1;
  }
}

// The user's own, and nobody else's to change: another user who could write
// the choice could make the game open any file as its font.
bool Private(TFileSystem& disk, const std::string& path, TFileKind kind) {
  const TFileInfo info = disk.Info(path, false);
  return info.Kind == kind && info.Owner == disk.User() && (info.Mode & 022) == 0;
}

// The disk itself, whatever a test puts in place of the settings file's.
TFileSystem& Disk() {
  static TFileSystem disk;
  return disk;
}

std::string ChoicePath() {
  const std::string cache = UserCacheDir(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"));
  return cache.empty() ? "" : JoinPath(JoinPath(cache, "plumbo"), "fonts");
}
}  // namespace

std::string FileStamp(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return errno == ENOENT || errno == ENOTDIR ? "-" : "?";
  const long long changed = (long long)info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec;
  if (S_ISDIR(info.st_mode)) return "d" + std::to_string(changed);
  if (!S_ISREG(info.st_mode)) return "o" + std::to_string(changed);
  return "f" + std::to_string(changed) + ":" + std::to_string((long long)info.st_size);
}

std::string WriteFontChoice(const TFontChoice& choice, const TStampOf& stamp) {
  for (const std::string* s : {&choice.Query, &choice.Context, &choice.Answer.Path, &choice.Answer.Family})
    if (!Writable(*s)) return "";
  std::string text = std::string(Header) + "\n" + choice.Query + "\n" + choice.Context + "\n" +
                     choice.Answer.Path + "\t" + choice.Answer.Family + "\n";
  for (const std::string& path : choice.Watched) {
    if (!Writable(path) || path == Footer) return "";
    text += path + "\t" + stamp(path) + "\n";
  }
  return text + Footer + "\n";
}

std::optional<TFontFile> ReadFontChoice(const std::string& text, const std::string& query, const std::string& context,
                                        const TStampOf& stamp) {
  std::istringstream in(text);
  std::string header, asked, seen, answer;
  if (!std::getline(in, header) || header != Header || !std::getline(in, asked) || asked != query ||
      !std::getline(in, seen) || seen != context || !std::getline(in, answer) || in.eof())
    return std::nullopt;
  const std::vector<std::string> found = Fields(answer);
  if (found.size() != 2 || found[0].empty()) return std::nullopt;
  // The face itself is watched too: the choice ends with the file.
  bool facewatched = false, ended = false;
  std::string line;
  while (!ended && std::getline(in, line)) {
    if (in.eof()) return std::nullopt;  // a file cut short
    if (line == Footer) {
      ended = true;
      continue;
    }
    const std::vector<std::string> watched = Fields(line);
    if (watched.size() != 2 || watched[0].empty()) return std::nullopt;
    const std::string now = stamp(watched[0]);
    if (now == "?" || now != watched[1]) return std::nullopt;
    facewatched = facewatched || watched[0] == found[0];
  }
  // Cut at a line's end, a file would watch fewer files: only a whole one counts.
  if (!ended || in.peek() != std::char_traits<char>::eof() || !facewatched) return std::nullopt;
  return TFontFile{found[0], found[1]};
}

std::optional<TFontFile> LoadFontChoice(const std::string& query, const std::string& context) {
  const std::string path = ChoicePath();
  if (path.empty()) return std::nullopt;
  std::string text;
  try {
    TFileSystem& disk = Disk();
    if (!Private(disk, ExtractFileDir(path), TFileKind::fkDirectory) || !Private(disk, path, TFileKind::fkFile))
      return std::nullopt;
    const std::unique_ptr<TStream> file = disk.OpenRead(path);
    const std::int64_t size = file->Size();
    if (size <= 0 || size > MaxChoiceBytes) return std::nullopt;
    text.resize(std::size_t(size));
    if (file->Read(text.data(), size) != size) return std::nullopt;
  } catch (const std::exception&) {  // no choice kept is never an error
    return std::nullopt;
  }
  return ReadFontChoice(text, query, context, FileStamp);
}

void SaveFontChoice(const TFontChoice& choice) {
  const std::string path = ChoicePath();
  TFileSystem& disk = Disk();
  try {
    // The folder first: making it may change a stamp.
    if (path.empty() || !ForceDirectories(ExtractFileDir(path)) ||
        !Private(disk, ExtractFileDir(path), TFileKind::fkDirectory))
      return;
    const std::string text = WriteFontChoice(choice, FileStamp);
    if (text.empty()) return;
    // A name of this process's own beside it, then one rename: a reader sees
    // the old file or the new one whole.
    const std::string part =
        path + "." + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".new";
    std::error_code error;
    std::unique_ptr<TFile> file = disk.CreateNew(part, error);
    if (!file) return;
    // The user's alone whatever the umask: a reader takes no file others may change.
    const std::uint32_t unchanged = std::uint32_t(-1);
    const bool written = !file->Adopt(unchanged, unchanged, 0600) &&
                         file->Write(text.data(), std::int64_t(text.size())) == std::int64_t(text.size());
    const bool closed = !file->Close() && !file->WriteFailure();
    file.reset();
    if (!written || !closed || disk.Rename(part, path, true)) disk.Remove(part);
  } catch (const std::exception&) {  // the next start asks fontconfig again
  }
}
