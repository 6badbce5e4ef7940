// Takes the screenshots of the AppStream metadata: the main window with a few clips in the list
// and a profile picked, then the floating profile window over it, then the effects editor. Run by
// scripts/make-screenshots.sh under Xvfb:  make-screenshots OUT-FOLDER CLIP...

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTimer>
#include <cstdio>

#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "tools/ShotStart.h"
#include "views/Globals.h"

namespace {

bool Save(QWidget* Window, const QString& File) {
  const bool Saved = Window->grab().save(File, "PNG");
  std::fprintf(stderr, "%s %s\n", Saved ? "wrote" : "could not write", qPrintable(File));
  return Saved;
}

// The first profile of the catalogue named Catalogue, for the picked look of the list.
TProfile* FirstProfileOf(const std::string& Catalogue) {
  const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles(Catalogue);
  return Profiles && !Profiles->empty() ? Profiles->front().get() : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  App.setApplicationName("mevrano");
  if (argc < 3) {
    std::fprintf(stderr, "usage: make-screenshots OUT-FOLDER CLIP...\n");
    return 2;
  }
  const QString Out = QString::fromLocal8Bit(argv[1]);
  TStartupOptions Options = ShotStart(argv, 2, argc);
  int Code = 1;
  Options.OnRunning = [&](TMainApp& Main) {
    // The clips are added by the time this runs (queued before it).
    Main.Action(TMainAction::actSelectAll)->trigger();
    if (TProfile* Profile = FirstProfileOf("iphone")) PfDataAdapter->SetCurrentProfile(Profile);
    App.processEvents();
    const bool MainSaved = Save(&Main, Out + "/main-window.png");
    Main.PopupCvtWndFromPanel();
    TFloatConvertForm* Float = Main.FloatConvertForm();
    Float->CategoryKey(Qt::Key_Down);
    Float->CategoryKey(Qt::Key_Right);
    App.processEvents();
    // The pop-up over the part of the main window it covers, as the user sees the two.
    QPixmap Both = Main.grab();
    const QPoint At = Main.mapFromGlobal(Float->mapToGlobal(QPoint(0, 0)));
    Float->render(&Both, At);
    std::fprintf(stderr, "profile window at %d,%d\n", At.x(), At.y());
    const bool FloatSaved = Both.save(Out + "/profile-window.png", "PNG");
    Code = MainSaved && FloatSaved ? 0 : 1;
    Float->hide();
    // The effects editor of the first clip, once it is up (it runs its own loop).
    bool EditorSaved = false;
    QTimer::singleShot(500, &Main, [&] {
      if (QWidget* Editor = QApplication::activeModalWidget()) {
        EditorSaved = Save(Editor, Out + "/effects-editor.png");
        // Its other pages too, for a look at their texts in each language.
        if (auto* Pages = Editor->findChild<QTabWidget*>())
          for (int Page = 1; Page < Pages->count(); ++Page) {
            Pages->setCurrentIndex(Page);
            App.processEvents();
            Save(Editor, Out + QString("/effects-editor-%1.png").arg(Page));
          }
        Editor->close();
      }
    });
    Main.Action(TMainAction::actClip)->trigger();
    if (!EditorSaved) Code = 1;
    Main.close();
  };
  RunMevrano(App, Options);
  return Code;
}
