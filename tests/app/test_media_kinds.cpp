// One list of media kinds: the open dialog's filter, the folder search (the window's and
// mevrano-cli's) and both desktop entries' MimeType come from it; the newer containers (webm,
// m4v, ogv, opus) are in all of them, and the entries claim no picture type.

#include <gtest/gtest.h>

#include <QMimeDatabase>
#include <QStringList>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "AppFixture.h"
#include "app/FMMain.h"
#include "app/UnitOpenFilter.h"
#include "conversion/MediaFiles.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

const fs::path Build = MEVRANO_BUILD_DIR;
const char* const Newer[] = {"WEBM", "M4V", "OGV", "OPUS"};

QStringList EntryMimeTypes(const fs::path& File) {
  std::ifstream In(File);
  std::string Line;
  while (std::getline(In, Line))
    if (Line.rfind("MimeType=", 0) == 0)
      return QString::fromStdString(Line.substr(9)).split(';', Qt::SkipEmptyParts);
  return {};
}

std::set<std::string> Extensions(TMediaKind Kind) {
  std::set<std::string> Found;
  for (const TMediaExtension& E : MediaExtensions())
    if (E.Kind == Kind) Found.insert(E.Extension);
  return Found;
}

TEST(MediaKinds, TheDialogFilterListsEveryKindOfTheTable) {
  const QStringList Filters = QtOpenFilter(MainOpenFilter).split(";;");
  ASSERT_EQ(Filters.size(), 5);
  const std::pair<int, TMediaKind> Groups[] = {
      {1, TMediaKind::Video}, {2, TMediaKind::Audio}, {3, TMediaKind::Picture}};
  for (const auto& [Index, Kind] : Groups) {
    SCOPED_TRACE(Filters[Index].toStdString());
    for (const std::string& Ext : Extensions(Kind)) {
      const QString Lower = QString::fromStdString("*." + Ext).toLower();
      EXPECT_TRUE(Filters[Index].contains(" " + Lower + " ") ||
                  Filters[Index].contains(" " + Lower + ")"))
          << Ext;
      EXPECT_TRUE(Filters[0].contains(Lower)) << Ext;
    }
  }
  for (const char* Ext : Newer) EXPECT_TRUE(Filters[0].contains(QString("*.") + Ext)) << Ext;
  // The window's folder command reads the same text.
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  TMainApp Main;
  EXPECT_EQ(Main.dlgOpenMainFilter.toStdString(), OpenDialogFilter());
}

// The search mevrano-cli runs over a folder (the window's folder command matches the same filter
// text, checked above).
TEST(MediaKinds, FolderSearchTakesTheNewerKindsAndPicturesButNoOtherFile) {
  TTempFolder Folder;
  fs::create_directories(Folder.File("deeper"));
  const std::set<std::string> Media = {"a.webm",        "b.m4v", "c.ogv",
                                       "deeper/d.opus", "e.PNG", "f.mkv"};
  for (const std::string& Name : Media) std::ofstream(Folder.File(Name)) << "x";
  for (const char* Other : {"notes.txt", "webm", "g.webmx"})
    std::ofstream(Folder.File(Other)) << "x";

  std::set<std::string> Found;
  for (const std::string& Path : MediaFilesBelow(Folder.File("")))
    Found.insert(fs::relative(Path, Folder.File("")).string());
  EXPECT_EQ(Found, Media);
}

TEST(MediaKinds, DesktopEntriesClaimTheTablesTypesAndNoPicture) {
  std::vector<std::string> Types = DesktopMimeTypes();
  QStringList Expected;
  for (const std::string& T : Types) Expected << QString::fromStdString(T);
  for (const char* Type : {"video/webm", "video/ogg", "audio/x-opus+ogg", "video/x-m4v"})
    EXPECT_TRUE(Expected.contains(Type)) << Type;
  for (const char* Entry :
       {"com.mevrano.videoconverter.desktop", "install/com.mevrano.videoconverter.desktop"}) {
    SCOPED_TRACE(Entry);
    const QStringList Claimed = EntryMimeTypes(Build / Entry);
    EXPECT_EQ(Claimed, Expected);
    for (const QString& Type : Claimed)
      EXPECT_FALSE(Type.startsWith("image/")) << Type.toStdString();
  }
}

// The table's types are the desktop's own names: every one is known to the system's MIME
// database (test_desktop_entry checks that each video and sound name's type is claimed).
TEST(MediaKinds, TheTablesTypesAreTheOnesTheDesktopKnows) {
  QMimeDatabase Db;
  for (const TMediaExtension& E : MediaExtensions())
    for (const QString& Type : QString(E.MimeTypes).split(';', Qt::SkipEmptyParts))
      EXPECT_TRUE(Db.mimeTypeForName(Type).isValid()) << E.Extension << " " << Type.toStdString();
}

}  // namespace
