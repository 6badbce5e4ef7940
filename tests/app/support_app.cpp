/*
 * Gives the application tests a private program folder and takes the place of message boxes. The
 * folder's constructor writes profile files and their index, moves the process into the folder and
 * points HOME and XDG_CONFIG_HOME inside it; the destructor undoes the move and the redirection.
 * Working folder, environment and message sink belong to the whole process, so tests using these
 * helpers cannot overlap. Objects that read the program's data must be created after the folder.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>

#include "AppFixture.h"
#include "app/UnitMessages.h"
#include "common/CodecFiles.h"
#include "common/qt/QtEnvironment.h"

namespace fs = std::filesystem;

namespace {

[[maybe_unused]] testing::Environment* const QtEnvironment = AddQtEnvironment<QApplication>();

// The texts of P go in unescaped, so they must already be valid XML. Index gives the unique_id,
// for example p3, and the codec hrefs are relative to the Profile folder.
std::string ProfileXml(const TTestProfile& P, int Index) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<profile unique_id=\"p" +
         std::to_string(Index) +
         "\">\n"
         "  <name>MP4</name>\n"
         "  <full_name>" +
         P.FullName + "</full_name>\n  <desc>" + P.Description +
         "</desc>\n"
         "  <icon>1</icon>\n"
         "  <catalog>test</catalog>\n"
         "  <ext_name items=\"" +
         P.Ext + "\">" + P.Ext +
         "</ext_name>\n"
         "  <vcodec default=\"H264\">\n"
         "    <entry href=\"video/h264.xml\" name=\"H264\"/>\n"
         "  </vcodec>\n"
         "  <acodec default=\"AAC\">\n"
         "    <entry href=\"audio/aac.xml\" name=\"AAC\"/>\n"
         "  </acodec>\n"
         "</profile>\n";
}

// Only the double quote is replaced: a"b becomes a&quot;b. An ampersand or < passes through
// unchanged.
std::string Attr(const std::string& Text) {
  std::string Out;
  for (char C : Text) Out += C == '"' ? std::string("&quot;") : std::string(1, C);
  return Out;
}

}  // namespace

TProgramFolder::TProgramFolder(const std::vector<TTestCatalogue>& Catalogues, bool WithDocuments) {
  std::string Entries;
  // Counts across all catalogues, so file names and ids never collide: two catalogues of two
  // profiles give p0 to p3.
  int Index = 0;
  for (const TTestCatalogue& C : Catalogues) {
    Entries += "    <cat name=\"" + Attr(C.Name) + "\" icon=\"" + Attr(C.Icon) + "\" viewname=\"" +
               Attr(C.ViewName) + "\">\n";
    for (const TTestProfile& P : C.Profiles) {
      const std::string File = "p" + std::to_string(Index) + ".xml";
      FFolder.Write("Profile/" + File, ProfileXml(P, Index));
      Entries += "      <profile href=\"" + File + "\"/>\n";
      ++Index;
    }
    Entries += "    </cat>\n";
  }
  WriteIndex(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<general>\n  <name>general.xml</name>\n"
      "  <catalog>\n" +
      Entries + "  </catalog>\n</general>\n");
  FFolder.Write("Profile/video/h264.xml", TestH264CodecXml);
  FFolder.Write("Profile/audio/aac.xml", TestAacCodecXml);
  for (const char* Sub : {"Resource", "Skin"})
    fs::copy(fs::path(MEVRANO_SOURCE_DIR) / "data" / Sub, fs::path(FFolder.Path()) / Sub,
             fs::copy_options::recursive);
  FOldWorkFolder = fs::current_path().string();
  fs::current_path(FFolder.Path());
  const char* Home = std::getenv("HOME");
  const char* Config = std::getenv("XDG_CONFIG_HOME");
  // Copied into strings because the setenv calls below may invalidate what getenv returned. An
  // unset variable is kept as an empty string.
  FOldHome = Home ? Home : "";
  FOldConfig = Config ? Config : "";
  fs::create_directories(FFolder.File("home/.config"));
  if (WithDocuments) fs::create_directories(DocumentsFolder());
  setenv("HOME", FFolder.File("home").c_str(), 1);
  setenv("XDG_CONFIG_HOME", FFolder.File("home/.config").c_str(), 1);
}

TProgramFolder::~TProgramFolder() {
  // Members are destroyed after this body, so the process has left the folder before FFolder goes.
  fs::current_path(FOldWorkFolder);
  setenv("HOME", FOldHome.c_str(), 1);
  if (FOldConfig.empty())
    unsetenv("XDG_CONFIG_HOME");
  else
    setenv("XDG_CONFIG_HOME", FOldConfig.c_str(), 1);
}

void TProgramFolder::WriteIndex(const std::string& Text) const {
  FFolder.Write("Profile/general.xml", Text);
}

// Profiles are numbered from 0: "apple" with a Count of 2 gives "apple 0" and "apple 1". A Count
// of 0 leaves the catalogue empty.
TTestCatalogue CatalogueOf(const std::string& Name, const std::string& Icon,
                           const std::string& ViewName, int Count) {
  TTestCatalogue C{Name, Icon, ViewName, {}};
  for (int I = 0; I < Count; ++I)
    C.Profiles.push_back({Name + " " + std::to_string(I), "Profile number " + std::to_string(I)});
  return C;
}

// The sink holds this object's address, so the catcher must stay where it is until its destructor
// clears the sink.
TMessageCatcher::TMessageCatcher(bool Answer) {
  SetMessageSink(
      [this](const QString& Text, QMessageBox::Icon Icon, bool Modal) {
        Messages.push_back({Text, Icon, Modal});
      },
      Answer);
}

TMessageCatcher::~TMessageCatcher() { SetMessageSink(nullptr); }

void ProcessEvents() {
  // Handling one event can post others, hence several passes. A pass ends early once nothing is
  // pending, so this is no fixed delay.
  for (int I = 0; I < 5; ++I) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}
