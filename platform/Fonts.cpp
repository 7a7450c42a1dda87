/*
 * Turns a font name, height and weight into a face, and text in that face into blended pixels. A
 * name leads through fontconfig to a file, the file to an open SDL_ttf face, and the face to a
 * coverage map that is mixed into the target. Files, faces and coverage are each kept in a
 * function-local static map. These maps have no lock, so calls must not overlap between threads.
 * Colour is not part of the coverage, so one kept rendering serves text of any colour.
 */
#include "platform/Fonts.h"

#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "platform/Codepage.h"
#include "platform/Errors.h"

namespace {

// A font family the game can look right in: the metric twin of Courier New, or
// failing that any monospaced face.
bool IsMonospace(FcPattern* p) {
  int spacing = FC_PROPORTIONAL;
  // A pattern that states no spacing fails here and counts as proportional. The comparison also
  // admits FC_CHARCELL, which ranks above FC_MONO.
  return FcPatternGetInteger(p, FC_SPACING, 0, &spacing) == FcResultMatch && spacing >= FC_MONO;
}

TFontFile Match(const std::string& pattern) {
  TFontFile found;
  FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
  if (!pat) return found;
  FcConfigSubstitute(nullptr, pat, FcMatchPattern);
  FcDefaultSubstitute(pat);
  FcResult result;
  // Fontconfig answers with the nearest font it has, not necessarily the one named, so a missing
  // name can yield a proportional face. The spacing test below turns that into an empty Path,
  // which tells the caller to try another name.
  FcPattern* match = FcFontMatch(nullptr, pat, &result);
  FcPatternDestroy(pat);
  if (!match) return found;
  FcChar8* file = nullptr;
  FcChar8* family = nullptr;
  if (IsMonospace(match) && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
    // Both strings belong to the match pattern, so they are copied before it is destroyed.
    found.Path = reinterpret_cast<const char*>(file);
    found.Family = reinterpret_cast<const char*>(family);
  }
  FcPatternDestroy(match);
  return found;
}

struct TFontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

TTF_Font* Face(const TFont& font) {
  static std::map<std::tuple<std::string, int, bool>, std::unique_ptr<TTF_Font, TFontCloser>> cache;
  auto key = std::make_tuple(font.Name, font.Height, font.Bold);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  if (!TTF_WasInit() && TTF_Init() != 0) throw Exception(std::string("Cannot start the font renderer: ") + TTF_GetError());
  const TFontFile file = FindFontFile(font.Name, font.Bold);
  // At 72 dots per inch a point is a pixel, so the size is the character height.
  TTF_Font* f = TTF_OpenFont(file.Path.c_str(), font.Height);
  if (!f) throw Exception("Cannot open the font " + file.Path + ": " + TTF_GetError());
  TTF_SetFontHinting(f, TTF_HINTING_NORMAL);
  // The map owns the face from here on and drops no entry while the program runs, so the returned
  // pointer stays good for later calls.
  cache.emplace(key, f);
  return f;
}

}  // namespace

TFontFile FindFontFile(const std::string& name, bool bold) {
  static std::map<std::pair<std::string, bool>, TFontFile> known;
  auto it = known.find({name, bold});
  if (it != known.end()) return it->second;
  if (!FcInit()) throw Exception("Cannot start fontconfig to find the font " + name);
  const std::string weight = bold ? ":bold" : "";
  // The weight is appended in fontconfig's pattern syntax: "Courier New" in bold asks for "Courier
  // New:bold".
  TFontFile file = Match(name + weight);
  if (file.Path.empty()) file = Match("Liberation Mono" + weight);
  if (file.Path.empty()) file = Match("monospace" + weight);
  if (file.Path.empty())
    throw Exception("No monospaced font for \"" + name +
                    "\" was found. Install the package fonts-liberation (Liberation Mono).");
  // Only a success is remembered; after a failure the next call searches again.
  known.emplace(std::make_pair(name, bold), file);
  return file;
}

