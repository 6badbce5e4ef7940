#include "app/AppStartup.h"

#include <QApplication>
#include <QEventLoop>
#include <QFont>
#include <QTimer>
#include <memory>

#include "app/FMLoad.h"
#include "app/FMMain.h"
#include "app/UnitExitSignals.h"
#include "app/UnitLanguage.h"
#include "app/UnitSession.h"
#include "app/UnitSingleWindow.h"
#include "app/UnitStartupPaths.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/DataFolder.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "views/Globals.h"

namespace {

// Waits Ms while the application keeps painting and answering.
void Pause(int Ms) {
  if (Ms <= 0) return;
  QEventLoop Wait;
  QTimer::singleShot(Ms, &Wait, &QEventLoop::quit);
  Wait.exec();
}

// Once the window is shown and the loop runs: the list kept from last time first, then the
// files of the command line after its rows, then those a later start hands over.
void StartRunning(TMainApp& Main, const TStartupOptions& Options, TWindowServer* Server,
                  std::unique_ptr<TSession>& Session) {
  if (Options.KeepList) {
    Session = std::make_unique<TSession>(Main);
    if (Options.OnListSaver && Session->Saver()) Options.OnListSaver(*Session->Saver());
  }
  if (!Options.Paths.empty()) Main.AddStartupPaths(Options.Paths);
  if (Server) {
    TMainApp* Shown = &Main;
    Server->SetReceiver(
        [Shown](const std::vector<std::string>& Files) { Shown->AddHandedFiles(Files); });
  }
  if (Options.OnRunning) Options.OnRunning(Main);
}

}  // namespace

int RunMevrano(QApplication& App, const TStartupOptions& Options) {
  // A window runs already: it takes the files, and this start is over.
  std::unique_ptr<TWindowServer> Server;
  if (Options.SingleWindow) {
    if (HandFilesToRunningWindow(Options.Paths)) return 0;
    Server = std::make_unique<TWindowServer>();
    if (!Server->Listen()) Server.reset();
  }
  // Engine reports reach the widgets through the event loop.
  TQtDispatcher Dispatcher;
  InstallDispatcher(&Dispatcher);
  App.setQuitOnLastWindowClosed(true);
  // The windows' default font: the program's CJK face, or the installed one that stands in for it.
  QFont Font = App.font();
  Font.setFamilies({"微软雅黑", "Microsoft YaHei", "WenQuanYi Micro Hei"});
  Font.setPixelSize(12);
  App.setFont(Font);
  // The texts, the catalogue's names and Qt's own dialogs in one language; said in the log when
  // a translation cannot be found.
  const QStringList LanguageNotes = SetUpLanguage(App, QString::fromStdString(ProgramDataFolder()));

  // 2: the splash is on screen during everything that follows
  auto Splash = std::make_unique<TLoadFm>();
  Splash->SetFadeMs(Options.FadeMs);
  Splash->show();
  Splash->repaint();
  App.processEvents();

  // 3: the main window, with the hub (the whole catalogue is read here) and the tools
  auto Main = std::make_unique<TMainApp>();
  for (const QString& Note : LanguageNotes) PfDataAdapter->AppendLog(Note.toStdString());
  // A fresh home has no documents folder yet: without the default output folder every
  // conversion to it would fail. A folder the user chose is never created here.
  std::string FolderError;
  if (!CreateDefaultOutputFolder(PfDataAdapter->OutputPath, FolderError))
    PfDataAdapter->AppendLog(QCoreApplication::translate("Log", "***默认输出目录无法创建: %1 (%2)")
                                 .arg(QString::fromStdString(PfDataAdapter->OutputPath),
                                      QString::fromStdString(FolderError))
                                 .toStdString());
  // 4: the skin
  Main->SwitchSkinOn(QString::fromStdString(PfDataAdapter->AppPath) + "Skin");
  // 5, 6: pause, then the fade-out
  Pause(Options.PauseMs);
  Splash->CloseAndWait();
  Splash.reset();

  // A logout, a shutdown or a closed terminal is the exit command: whole files, then the end.
  TExitSignals ExitSignals;
  bool Exiting = false;
  QObject::connect(&ExitSignals, &TExitSignals::ExitRequested, Main.get(), [&Main, &Exiting] {
    if (Exiting) return;  // the first one is already stopping the run
    Exiting = true;
    Main->ExitProgram(false);
  });

  // 7: the message loop; the main window's first showing builds its frames
  Main->show();
  std::unique_ptr<TSession> Session;
  TMainApp* Shown = Main.get();
  QTimer::singleShot(0, Shown, [Shown, &Options, &Server, &Session] {
    StartRunning(*Shown, Options, Server.get(), Session);
  });
  const int Code = App.exec();
  // The window's last save runs while it lets go of its frames, so the session outlives it.
  Main.reset();
  Session.reset();
  Server.reset();
  InstallDispatcher(nullptr);
  return Code;
}
