// The desktop program. Its data (Profile/, Skin/, Resource/) is found from its own location.

#include <QApplication>
#include <QStringList>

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
  // mevrano FILE... FOLDER...: Qt has taken its own options out of the arguments already.
  TStartupOptions Options;
  const QStringList Args = App.arguments();
  for (int I = 1; I < Args.size(); ++I) Options.Paths.push_back(Args[I].toStdString());
  return RunMevrano(App, Options);
}
