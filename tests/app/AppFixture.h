#pragma once
// Shared pieces of the app tests: the Qt application (offscreen), a temporary program folder with
// a small catalogue and the shipped pictures and skin, media fixtures made with the ffmpeg
// command, and a catcher for the message boxes the program would show.

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "common/MediaFixtures.h"
#include "common/TempFolder.h"

// One profile of a test catalogue.
struct TTestProfile {
  std::string FullName;
  std::string Description;
  std::string Ext = "mp4";
};
// One catalogue entry of a test catalogue.
struct TTestCatalogue {
  std::string Name;
  std::string Icon;
  std::string ViewName;
  std::vector<TTestProfile> Profiles;
};

// A program folder in a temporary place: Profile/ with the given catalogues (each profile with
// an H.264 and an AAC choice), and Resource/ and Skin/ copied from the source tree. The process's
// working folder is this folder while the object lives (the program's base of relative paths),
// and the user's home is its "home" folder, with a Documents folder when WithDocuments.
class TProgramFolder {
 public:
  explicit TProgramFolder(const std::vector<TTestCatalogue>& Catalogues, bool WithDocuments = true);
  ~TProgramFolder();
  const TTempFolder& Folder() const { return FFolder; }
  // Where the program's default output folder goes.
  std::string DocumentsFolder() const { return FFolder.File("home/Documents"); }
  // Replaces Profile/general.xml.
  void WriteIndex(const std::string& Text) const;

 private:
  TTempFolder FFolder;
  std::string FOldWorkFolder;
  std::string FOldHome;
  std::string FOldConfig;
};

// A catalogue of Count profiles named "<Prefix> 0", "<Prefix> 1", ...
TTestCatalogue CatalogueOf(const std::string& Name, const std::string& Icon,
                           const std::string& ViewName, int Count);

// Catches every message box while it lives (see app/UnitMessages.h).
class TMessageCatcher {
 public:
  explicit TMessageCatcher(bool Answer = true);
  ~TMessageCatcher();
  struct TMessage {
    QString Text;
    QMessageBox::Icon Icon;
    bool Modal;
  };
  std::vector<TMessage> Messages;
};

// Runs the event loop until nothing is pending.
void ProcessEvents();
