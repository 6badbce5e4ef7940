/*
 * Prepares the default output folder and sorts command-line paths into folders, files and missing
 * ones.
 */
#include "app/UnitStartupPaths.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool CreateDefaultOutputFolder(const std::string& Folder, std::string& Error) {
  Error.clear();
  if (Folder.empty()) {
    Error = "no folder";
    return false;
  }
  std::error_code Ec;
  const fs::path P = fs::u8path(Folder);
  if (fs::is_directory(P, Ec)) return true;
  // The return value is ignored; the directory test below decides.
  fs::create_directories(P, Ec);
  if (fs::is_directory(P)) return true;
  Error = Ec ? Ec.message() : "not a folder";
  return false;
}

TCommandLinePaths SortCommandLinePaths(const std::vector<std::string>& Args,
                                       const std::string& WorkFolder) {
  TCommandLinePaths Sorted;
  for (const std::string& Arg : Args) {
    if (Arg.empty()) continue;
    fs::path P = fs::u8path(Arg);
    if (P.is_relative() && !WorkFolder.empty()) P = fs::u8path(WorkFolder) / P;
    // For example, "../v/a.mp4" from /home/u becomes /home/v/a.mp4; the dots are resolved as text,
    // without following symbolic links.
    P = P.lexically_normal();
    std::error_code Ec;
    const fs::file_status S = fs::status(P, Ec);
    const std::string Path = P.string();
    // Whatever exists and is not a folder counts as a file, while a missing path is reported as it
    // was typed.
    if (fs::is_directory(S))
      Sorted.Folders.push_back(Path);
    else if (fs::exists(S))
      Sorted.Files.push_back(Path);
    else
      Sorted.Missing.push_back(Arg);
  }
  return Sorted;
}
