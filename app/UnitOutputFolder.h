#pragma once
// The control panel's output folder rules, without the widgets: the folder field keeps only texts
// that name an existing folder, and the default folder is created when it is missing.

#include <string>

// True when Path names an existing folder (an empty text never does).
bool OutputFolderExists(const std::string& Path);

// Makes sure the output folder exists, creating it when only its last level is missing (the parent
// must exist; nothing deeper is created). True when the folder exists afterwards.
bool EnsureOutputFolder(const std::string& Path);

// What the folder field does with a new text.
struct TOutputFolderDecision {
  bool Accepted = false;  // the text becomes the output folder
  std::string FieldText;  // what the field shows afterwards
};
// Text: the field's new text; Current: the hub's output folder.
TOutputFolderDecision CheckOutputFolder(const std::string& Text, const std::string& Current);
