// The desktop entries: the one the build writes beside the program and the one that is installed.
// Both start the program with the files a file manager hands over, and claim every media type
// the open dialog accepts.

#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QStringList>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/UnitOpenFilter.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> ReadEntry(const fs::path& File) {
  std::map<std::string, std::string> Keys;
  std::ifstream In(File);
  std::string Line;
  bool InGroup = false;
  while (std::getline(In, Line)) {
    if (!Line.empty() && Line[0] == '[') InGroup = Line == "[Desktop Entry]";
    const auto Eq = Line.find('=');
    if (InGroup && Eq != std::string::npos) Keys[Line.substr(0, Eq)] = Line.substr(Eq + 1);
  }
  return Keys;
}

const fs::path Build = MEVRANO_BUILD_DIR;

TEST(DesktopEntry, BuildFolderEntryStartsTheBuiltProgramWithTheFiles) {
  auto Keys = ReadEntry(Build / "com.mevrano.videoconverter.desktop");
  ASSERT_FALSE(Keys.empty());
  EXPECT_EQ(Keys["Type"], "Application");
  const std::string Exec = Keys["Exec"];
  ASSERT_GE(Exec.size(), 2u);
  ASSERT_EQ(Exec.front(), '"');
  const auto Close = Exec.find('"', 1);
  EXPECT_TRUE(fs::equivalent(Exec.substr(1, Close - 1), Build / "mevrano"));
  EXPECT_EQ(Exec.substr(Close + 1), " %F");
  // The program finds its data from its own location, so no working folder is set.
  EXPECT_EQ(Keys.count("Path"), 0u);
  EXPECT_TRUE(fs::exists(Keys["Icon"]));
  EXPECT_EQ(Keys["Name[zh_CN]"], "Mevrano苹果iPhone视频转换器");
}

TEST(DesktopEntry, InstalledEntryNamesTheProgramAndTheThemeIcon) {
  auto Keys = ReadEntry(Build / "install" / "com.mevrano.videoconverter.desktop");
  ASSERT_FALSE(Keys.empty());
  EXPECT_EQ(Keys["Exec"], "mevrano %F");
  EXPECT_EQ(Keys["Icon"], "mevrano");
  EXPECT_EQ(Keys.count("Path"), 0u);
}

// Every video and sound extension of the open dialog that the system's MIME database knows is
// offered under
// "Open with": one of the types the database gives for it is in MimeType.
TEST(DesktopEntry, MimeTypesCoverTheOpenDialogsExtensions) {
  for (const char* Entry :
       {"com.mevrano.videoconverter.desktop", "install/com.mevrano.videoconverter.desktop"}) {
    SCOPED_TRACE(Entry);
    const QStringList Claimed =
        QString::fromStdString(ReadEntry(Build / Entry)["MimeType"]).split(';', Qt::SkipEmptyParts);
    ASSERT_FALSE(Claimed.isEmpty());
    const QStringList Parts = QString(MainOpenFilter).split('|');
    ASSERT_GE(Parts.size(), 6);
    // The video and the audio filters; pictures are not claimed (see test_media_kinds).
    const QStringList Patterns = (Parts[3] + Parts[5]).split(';', Qt::SkipEmptyParts);
    QMimeDatabase Db;
    int Known = 0;
    for (const QString& Pattern : Patterns) {
      const QString Name = "clip" + Pattern.mid(1).toLower();
      const QList<QMimeType> Types = Db.mimeTypesForFileName(Name);
      if (Types.isEmpty()) continue;  // no registered type (*.AVS, *.DAT, ...)
      ++Known;
      bool Covered = false;
      for (const QMimeType& Type : Types)
        Covered = Covered || Claimed.contains(Type.name()) ||
                  std::any_of(Claimed.begin(), Claimed.end(),
                              [&](const QString& C) { return Type.aliases().contains(C); });
      EXPECT_TRUE(Covered) << Name.toStdString() << " (" << Types.first().name().toStdString()
                           << ") is not claimed";
    }
    EXPECT_GT(Known, 30);  // the database answered for most of the 43 patterns
  }
}

}  // namespace
