#pragma once
// The face fontconfig chose for a font name, kept in the player's cache folder
// with what the choice rests on: fontconfig's version, the environment it reads,
// and a stamp of each configuration file and font folder it read. Finding a
// face afresh costs several milliseconds of every start (fontconfig parses its
// whole configuration first); looking at the stamps costs a tenth of that. Any
// difference, or any damage to the file, and fontconfig is asked again.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/FontFiles.h"

struct TFontChoice {
  std::string Query;     // the name asked for, with its weight (fontconfig's pattern)
  std::string Context;   // fontconfig's version and the environment it reads, one line
  TFontFile Answer;
  std::vector<std::string> Watched;  // paths whose change may change the answer
};

// What fontconfig's answer depends on besides its files: its version and the
// environment it reads (where its configuration is, the home folders, the
// language). One line.
std::string FontconfigContext();

// What a path is now, in one word: its kind, time of last change and size;
// "-" when nothing is there.
using TStampOf = std::function<std::string(const std::string& path)>;
std::string FileStamp(const std::string& path);

// The file's text, the stamps taken now. Empty when the choice cannot be
// written down (a line break or tab in a path or a value).
std::string WriteFontChoice(const TFontChoice& choice, const TStampOf& stamp);
// The answer kept in `text` for this query and context, if every stamp is
// still what it was; nothing for any other text.
std::optional<TFontFile> ReadFontChoice(const std::string& text, const std::string& query, const std::string& context,
                                        const TStampOf& stamp);

// The same on the disk: <cache folder>/plumbo/fonts. Reading refuses anything
// but a small regular file of the user's own that no other user may change,
// in such a folder; writing replaces the file whole or not at all, and a
// failure to write is no error (the next start asks fontconfig again).
std::optional<TFontFile> LoadFontChoice(const std::string& query, const std::string& context);
void SaveFontChoice(const TFontChoice& choice);
