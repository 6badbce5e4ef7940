/*
 * Tests and creates output folders, and decides whether a typed path replaces the current one.
 */
#include "app/UnitOutputFolder.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

bool OutputFolderExists(const std::string& Path) {
  if (Path.empty()) return false;
  // With the error code an unreadable path gives false instead of an exception.
  std::error_code Ec;
  return fs::is_directory(fs::u8path(Path), Ec);
}

bool EnsureOutputFolder(const std::string& Path) {
  if (Path.empty()) return false;
  if (OutputFolderExists(Path)) return true;
  std::error_code Ec;
  fs::path Folder = fs::u8path(Path);
  // "/a/b/" names the folder b: its parent is /a, not /a/b.
  if (!Folder.has_filename()) Folder = Folder.parent_path();
  // With only /a present, "/a/b/c" is refused here; so is a bare "b", whose parent path is empty.
  if (!fs::is_directory(Folder.parent_path(), Ec)) return false;
  fs::create_directory(Folder, Ec);
  return OutputFolderExists(Path);
}

TOutputFolderDecision CheckOutputFolder(const std::string& Text, const std::string& Current) {
  if (OutputFolderExists(Text)) return {true, Text};
  return {false, Current};
}
