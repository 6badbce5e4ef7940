#include "catalogue/UserFolders.h"

#include <cstdlib>
#include <sstream>
#include <string>

#include "catalogue/RegularFile.h"

namespace {

std::string EnvText(const char* Name) {
  const char* V = std::getenv(Name);
  return V ? std::string(V) : std::string();
}

std::string WithoutTrailingSlashes(std::string S) {
  while (S.size() > 1 && S.back() == '/') S.pop_back();
  return S;
}

// The value of XDG_DOCUMENTS_DIR in a user-dirs.dirs file, "$HOME" expanded; empty when the file
// or the line is missing. The file is shell syntax: XDG_DOCUMENTS_DIR="$HOME/Documents".
std::string DocumentsFromUserDirs(const std::string& FileName, const std::string& Home) {
  std::string Text;
  // A small shell file; anything that is not a regular file of sane size means "no setting".
  if (!ReadRegularFile(FileName, 64u << 10, Text).empty()) return {};
  std::istringstream In(Text);
  std::string Line;
  while (std::getline(In, Line)) {
    std::size_t B = Line.find_first_not_of(" \t");
    if (B == std::string::npos || Line[B] == '#') continue;
    const std::string Key = "XDG_DOCUMENTS_DIR=";
    if (Line.compare(B, Key.size(), Key) != 0) continue;
    std::string V = Line.substr(B + Key.size());
    while (!V.empty() && (V.back() == ' ' || V.back() == '\t' || V.back() == '\r')) V.pop_back();
    if (V.size() >= 2 && V.front() == '"' && V.back() == '"') V = V.substr(1, V.size() - 2);
    if (V.rfind("$HOME", 0) == 0)
      V = Home + V.substr(5);
    else if (V.empty() || V.front() != '/')
      continue;  // only absolute paths and $HOME-relative ones are valid in this file
    // The desktop sets the documents folder to $HOME itself when it is disabled; keep it.
    return WithoutTrailingSlashes(V);
  }
  return {};
}

}  // namespace

std::string UserDocumentsFolder() {
  const std::string Home = WithoutTrailingSlashes(EnvText("HOME"));
  std::string FromEnv = EnvText("XDG_DOCUMENTS_DIR");
  if (!FromEnv.empty()) return WithoutTrailingSlashes(FromEnv);
  std::string ConfigHome = EnvText("XDG_CONFIG_HOME");
  if (ConfigHome.empty()) ConfigHome = Home + "/.config";
  std::string FromFile = DocumentsFromUserDirs(ConfigHome + "/user-dirs.dirs", Home);
  if (!FromFile.empty()) return FromFile;
  return (Home == "/" ? std::string() : Home) + "/Documents";
}
