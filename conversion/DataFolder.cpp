/*
 * Settles where the program's data is read from: ProgramDataFolder supplies the executable's
 * folder and the working folder, and FindDataFolder probes around the first for the catalogue file
 * before it falls back to the second.
 */
#include "conversion/DataFolder.h"

#include <QCoreApplication>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool HoldsCatalogue(const fs::path& Folder) {
  std::error_code Ec;
  return fs::is_regular_file(Folder / "Profile" / "general.xml", Ec);
}

}  // namespace

std::string FindDataFolder(const std::string& ProgramFolder, const std::string& WorkFolder) {
  if (!ProgramFolder.empty()) {
    const fs::path Program = ProgramFolder;
    for (const fs::path& Candidate : {Program, Program / ".." / "share" / "mevrano"}) {
      if (!HoldsCatalogue(Candidate)) continue;
      std::error_code Ec;
      // Resolves the "..": from /usr/bin the result reads /usr/share/mevrano. If that fails, the
      // candidate is returned as it stands.
      const fs::path Clean = fs::weakly_canonical(Candidate, Ec);
      return Ec ? Candidate.string() : Clean.string();
    }
  }
  return WorkFolder;
}

std::string ProgramDataFolder() {
  std::error_code Ec;
  const fs::path Work = fs::current_path(Ec);
  return FindDataFolder(QCoreApplication::applicationDirPath().toStdString(),
                        Ec ? std::string(".") : Work.string());
}
