/*
 * Turns a switch or an environment variable into start-up options whose callback plays one file
 * and then quits. The callback lists and selects the file, checks that the hub has a current item,
 * presses play and polls the player until it ends. The exit code is 0 after playback and 1 on
 * failure.
 */
#include "app/UnitPreviewRun.h"

#include <QApplication>
#include <QTimer>
#include <QToolButton>
#include <cstdio>

#include "app/FMMain.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "engine/FFPlayer.h"
#include "views/FRMPlayControl.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

void Fail(const char* Why, const QString& File) {
  std::fprintf(stderr, "mevrano: %s: %s\n", Why, qPrintable(File));
  // This only asks the event loop to end, so callers must return straight after it.
  QApplication::exit(1);
}

void StartPreviewPlay(TMainApp& Main, const QString& File) {
  if (!VideoListFrm || !PlayControlFrm) return Fail("no preview panel", File);
  VideoListFrm->AddFiles(QStringList{File});
  VideoListFrm->SelectAll();
  if (!PfDataAdapter || !PfDataAdapter->CurrentItem) return Fail("not a media file", File);
  PlayControlFrm->sbtbtnCanPlay->click();
  // The file-open report enables the stop button; without it the file did not open.
  if (!PlayControlFrm->btnStop->isEnabled()) return Fail("cannot play", File);
  auto* Watch = new QTimer(&Main);
  QObject::connect(Watch, &QTimer::timeout, [] {
    TFFPlayer* P = PlayControlFrm ? PlayControlFrm->Player() : nullptr;
    if (!P || P->PlayState() == TPlayState::psStop || P->PlayState() == TPlayState::psEnd)
      QApplication::exit(0);
  });
  Watch->start(100);
}

}  // namespace

bool PreviewPlayRequested(const QStringList& Arguments, QString& File) {
  const int At = Arguments.indexOf("--preview-play");
  // A switch given last, with no file after it, falls through to the environment variable.
  if (At > 0 && At + 1 < Arguments.size()) {
    File = Arguments[At + 1];
    return true;
  }
  File = qEnvironmentVariable("MEVRANO_PREVIEW_PLAY");
  return !File.isEmpty();
}

TStartupOptions PreviewPlayOptions(const QString& File) {
  TStartupOptions Options;
  Options.PauseMs = 0;
  Options.FadeMs = 0;
  // File is captured by value because the callback runs after this function has returned.
  Options.OnRunning = [File](TMainApp& Main) { StartPreviewPlay(Main, File); };
  return Options;
}