TSize MeasureText(const TFont& font, const std::string& text) {
  TTF_Font* f = Face(font);
  int w = 0, h = 0;
  // Empty text is 0 wide but keeps the full line height.
  if (text.empty()) return {0, TTF_FontHeight(f)};
  TTF_SizeUTF8(f, Cp1252ToUtf8(text).c_str(), &w, &h);
  return {w, h};
}

namespace {

// The coverage of a rendered line of text: 0 to 255 per pixel.
struct TCoverage {
  int Width = 0, Height = 0;
  std::vector<std::uint8_t> Alpha;
};

// The same few texts are drawn again and again (captions, score rows), so their
// coverage is kept; the cache is emptied when it grows large.
const TCoverage& Coverage(const TFont& font, const std::string& text) {
  static std::map<std::tuple<std::string, int, bool, std::string>, TCoverage> cache;
  auto key = std::make_tuple(font.Name, font.Height, font.Bold, text);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // Checked only on a miss, so the map can reach 513 entries before it is emptied. Emptying
  // destroys every entry, so a returned reference must not be held across another call.
  if (cache.size() > 512) cache.clear();
  TCoverage cov;
  const SDL_Color white{255, 255, 255, 255};
  // If rendering fails, the coverage stays 0 by 0, is kept like any other, and draws nothing.
  if (SDL_Surface* s = TTF_RenderUTF8_Blended(Face(font), Cp1252ToUtf8(text).c_str(), white)) {
    SDL_LockSurface(s);
    cov.Width = s->w;
    cov.Height = s->h;
    cov.Alpha.resize(std::size_t(s->w) * std::size_t(s->h));
    for (int y = 0; y < s->h; ++y) {
      // Rows are stepped by pitch, in bytes, because a surface row may be padded beyond its
      // pixels.
      const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                               std::size_t(y) * std::size_t(s->pitch));
      // Blended text comes as 32-bit ARGB, so the top byte is the alpha.
      for (int x = 0; x < s->w; ++x) cov.Alpha[std::size_t(y) * std::size_t(s->w) + std::size_t(x)] = std::uint8_t(src[x] >> 24);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  return cache.emplace(key, std::move(cov)).first->second;
}

}  // namespace

void RenderText(TBitmap& target, const TRect& clip, int x, int y, const TFont& font, const std::string& text) {
  if (text.empty()) return;
  const TCoverage& cov = Coverage(font, text);
  const std::uint32_t colour = ColorToPixel(font.Color);
  const int cr = colour >> 16 & 0xFF, cg = colour >> 8 & 0xFF, cb = colour & 0xFF;
  // Clipping first keeps both indexes below in range. With x = -3 and a clip starting at 0, tx
  // starts at 0 and the first coverage column read is 3.
  const TRect area = Bounds(x, y, cov.Width, cov.Height).Intersect(clip).Intersect({0, 0, target.Width(), target.Height()});
  for (int ty = area.Top; ty < area.Bottom; ++ty) {
    const std::uint8_t* src = cov.Alpha.data() + std::size_t(ty - y) * std::size_t(cov.Width);
    std::uint32_t* dst = target.ScanLine(ty);
    for (int tx = area.Left; tx < area.Right; ++tx) {
      const std::uint32_t a = src[tx - x];
      if (a == 0) continue;
      const std::uint32_t d = dst[tx];
      // Adding 127 rounds to the nearest value: fg 10 over bg 0 at a = 100 gives 1127 / 255 = 4,
      // where plain division would give 3. At a = 255 the result is exactly fg.
      const auto mix = [a](std::uint32_t fg, std::uint32_t bg) { return (fg * a + bg * (255 - a) + 127) / 255; };
      dst[tx] = mix(std::uint32_t(cr), d >> 16 & 0xFF) << 16 | mix(std::uint32_t(cg), d >> 8 & 0xFF) << 8 |
                mix(std::uint32_t(cb), d & 0xFF);
    }
  }
}
