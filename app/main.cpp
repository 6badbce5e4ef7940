// The desktop program. It runs in the folder that holds Profile/, Skin/ and Resource/.

#include <QApplication>

#include "app/AppStartup.h"
#include "app/UnitPreviewRun.h"

int main(int argc, char** argv) {
  QApplication App(argc, argv);
  App.setApplicationName("mevrano");
  App.setApplicationVersion("2.0.1");
  QString PreviewFile;
  if (PreviewPlayRequested(App.arguments(), PreviewFile))
    return RunMevrano(App, PreviewPlayOptions(PreviewFile));
  return RunMevrano(App);
}
