// Pictures of the main window's texts for review: the floating profile window, a row whose
// profile name is too long for its column, and a converting row with the pointer over it.
//   make-window-shots OUT-FOLDER CLIP...   (the clips long enough to be caught converting)

#include <QApplication>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QPixmap>
#include <QProgressBar>
#include <cstdio>

#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "tools/ShotStart.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

bool Save(const QPixmap& Picture, const QString& File) {
  const bool Saved = Picture.save(File, "PNG");
  std::fprintf(stderr, "%s %s\n", Saved ? "wrote" : "could not write", qPrintable(File));
  return Saved;
}

// The profile with the widest full name in the row's font, of every catalogue.
TProfile* WidestNamed(const QFontMetrics& Metrics) {
  TProfile* Widest = nullptr;
  int Width = 0;
  for (const char* Catalogue :
       {"iphone", "video", "hd", "mobile", "web", "audio", "disc", "ringtone"}) {
    const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles(Catalogue);
    if (!Profiles) continue;
    for (const auto& P : *Profiles) {
      const int W = Metrics.horizontalAdvance(QString::fromStdString(P->FullName));
      if (W > Width) {
        Width = W;
        Widest = P.get();
      }
    }
  }
  return Widest;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  App.setApplicationName("mevrano");
  if (argc < 4) {
    std::fprintf(stderr, "usage: make-window-shots OUT-FOLDER CLIP CLIP...\n");
    return 2;
  }
  const QString Out = QString::fromLocal8Bit(argv[1]);
  TStartupOptions Options = ShotStart(argv, 2, argc);
  int Code = 1;
  Options.OnRunning = [&](TMainApp& Main) {
    Main.resize(1199, 700);
    Main.Action(TMainAction::actSelectAll)->trigger();
    if (const TProfileList* P = PfDataAdapter->FindCatalogProfiles("iphone"))
      PfDataAdapter->SetCurrentProfile(P->front().get());
    TVidoeItemFrm* Long = VideoListFrm->RowAt(1);
    if (TProfile* Widest = WidestNamed(Long->lblProfileName->fontMetrics()))
      Long->ApplyProfile(Widest);
    App.processEvents();
    bool Saved = Save(VideoListFrm->grab(), Out + "/window-long-profile.png");

    Main.PopupCvtWndFromPanel();
    TFloatConvertForm* Float = Main.FloatConvertForm();
    Float->CategoryKey(Qt::Key_Down);
    Float->CategoryKey(Qt::Key_Right);
    App.processEvents();
    Saved = Save(Float->grab(), Out + "/window-float.png") && Saved;
    Float->hide();

    // One row converting, caught with its progress showing and the pointer over it.
    VideoListFrm->RowAt(0)->spnlVideoItemMouseDown(Qt::NoModifier);
    Main.Action(TMainAction::actConvert)->trigger();
    TVidoeItemFrm* Row = VideoListFrm->RowAt(0);
    while (VideoListFrm->Converting() && Row->sprgrsbrCvt->value() < 5)
      App.processEvents(QEventLoop::WaitForMoreEvents);
    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(Row, &Enter);
    App.processEvents();
    Saved = Save(VideoListFrm->grab(), Out + "/window-converting.png") && Saved;
    Save(Main.grab(), Out + "/window-main.png");
    VideoListFrm->StopAll();
    while (VideoListFrm->Converting()) App.processEvents(QEventLoop::WaitForMoreEvents);
    Code = Saved ? 0 : 1;
    Main.close();
  };
  RunMevrano(App, Options);
  return Code;
}
