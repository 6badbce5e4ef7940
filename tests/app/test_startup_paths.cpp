// What the program does with paths when it starts: the default output folder of a fresh home is
// created with its parents (and a folder that cannot be made is named in the log), and files and
// folders handed on the command line become rows as the add commands would make them.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <filesystem>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/AppStartup.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitStartupPaths.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

struct TSeen {
  QString Log;
  int Rows = -1;
  bool ClearAllOn = false;
};

TSeen Start(std::vector<std::string> Paths = {}) {
  TSeen Seen;
  TStartupOptions Options;
  Options.PauseMs = 0;
  Options.FadeMs = 0;
  Options.Paths = std::move(Paths);
  Options.OnRunning = [&](TMainApp& Main) {
    Seen.Log = CtrlPanelFrm ? CtrlPanelFrm->LogText() : QString();
    Seen.Rows = VideoListFrm ? VideoListFrm->RowCount() : -1;
    Seen.ClearAllOn = Main.Action(TMainAction::actClearAll)->isEnabled();
    Main.close();
  };
  EXPECT_EQ(RunMevrano(*qApp, Options), 0);
  qApp->setStyleSheet(QString());
  return Seen;
}

TEST(StartupPaths, FreshHomeGetsItsDefaultOutputFolderWithParents) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)}, false);
  const std::string Default = Program.DocumentsFolder() + "/Video Converter";
  ASSERT_FALSE(fs::exists(Program.DocumentsFolder()));
  TMessageCatcher Catcher;
  const TSeen Seen = Start();
  EXPECT_TRUE(fs::is_directory(Default));
  EXPECT_TRUE(Catcher.Messages.empty());  // no "路径不存在或发生错误!"
  EXPECT_FALSE(Seen.Log.contains("***")) << Seen.Log.toStdString();
}

TEST(StartupPaths, DefaultFolderThatCannotBeMadeIsNamedInTheLog) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)}, false);
  // a file where the documents folder should be
  Program.Folder().Write("home/Documents", "not a folder");
  TMessageCatcher Catcher;
  const TSeen Seen = Start();
  const QString Expected = QString::fromStdString(
      "***默认输出目录无法创建: " + Program.DocumentsFolder() + "/Video Converter (");
  EXPECT_TRUE(Seen.Log.contains(Expected)) << Seen.Log.toStdString();
}

TEST(StartupPaths, CommandLineFilesAndFoldersBecomeRowsAndMissingOnesALogLine) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("a.avi"), 64, 48));
  fs::create_directories(Media.File("folder/sub"));
  ASSERT_TRUE(MakeClip(Media.File("folder/sub/c.mp4"), 64, 48));
  // a relative name is taken from the working folder (the program folder in this test)
  ASSERT_TRUE(MakeClip(Program.Folder().File("b.mkv"), 64, 48));
  TMessageCatcher Catcher;
  const TSeen Seen =
      Start({Media.File("a.avi"), "b.mkv", Media.File("nothere.avi"), Media.File("folder")});
  EXPECT_EQ(Seen.Rows, 3);
  EXPECT_TRUE(Seen.ClearAllOn);  // the files came as through the file command
  EXPECT_TRUE(
      Seen.Log.contains(QString::fromStdString("***文件不存在: " + Media.File("nothere.avi"))))
      << Seen.Log.toStdString();
  EXPECT_TRUE(Catcher.Messages.empty());
}

// A name in another encoding than UTF-8 (GBK bytes, from an old archive) names its file as the
// bytes it is: the row's file is that file.
TEST(StartupPaths, ANameInAnotherEncodingBecomesARowOfThatFile) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  TTempFolder Media;
  const std::string Gbk = Media.File("\xca\xd3\xc6\xb5.avi");  // 视频 in GBK
  ASSERT_TRUE(MakeClip(Gbk, 64, 48));
  TMessageCatcher Catcher;
  std::string RowFile;
  TStartupOptions Options;
  Options.PauseMs = 0;
  Options.FadeMs = 0;
  Options.Paths = {Gbk};
  Options.OnRunning = [&](TMainApp& Main) {
    if (VideoListFrm && VideoListFrm->RowCount() == 1)
      RowFile = VideoListFrm->RowAt(0)->Info().FilePath;
    Main.close();
  };
  EXPECT_EQ(RunMevrano(*qApp, Options), 0);
  qApp->setStyleSheet(QString());
  EXPECT_EQ(RowFile, Gbk);
}

TEST(StartupPaths, SortingKeepsTheOrderAndResolvesRelativeNames) {
  TTempFolder Base;
  Base.Write("x.avi", "x");
  Base.Write("d/y.mkv", "y");
  const TCommandLinePaths P =
      SortCommandLinePaths({"x.avi", Base.File("d"), "", "gone.mp4", "./d/../x.avi"}, Base.Path());
  EXPECT_EQ(P.Files, (std::vector<std::string>{Base.File("x.avi"), Base.File("x.avi")}));
  EXPECT_EQ(P.Folders, std::vector<std::string>{Base.File("d")});
  EXPECT_EQ(P.Missing, std::vector<std::string>{"gone.mp4"});
}

}  // namespace
