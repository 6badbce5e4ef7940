// The desktop program. Its data (Profile/, Skin/, Resource/) is found from its own location.

#include <QApplication>
#include <QStringList>
#include <string>

#include "app/AppStartup.h"
#include "app/UnitPreviewRun.h"
#include "engine/ProcessGuards.h"

int main(int argc, char** argv) {
  ReopenClosedStandardStreams();
  IgnoreWriteSignals();
  QApplication App(argc, argv);
  App.setApplicationName("mevrano");
  App.setApplicationVersion("2.0.1");
  // Wayland compositors match the window to mevrano.desktop (its icon and name) by this.
  App.setDesktopFileName("mevrano");
  QString PreviewFile;
  if (PreviewPlayRequested(App.arguments(), PreviewFile))
    return RunMevrano(App, PreviewPlayOptions(PreviewFile));
  // mevrano FILE... FOLDER...: Qt has taken its own options out of argv already.
  TStartupOptions Options;
  Options.KeepList = true;
  Options.SingleWindow = true;
  // As bytes: a name in another encoding than the locale's still names its file.
  for (int I = 1; I < argc; ++I) {
    // A window of its own even while another one runs.
    if (std::string(argv[I]) == "--new-window")
      Options.SingleWindow = false;
    else
      Options.Paths.emplace_back(argv[I]);
  }
  return RunMevrano(App, Options);
}
