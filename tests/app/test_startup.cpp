// The program's start-up as a whole (splash, main window, skin, message loop), also with a
// catalogue that does not load: the program still comes up, keeps what was read and tells the
// user the parser's message in a box and in the operation log.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <csignal>
#include <filesystem>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/AppStartup.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "engine/PlayerAudio.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

struct TSeen {
  bool Ran = false;
  bool Loaded = true;
  std::string ErrorText;
  std::vector<std::string> CatalogLines;
  QString Log;
  bool FramesMade = false;
  bool Skinned = false;
  bool HubKeptByEnd = false;  // the hub still existed right after the program was asked to end
};

// Runs the whole start-up with short pauses and records what the running program shows; then
// ends it by closing the main window or, with ByExit, by its exit command.
TSeen Start(bool ByExit = false) {
  TSeen Seen;
  TStartupOptions Options;
  Options.PauseMs = 0;  // no pause and no fade must not keep the splash open
  Options.FadeMs = 0;
  Options.OnRunning = [&](TMainApp& Main) {
    Seen.Ran = Main.isVisible();
    Seen.Loaded = PfDataAdapter->Loaded;
    Seen.ErrorText = PfDataAdapter->LoadErrorText;
    Seen.CatalogLines = PfDataAdapter->GetCatalogLines();
    Seen.FramesMade = ToolBarFrm && VideoListFrm && CtrlPanelFrm;
    if (CtrlPanelFrm) Seen.Log = CtrlPanelFrm->LogText();
    Seen.Skinned = qApp->styleSheet().contains("skinSection");
    if (ByExit)
      Main.Action(TMainAction::actExit)->trigger();
    else
      Main.close();
    Seen.HubKeptByEnd = PfDataAdapter != nullptr;
  };
  EXPECT_EQ(RunMevrano(*qApp, Options), 0);
  qApp->setStyleSheet(QString());
  return Seen;
}

TEST(Startup, ShippedLayoutStartsWithCatalogueSkinAndFrames) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 2), CatalogueOf("pc", "2", "PC", 1)});
  TMessageCatcher Catcher;
  const TSeen Seen = Start();
  EXPECT_TRUE(Seen.Ran);
  EXPECT_TRUE(Seen.Loaded) << Seen.ErrorText;
  EXPECT_EQ(Seen.CatalogLines, (std::vector<std::string>{"apple,0,Apple", "pc,2,PC"}));
  EXPECT_TRUE(Seen.FramesMade);
  EXPECT_TRUE(Seen.Skinned);
  EXPECT_EQ(Seen.Log, QString("系统操作日志"));
  EXPECT_TRUE(Catcher.Messages.empty());
  // the close check freed the hub
  EXPECT_EQ(PfDataAdapter, nullptr);
}

TEST(Startup, ExitEndsTheProgramWithoutTheCloseCheck) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  TMessageCatcher Catcher;
  const TSeen Closed = Start();
  EXPECT_FALSE(Closed.HubKeptByEnd);  // closing the window runs the check, which frees the hub
  const TSeen Exited = Start(true);
  ASSERT_TRUE(Exited.Ran);
  // the close check (which would refuse during a run) is not asked; the program still ends
  EXPECT_TRUE(Exited.HubKeptByEnd);
  EXPECT_EQ(PfDataAdapter, nullptr);
  EXPECT_TRUE(Catcher.Messages.empty());
}

TEST(Startup, MalformedIndexStillStartsAndShowsTheParsersMessage) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  Program.WriteIndex("<?xml version=\"1.0\"?>\n<general>\n  <catalog>\n    <cat name=\"a\"\n");
  TMessageCatcher Catcher;
  const TSeen Seen = Start();
  ASSERT_TRUE(Seen.Ran);
  EXPECT_FALSE(Seen.Loaded);
  ASSERT_FALSE(Seen.ErrorText.empty());
  EXPECT_TRUE(Seen.FramesMade);
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_FALSE(Catcher.Messages[0].Modal);  // the program goes on while the box is up
  EXPECT_TRUE(Catcher.Messages[0].Text.contains(QString::fromStdString(Seen.ErrorText)))
      << Catcher.Messages[0].Text.toStdString();
  EXPECT_TRUE(Seen.Log.contains(QString::fromStdString(Seen.ErrorText))) << Seen.Log.toStdString();
  EXPECT_TRUE(Seen.Log.startsWith("系统操作日志\n***"));
}

