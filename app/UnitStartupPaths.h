#pragma once
// The paths the program deals with when it starts: the default output folder, which a fresh home
// may not have yet, and the files and folders handed to it on the command line.

#include <string>
#include <vector>

// Creates Folder with every missing parent. True when it exists afterwards; else Error says why.
bool CreateDefaultOutputFolder(const std::string& Folder, std::string& Error);

struct TCommandLinePaths {
  std::vector<std::string> Files;    // added as the file command adds them
  std::vector<std::string> Folders;  // searched as the folder command searches them
  std::vector<std::string> Missing;  // named nothing that exists
};
// Sorts Args in their order; a relative path is taken from WorkFolder.
TCommandLinePaths SortCommandLinePaths(const std::vector<std::string>& Args,
                                       const std::string& WorkFolder);
