// The desktop program. Its data (Profile/, Skin/, Resource/) is found from its own location.

#include <QApplication>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/AppStartup.h"
#include "app/UnitCommandLine.h"
#include "app/UnitPreviewRun.h"
#include "engine/ProcessGuards.h"

namespace {

void NameTheProgram() {
  QCoreApplication::setApplicationName("mevrano");
  QCoreApplication::setApplicationVersion(MEVRANO_VERSION);
}

void SayUsageError(const QString& Error) {
  std::fprintf(stderr, "mevrano: %s\nTry 'mevrano --help'.\n", qPrintable(Error));
}

// --help, --version and a wrong command line answer before any display is opened (status 0, or
// 2 for a wrong line); -1 when the window is to start.
int AnswerWithoutWindow(int argc, char** argv) {
  auto Early = std::make_unique<QCoreApplication>(argc, argv);
  NameTheProgram();
  const TDesktopCommandLine Line = ParseDesktopCommandLine(Early->arguments());
  if (Line.Help) {
    std::fputs(Line.HelpText.toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (Line.Version) {
    std::fputs(Line.VersionText.toLocal8Bit().constData(), stdout);
    return 0;
  }
  if (!Line.Error.isEmpty()) {
    SayUsageError(Line.Error);
    return 2;
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  ReopenClosedStandardStreams();
  IgnoreWriteSignals();
  BoundAllocatorArenas();
  if (const int Answered = AnswerWithoutWindow(argc, argv); Answered >= 0) return Answered;
  QApplication App(argc, argv);
  NameTheProgram();
  // Wayland compositors match the window to its desktop entry (icon and name) by this.
  App.setDesktopFileName("com.mevrano.videoconverter");
  // Qt has taken its own options out of the arguments by now.
  const TDesktopCommandLine Line = ParseDesktopCommandLine(App.arguments());
  if (!Line.Error.isEmpty()) {
    SayUsageError(Line.Error);
    return 2;
  }
  QString PreviewFile;
  if (PreviewPlayRequested(App.arguments(), PreviewFile))
    return RunMevrano(App, PreviewPlayOptions(PreviewFile));
  // mevrano FILE... FOLDER...: Qt has taken its own options out of argv already.
  TStartupOptions Options;
  Options.KeepList = true;
  Options.SingleWindow = !Line.NewWindow;
  // As bytes: a name in another encoding than the locale's still names its file.
  Options.Paths = DesktopPathArguments(std::vector<std::string>(argv + 1, argv + argc));
  return RunMevrano(App, Options);
}
