#pragma once
// Which files count as media: the open dialog's filter text, which the folder command matches
// file names against too (an extension is taken when it occurs anywhere in the text).

#include <string>
#include <vector>

// The open dialog's filter text, exactly as the main window sets it.
const std::string& OpenDialogFilter();
// The media files below Folder (sub-folders included), as the folder command collects them.
std::vector<std::string> MediaFilesBelow(const std::string& Folder);
