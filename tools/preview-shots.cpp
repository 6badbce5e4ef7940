// Screenshots of the preview panel and the tag page as a user sees them: a picture file shown, a
// sound file playing over the sound picture, and the tag page of a tagged sound file under a
// profile that writes tags. Run under Xvfb:  preview-shots OUT-FOLDER PICTURE SOUND TAGGED

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPixmap>
#include <QScrollArea>
#include <QToolButton>
#include <cstdio>
#include <functional>

#include "app/FMMain.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "tools/ShotStart.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamFrameBar.h"
#include "views/FRMParamMetadata.h"
#include "views/FRMPlayControl.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/VideoArea.h"

namespace {

bool Save(QWidget* Window, const QString& File) {
  const bool Saved = Window->grab().save(File, "PNG");
  std::fprintf(stderr, "%s %s\n", Saved ? "wrote" : "could not write", qPrintable(File));
  return Saved;
}

// Runs the event loop until Done, or gives up after BoundMs.
bool WaitUntil(const std::function<bool()>& Done, int BoundMs = 10000) {
  QElapsedTimer T;
  T.start();
  while (!Done() && T.elapsed() < BoundMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  return Done();
}

// A plain click on the row of File.
bool SelectFile(const char* File) {
  for (int I = 0; I < VideoListFrm->RowCount(); ++I) {
    TMediaInfo& Info = VideoListFrm->RowAt(I)->Info();
    if (Info.FilePath == File) {
      VideoListFrm->ClickItem(Info.ItemName, Qt::NoModifier, &Info);
      return true;
    }
  }
  std::fprintf(stderr, "no row for %s\n", File);
  return false;
}

// The first profile of the catalogue that writes tags.
TProfile* TaggingProfile() {
  for (const char* Catalogue : {"ringtone", "audio"})
    if (const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles(Catalogue))
      for (const auto& P : *Profiles)
        if (P->Metadata) return P.get();
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  App.setApplicationName("mevrano");
  if (argc < 5) {
    std::fprintf(stderr, "usage: preview-shots OUT-FOLDER PICTURE SOUND TAGGED\n");
    return 2;
  }
  const QString Out = QString::fromLocal8Bit(argv[1]);
  TStartupOptions Options = ShotStart(argv, 2, 5);
  int Code = 1;
  Options.OnRunning = [&](TMainApp& Main) {
    bool Ok = true;
    TPlayControlFrm& Panel = *PlayControlFrm;
    // The picture file: its one picture stays on the screen.
    Ok = SelectFile(argv[2]) && Ok;
    Panel.sbtbtnCanPlay->click();
    Ok = WaitUntil([&] { return Panel.spnlPlay->HasPicture(); }) && Ok;
    App.processEvents();
    Ok = Save(&Main, Out + "/preview-picture.png") && Ok;
    // The sound file, a second into playing.
    Ok = SelectFile(argv[3]) && Ok;
    Panel.sbtbtnCanPlay->click();
    Ok = WaitUntil([&] { return Panel.lblTime->text() != QStringLiteral("00:00:00"); }) && Ok;
    Ok = Save(&Main, Out + "/preview-sound.png") && Ok;
    Panel.btnStop->click();
    // The tagged file under a profile that writes tags, its tag page open.
    Ok = SelectFile(argv[4]) && Ok;
    if (TProfile* P = TaggingProfile()) PfDataAdapter->SetCurrentProfile(P);
    App.processEvents();
    AllParamsFrm->sfrmbrParams->SetItemOpen(TAllParamsFrm::ItemTagData, true);
    App.processEvents();
    if (TParamMetadataFrm* Page = AllParamsFrm->TagDataPage())
      AllParamsFrm->scrlbxAPContent->ensureWidgetVisible(Page);
    else
      Ok = false;
    App.processEvents();
    Ok = Save(&Main, Out + "/preview-tags.png") && Ok;
    Code = Ok ? 0 : 1;
    Main.close();
  };
  RunMevrano(App, Options);
  return Code;
}