TEST(Startup, ABrokenProfileFileCostsOnlyItselfAndALogLine) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1), CatalogueOf("pc", "2", "PC", 1)});
  // the second catalogue's profile file (p1.xml) is cut off
  Program.Folder().Write("Profile/p1.xml", "<?xml version=\"1.0\"?>\n<profile><name>x</na");
  TMessageCatcher Catcher;
  const TSeen Seen = Start();
  ASSERT_TRUE(Seen.Ran);
  EXPECT_TRUE(Seen.Loaded) << Seen.ErrorText;
  EXPECT_EQ(Seen.CatalogLines, (std::vector<std::string>{"apple,0,Apple", "pc,2,PC"}));
  // no box: the program is whole, only that profile is missing, and the log says which
  EXPECT_TRUE(Catcher.Messages.empty());
  const QString Expected = QString("系统操作日志\n") + SkippedFileLogPrefix +
                           QString::fromStdString(Program.Folder().File("Profile/p1.xml")) +
                           ": line 2: ";
  EXPECT_TRUE(Seen.Log.startsWith(Expected)) << Seen.Log.toStdString();
  EXPECT_EQ(Seen.Log.count("***"), 1) << Seen.Log.toStdString();
}

TEST(Startup, MissingSkinRunsUnskinnedAndSaysSo) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  std::filesystem::remove_all(Program.Folder().File("Skin"));
  TMessageCatcher Catcher;
  const TSeen Seen = Start();
  ASSERT_TRUE(Seen.Ran);
  EXPECT_FALSE(Seen.Skinned);
  EXPECT_TRUE(Seen.Log.contains("Aluminium.qss")) << Seen.Log.toStdString();
}

// A logout, a shutdown, a closed terminal or Ctrl-C is the exit command, also once the player's
// sound has started (SDL would take SIGINT and SIGTERM for an event nobody reads): the program
// ends through the event loop, with the hub still there when the command ran.
struct TExitSignalCase {
  const char* Label;
  int Signal;
  bool SoundFirst;
};

class StartupExitSignal : public testing::TestWithParam<TExitSignalCase> {};

TEST_P(StartupExitSignal, EndsTheProgramAsTheExitCommand) {
  const TExitSignalCase& C = GetParam();
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  TMessageCatcher Catcher;
  TStartupOptions Options;
  Options.PauseMs = 0;
  Options.FadeMs = 0;
  bool Ran = false;
  TPlayerAudio Sound;
  Options.OnRunning = [&](TMainApp&) {
    Ran = true;
    std::string Error;
    if (C.SoundFirst) ASSERT_TRUE(Sound.Open(44100, 2, Error)) << Error;
    std::raise(C.Signal);
  };
  EXPECT_EQ(RunMevrano(*qApp, Options), 0);
  qApp->setStyleSheet(QString());
  Sound.Close();
  EXPECT_TRUE(Ran);
  EXPECT_EQ(PfDataAdapter, nullptr);
  EXPECT_TRUE(Catcher.Messages.empty());
  // After the program, the signal is back at its default action.
  struct sigaction Now {};
  sigaction(C.Signal, nullptr, &Now);
  EXPECT_EQ(Now.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(Signals, StartupExitSignal,
                         testing::Values(TExitSignalCase{"Terminate", SIGTERM, false},
                                         TExitSignalCase{"HangUp", SIGHUP, false},
                                         TExitSignalCase{"Interrupt", SIGINT, false},
                                         TExitSignalCase{"TerminateAfterSound", SIGTERM, true},
                                         TExitSignalCase{"InterruptAfterSound", SIGINT, true}),
                         [](const testing::TestParamInfo<TExitSignalCase>& I) {
                           return std::string(I.param.Label);
                         });

}  // namespace
