#pragma once
// Where the user's own folders are, as the desktop names them.

#include <string>

// The user's documents folder: $XDG_DOCUMENTS_DIR if set, else the XDG_DOCUMENTS_DIR line of
// $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset), else $HOME/Documents. No trailing "/".
std::string UserDocumentsFolder();
