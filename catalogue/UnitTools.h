#pragma once
// Shared tools: time and size texts, values out of the prober's text, random names, folder
// picking and media file search. (The converter's option records start from the engine's
// InitInputOptions/InitOutputOptions, which the conversion layer calls.)

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Shows a folder picker owned by Owner with Title, rooted at Root; on confirmation puts the
// chosen folder in Folder and returns true. The application installs one (it has the widgets).
using TFolderPicker = std::function<bool(void* Owner, const std::string& Title,
                                         const std::string& Root, std::string& Folder)>;

class TPFTools {
 public:
  // Letters of the random names.
  static constexpr const char* Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

  // "hh:mm:ss.zzz" of a time in microseconds; hours are not wrapped, and a negative time gives
  // the digits of its truncated parts (-1 gives 00:00:00.000).
  std::string TimeText(std::int64_t Microseconds) const;
  // The text between the first Marker and the next Terminator after it (any blank after the
  // marker is kept); empty when no terminator follows. Without the marker the value starts at
  // the position equal to the marker's length.
  std::string ExtractValue(const std::string& Text, const std::string& Marker,
                           const std::string& Terminator) const;
  // Append 16 (or 4) random letters of Alphabet to Name.
  void RandomName16(std::string& Name) const;
  void RandomName4(std::string& Name) const;
  // "1.00KB", "1.50MB", "2.00GB", "1.00TB" (two decimals); empty below 1024 bytes and for
  // negative counts.
  std::string SizeText(std::int64_t Bytes) const;
  // Empties Folder and asks the installed picker for one. False without a picker or when the
  // user cancels.
  bool BrowseFolder(void* Owner, const std::string& Title, const std::string& Root,
                    std::string& Folder) const;
  // Full paths of the files below Folder (blanks around it removed, "/" appended) whose
  // extension, upper-cased with its dot, occurs in the upper-cased Filter. Sub-folders are
  // searched where they are met, in the order the file system lists entries. A missing folder
  // gives an empty list.
  std::vector<std::string> FindMediaFiles(const std::string& Folder,
                                          const std::string& Filter) const;

  // Installs the folder picker BrowseFolder asks (empty: none).
  static void SetFolderPicker(TFolderPicker Picker);
};
