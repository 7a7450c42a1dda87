// The glyphs on Linux: fontconfig finds the face, SDL_ttf draws it (SDL's
// surfaces, never a display).
#include "platform/gfx/FontFiles.h"
#include "platform/gfx/Glyphs.h"
#include "platform/gfx/ttf/FontChoice.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/os/Codepage.h"
#include "platform/os/Errors.h"
#include "platform/os/Streams.h"

namespace {

// A font family the game can look right in: the metric twin of Courier New, or
// failing that any monospaced face.
bool IsMonospace(FcPattern* p) {
  int spacing = FC_PROPORTIONAL;
  return FcPatternGetInteger(p, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
}

TFontFile Match(const std::string& pattern) {
  TFontFile found;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return found;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return found;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  if (IsMonospace(match) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    found.Path = reinterpret_cast<const char*>(file);
    found.Family = reinterpret_cast<const char*>(family);
  }
  FcPatternDestroy(match);
  return found;
}

struct TFontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

class TTtfFace : public TFontFace {
 public:
  explicit TTtfFace(TTF_Font* font) : FFont(font) {}
  int Height() const override { return TTF_FontHeight(FFont.get()); }

  TGlyph Rasterise(unsigned char byte) override {
    TGlyph g;
    TTF_Font* f = FFont.get();
    // The shaper drops a soft hyphen as invisible: it is drawn with the hyphen's glyph.
    const char32_t ch = Cp1252Char(byte);
    const char32_t shown = ch == 0xAD ? U'-' : ch;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, Uint32(ch), &minx, &maxx, &miny, &maxy, &advance) == 0) g.Advance = advance;
    if (shown != ch) TTF_GlyphMetrics32(f, Uint32(shown), &minx, &maxx, &miny, &maxy, &advance);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(f, Uint32(shown), white);
    if (!s) return g;  // nothing to see (a blank)
    // The renderer puts the pen origin right of a left overhang, and pushes the
    // baseline down under an accent that rises above the ascent.
    g.Left = std::min(0, minx);
    g.Top = -std::max(0, maxy - TTF_FontAscent(f));
    SDL_LockSurface(s);
    g.Width = s->w;
    g.Height = s->h;
    g.Alpha.resize(std::size_t(s->w) * std::size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                               std::size_t(y) * std::size_t(s->pitch));
      for (int x = 0; x < s->w; ++x) g.Alpha[std::size_t(y) * std::size_t(s->w) + std::size_t(x)] = std::uint8_t(src[x] >> 24);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
  }

 private:
  std::unique_ptr<TTF_Font, TFontCloser> FFont;
};

}  // namespace

std::string FontconfigContext() {
  std::string context = "fontconfig " + std::to_string(FcGetVersion());
  for (const char* name : {"FONTCONFIG_FILE", "FONTCONFIG_PATH", "FONTCONFIG_SYSROOT", "FC_LANG", "LC_ALL", "LC_CTYPE",
                           "LANG", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
    context += ' ';
    context += name;
    if (const char* value = std::getenv(name)) {
      context += '=';
      context += value;
    }
  }
  return context;
}

namespace {
void AddAll(std::set<std::string>& to, FcStrList* list) {
  if (!list) return;
  while (FcChar8* s = FcStrListNext(list)) to.insert(reinterpret_cast<const char*>(s));
  FcStrListDone(list);
}

// Every file and folder whose change may change fontconfig's answer: the
// configuration files it read and their folders, the font folders it looked
// in, and the places of a user's own configuration and fonts, there or not.
std::vector<std::string> FontconfigSources(const std::string& face) {
  std::set<std::string> paths{face};
  std::set<std::string> files;
  AddAll(files, FcConfigGetConfigFiles(nullptr));
  for (const std::string& f : files) {
    paths.insert(f);
    paths.insert(ExtractFileDir(f));
  }
  AddAll(paths, FcConfigGetConfigDirs(nullptr));
  AddAll(paths, FcConfigGetFontDirs(nullptr));
  const char* home = std::getenv("HOME");
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* data = std::getenv("XDG_DATA_HOME");
  if (home && *home) {
    const std::string h = home;
    for (const char* p : {".fonts.conf", ".fonts.conf.d", ".fonts"}) paths.insert(JoinPath(h, p));
    const std::string c = config && *config ? config : JoinPath(h, ".config");
    for (const char* p : {"fontconfig", "fontconfig/fonts.conf", "fontconfig/conf.d"}) paths.insert(JoinPath(c, p));
    paths.insert(JoinPath(data && *data ? data : JoinPath(h, ".local/share"), "fonts"));
  }
  paths.erase("");
  return {paths.begin(), paths.end()};
}

// fontconfig's answer, or the one kept from an earlier start while that holds.
TFontFile Search(const std::string& name, bool bold, bool mayTakeKept) {
  const std::string weight = bold ? ":bold" : "";
  const std::string query = name + weight;
  const std::string context = FontconfigContext();
  if (mayTakeKept)
    if (std::optional<TFontFile> kept = LoadFontChoice(query, context)) return *kept;
  if (!FcInit()) throw Exception("Cannot start fontconfig to find the font " + name);
  TFontFile file = Match(query);
  if (file.Path.empty()) file = Match("Liberation Mono" + weight);
  if (file.Path.empty()) file = Match("monospace" + weight);
  if (file.Path.empty())
    throw Exception("No monospaced font for \"" + name +
                    "\" was found. Install the package fonts-liberation (Liberation Mono).");
  SaveFontChoice({query, context, file, FontconfigSources(file.Path)});
  return file;
}
}  // namespace

namespace {
std::map<std::pair<std::string, bool>, TFontFile>& Known() {
  static std::map<std::pair<std::string, bool>, TFontFile> known;
  return known;
}
}  // namespace

TFontFile FindFontFile(const std::string& name, bool bold) {
  auto it = Known().find({name, bold});
  if (it != Known().end()) return it->second;
  const TFontFile file = Search(name, bold, true);
  Known().emplace(std::make_pair(name, bold), file);
  return file;
}

std::unique_ptr<TFontFace> OpenFace(const TFont& font) {
  if (!TTF_WasInit() && TTF_Init() != 0) throw Exception(std::string("Cannot start the font renderer: ") + TTF_GetError());
  const TFontFile file = FindFontFile(font.Name, font.Bold);
  // At 72 dots per inch a point is a pixel, so the size is the character height.
  TTF_Font* f = TTF_OpenFont(file.Path.c_str(), font.Height);
  if (!f) {
    // A face kept from an earlier start that no longer opens: fontconfig decides afresh.
    const TFontFile afresh = Search(font.Name, font.Bold, false);
    Known()[{font.Name, font.Bold}] = afresh;
    if (afresh.Path != file.Path) f = TTF_OpenFont(afresh.Path.c_str(), font.Height);
    if (!f) throw Exception("Cannot open the font " + afresh.Path + ": " + TTF_GetError());
  }
  TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  return std::make_unique<TTtfFace>(f);
}
