#pragma once
// Where the settings file lives. A portable build keeps it beside the
// executable. A build installed for the whole system cannot write there, so it
// keeps it in the player's data folder: $XDG_DATA_HOME/plumbo/plumbo.cfg, by
// default ~/.local/share/plumbo/plumbo.cfg.
#include <string>

// The path for this process; with inUserData and MAKE the folder is made
// (0700) when missing. A folder that cannot be made still gives its path: the game runs,
// and the save reports the path it could not write. With no home at all the
// file goes beside the executable.
std::string ChooseSettingsPath(bool inUserData, bool make = true);
