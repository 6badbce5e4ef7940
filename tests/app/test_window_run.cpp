// Converting from the main window: the commands' enabling at the start, stop and end of a run,
// the stop question, the pause image carried from one run to the next, the title's percentage,
// closing and exiting during a run, the after-run choice and the notice at the end (the last two
// with doubles: no test opens a folder, ends the program or powers anything off).

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMMain.h"
#include "app/FRMToolBar.h"
#include "app/UnitAfterRun.h"
#include "app/UnitRunNotice.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "engine/FFEncoder.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamCommen.h"
#include "views/FRMQuickParams.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

using A = TMainAction;

struct TCalls {
  int Opened = 0;
  int Quits = 0;
  int PowerOffs = 0;
  std::vector<QString> Notices;
};

class TPlatformDouble : public TAfterRunPlatform {
 public:
  explicit TPlatformDouble(TCalls& C) : FCalls(C) {}
  void OpenFolder(const std::string&) override { ++FCalls.Opened; }
  void Quit() override { ++FCalls.Quits; }
  bool PowerOff(std::string&) override {
    ++FCalls.PowerOffs;
    return true;
  }

 private:
  TCalls& FCalls;
};

class TNotifierDouble : public TDesktopNotifier {
 public:
  explicit TNotifierDouble(TCalls& C) : FCalls(C) {}
  void Notify(const QString&, const QString& Body) override { FCalls.Notices.push_back(Body); }

 private:
  TCalls& FCalls;
};

class WindowRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Media = new TTempFolder;
    ASSERT_TRUE(
        RunFfmpeg("-f lavfi -i testsrc=size=160x120:rate=25:duration=12 -f lavfi -i "
                  "sine=frequency=440:duration=12 -pix_fmt yuv420p -shortest",
                  Media->File("long.mkv")));
    // The same file twice is one row: the second row needs a file of its own.
    fs::copy_file(Media->File("long.mkv"), Media->File("long2.mkv"));
  }
  static void TearDownTestSuite() {
    delete Media;
    Media = nullptr;
  }
  void SetUp() override {
    InstallDispatcher(&Dispatcher);
    Program = std::make_unique<TProgramFolder>(
        std::vector<TTestCatalogue>{CatalogueOf("apple", "0", "Apple", 2)});
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
    Main->AfterRun().SetPlatform(std::make_unique<TPlatformDouble>(Calls));
    Main->SetNotifier(std::make_unique<TNotifierDouble>(Calls));
    Out = PfDataAdapter->OutputPath;
    fs::create_directories(Out);
    VideoListFrm->Run().Encoder().ProgressInterval = 20;
  }
  void TearDown() override {
    Main.reset();
    Program.reset();
    InstallDispatcher(nullptr);
  }
  bool On(A Which) const { return Main->Action(Which)->isEnabled(); }
  // Two rows of the long clip (two copies), both selected with the catalogue's first profile.
  void AddTwoWithProfile() {
    Main->AddChosenFiles({QString::fromStdString(Media->File("long.mkv")),
                          QString::fromStdString(Media->File("long2.mkv"))});
    Main->Action(A::actSelectAll)->trigger();
    PfDataAdapter->SetCurrentProfile(PfDataAdapter->FindCatalogProfiles("apple")->front().get());
  }
  void WaitForProgress() {
    while (VideoListFrm->Converting() && !(VideoListFrm->RowAt(0)->Info().Converting &&
                                           VideoListFrm->RowAt(1)->Info().Converting))
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  void WaitForEnd() {
    while (VideoListFrm->Converting()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ProcessEvents();
  }
  void ExpectPauseWords(const QString& Words) const {
    QAction* Pause = Main->Action(A::actCvtPause);
    EXPECT_EQ(Pause->text(), Words);
    EXPECT_EQ(Pause->toolTip(), Words);
    QAccessibleInterface* Said = QAccessible::queryAccessibleInterface(ToolBarFrm->tbtnPause);
    ASSERT_TRUE(Said);
    EXPECT_EQ(Said->text(QAccessible::Name), Words);
    EXPECT_EQ(Said->text(QAccessible::Description), Words);
  }
  QStringList Statuses() const {
    QStringList S;
    for (int I = 0; I < VideoListFrm->RowCount(); ++I)
      S << VideoListFrm->RowAt(I)->lblStatu->text();
    return S;
  }
  void ExpectOnlyReadableOutputs() {
    for (const auto& E : fs::directory_iterator(Out)) {
      const std::string Command = "ffprobe -v error -show_entries format=duration -of csv=p=0 '" +
                                  E.path().string() + "' >/dev/null 2>&1";
      EXPECT_EQ(std::system(Command.c_str()), 0) << "ffprobe refuses " << E.path();
    }
  }

  static TTempFolder* Media;
  TQtDispatcher Dispatcher;
  TMessageCatcher Catcher;
  TCalls Calls;
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMainApp> Main;
  std::string Out;
};

TTempFolder* WindowRun::Media = nullptr;

TEST_F(WindowRun, CommandsTitleAndSelectionFollowARunToItsEnd) {
  AddTwoWithProfile();
  ASSERT_TRUE(On(A::actConvert));
  ASSERT_TRUE(On(A::actClearAll));
  Main->Action(A::actConvert)->trigger();
  ASSERT_TRUE(VideoListFrm->Converting());
  EXPECT_FALSE(On(A::actConvert));
  EXPECT_FALSE(On(A::actRmvItem));
  EXPECT_FALSE(On(A::actClearAll));
  EXPECT_TRUE(On(A::actCvtPause));
  EXPECT_TRUE(On(A::actCvtStop));
  // the parameter lists stay shut while the run goes
  ASSERT_NE(QuickParamsFrm, nullptr);
  EXPECT_FALSE(QuickParamsFrm->cbbFrmSize->isEnabled());
  WaitForProgress();
  while (VideoListFrm->Converting() && !Main->windowTitle().startsWith("["))
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(Main->windowTitle().contains("%] Mevrano苹果iPhone视频转换器 2.0.1"))
      << Main->windowTitle().toStdString();
  WaitForEnd();
  EXPECT_EQ(Statuses(), QStringList(2, "转换完成"));
  for (A Each : {A::actConvert, A::actCvtPause, A::actCvtStop}) EXPECT_FALSE(On(Each));
  EXPECT_TRUE(On(A::actClearAll));
  EXPECT_TRUE(VideoListFrm->Selection().Empty());
  EXPECT_EQ(Main->windowTitle(), QString("Mevrano苹果iPhone视频转换器 2.0.1"));
  EXPECT_EQ(std::distance(fs::directory_iterator(Out), fs::directory_iterator()), 2);
  // "无": nothing after the run
  EXPECT_EQ(Calls.Opened + Calls.Quits + Calls.PowerOffs, 0);
}

TEST_F(WindowRun, StopAsksFirstThenDisablesTheCommandsAndEndsStopped) {
  AddTwoWithProfile();
  Main->Action(A::actConvert)->trigger();
  WaitForProgress();
  ASSERT_TRUE(VideoListFrm->Converting());
  {
    TMessageCatcher No(false);
    Main->Action(A::actCvtStop)->trigger();
    ASSERT_EQ(No.Messages.size(), 1u);
    EXPECT_EQ(No.Messages[0].Text, QString("确定要停止所有转换中的任务吗"));
  }
  EXPECT_TRUE(VideoListFrm->Converting());
  EXPECT_TRUE(On(A::actCvtStop));
  TMessageCatcher Yes(true);
  Main->Action(A::actCvtStop)->trigger();  // Yes: returns at once, the rows show the stop
  EXPECT_EQ(Statuses(), QStringList(2, "正在终止..."));
  EXPECT_EQ(PfDataAdapter->CurrentItem, nullptr);
  for (A Each : {A::actConvert, A::actCvtPause, A::actCvtStop}) EXPECT_FALSE(On(Each));
  WaitForEnd();
  EXPECT_EQ(Statuses(), QStringList(2, "已终止"));
  EXPECT_TRUE(VideoListFrm->Selection().Empty());
  EXPECT_TRUE(On(A::actClearAll));
  ExpectOnlyReadableOutputs();
}

TEST_F(WindowRun, PauseImageIsKeptAcrossRunsSoTheNextRunsFirstUseResumes) {
  AddTwoWithProfile();
  Main->Action(A::actConvert)->trigger();
  WaitForProgress();
  ASSERT_TRUE(VideoListFrm->Converting());
  EXPECT_EQ(Main->PauseImageIndex(), 6);
  ExpectPauseWords("暂停转换");
  Main->Action(A::actCvtPause)->trigger();
  EXPECT_EQ(Main->PauseImageIndex(), 10);
  EXPECT_EQ(Main->Action(A::actCvtPause)->property("ImageIndex").toInt(), 10);
  // The picture shows resume: so do the name, the hint and what a screen reader says.
  ExpectPauseWords("继续转换");
  EXPECT_EQ(Statuses(), QStringList(2, "暂停中"));
  Main->Action(A::actCvtStop)->trigger();  // stopped while paused (the catcher says Yes)
  WaitForEnd();
  EXPECT_EQ(Main->PauseImageIndex(), 10);  // not reset by the end of the run
  ExpectOnlyReadableOutputs();

  // the next run
  Main->Action(A::actSelectAll)->trigger();
  PfDataAdapter->SetCurrentProfile(PfDataAdapter->FindCatalogProfiles("apple")->front().get());
  ASSERT_TRUE(On(A::actConvert));
  Main->Action(A::actConvert)->trigger();
  WaitForProgress();
  ASSERT_TRUE(VideoListFrm->Converting());
  Main->Action(A::actCvtPause)->trigger();  // first use: resume
  EXPECT_EQ(Main->PauseImageIndex(), 6);
  ExpectPauseWords("暂停转换");
  EXPECT_EQ(Statuses(), QStringList(2, "转换中..."));
  Main->Action(A::actCvtPause)->trigger();  // second use: pause
  EXPECT_EQ(Main->PauseImageIndex(), 10);
  EXPECT_EQ(Statuses(), QStringList(2, "暂停中"));
  Main->Action(A::actCvtPause)->trigger();
  WaitForEnd();
  EXPECT_EQ(Statuses(), QStringList(2, "转换完成"));
}

// Closing and exiting during a run ask first; yes stops every task and returns at once, and the
// program ends with the run's end, once every output is whole or gone.
TEST_F(WindowRun, CloseAndExitDuringARunAskThenStopAndEndWithTheRun) {
  AddTwoWithProfile();
  Main->Action(A::actConvert)->trigger();
  WaitForProgress();
  ASSERT_TRUE(VideoListFrm->Converting());
  {
    TMessageCatcher No(false);
    QCloseEvent Close;
    QCoreApplication::sendEvent(Main.get(), &Close);
    EXPECT_FALSE(Close.isAccepted());
    Main->Action(A::actExit)->trigger();
    ASSERT_EQ(No.Messages.size(), 2u);
    for (const auto& M : No.Messages) EXPECT_EQ(M.Text, QString("正在转换，停止所有任务并退出？"));
  }
  EXPECT_EQ(Statuses(), QStringList(2, "转换中..."));

  Main->AfterRun().SetChoice(TAfterRunChoice::Exit);
  {
    TMessageCatcher Yes(true);
    QCloseEvent Close;
    QCoreApplication::sendEvent(Main.get(), &Close);
    EXPECT_FALSE(Close.isAccepted());  // the window stays until the run has ended
    ASSERT_EQ(Yes.Messages.size(), 1u);
    EXPECT_EQ(Statuses(), QStringList(2, "正在终止..."));
    // A second request while stopping asks nothing more.
    Main->Action(A::actExit)->trigger();
    EXPECT_EQ(Yes.Messages.size(), 1u);
  }
  // The end of the run ends the event loop the program runs in.
  QEventLoop Program;
  EXPECT_EQ(Program.exec(), 0);
  EXPECT_FALSE(VideoListFrm->Converting());
  EXPECT_EQ(Statuses(), QStringList(2, "已终止"));
  ExpectOnlyReadableOutputs();
  EXPECT_EQ(Calls.Quits, 0);  // the after-run choice is not for a stopped run
  EXPECT_TRUE(Calls.Notices.empty());
}

// A converting row keeps the settings its task was given: the effects editor refuses it (from
// the toolbar's command and the row's wand) and its parameter lists are not editable.
TEST_F(WindowRun, AConvertingRowsEffectsAndParametersCannotChange) {
  AddTwoWithProfile();
  Main->Action(A::actConvert)->trigger();
  WaitForProgress();
  ASSERT_TRUE(VideoListFrm->Converting());
  TVidoeItemFrm* Row = VideoListFrm->RowAt(0);
  Row->spnlVideoItemMouseDown(Qt::NoModifier);
  ASSERT_EQ(PfDataAdapter->CurrentItem, &Row->Info());
  EXPECT_FALSE(On(A::actClip));
  EXPECT_FALSE(On(A::actEffect));
  // Any editor that opened anyway is closed at once and counted.
  int Opened = 0;
  const auto CloseEditors = [&] {
    if (QWidget* Modal = QApplication::activeModalWidget()) {
      ++Opened;
      Modal->close();
    }
  };
  TMessageCatcher Told;
  for (const auto& Open : std::vector<std::function<void()>>{[&] { Row->btnPopupEffectClick(); },
                                                             [&] { Main->actClipExecute(); },
                                                             [&] { Main->actEffectExecute(); }}) {
    QTimer::singleShot(0, CloseEditors);
    Open();
    ProcessEvents();
  }
  EXPECT_EQ(Opened, 0);
  // The commands the menus run directly say why.
  ASSERT_EQ(Told.Messages.size(), 2u);
  EXPECT_EQ(Told.Messages[0].Text, QString("该文件正在转换，转换结束后才能修改效果。"));
  EXPECT_FALSE(Row->Info().CropEft || Row->Info().DurationEft || Row->Info().WaterMarkEft);
  // The parameter lists show the row's settings without taking changes.
  PfDataAdapter->SetCurrentProfile(PfDataAdapter->FindCatalogProfiles("apple")->front().get());
  EXPECT_FALSE(AllParamsFrm->CommenPage()->cbbExtName->isEnabled());
  EXPECT_FALSE(QuickParamsFrm->cbbVQuality->isEnabled());
  Main->Action(A::actCvtStop)->trigger();
  WaitForEnd();
}

TEST_F(WindowRun, AfterRunMenuChoosesWhatTheEndOfARunDoes) {
  QStringList Captions;
  for (QAction* E : Main->mnuAfterRun->actions()) Captions << E->text();
  EXPECT_EQ(Captions, (QStringList{"无", "打开输出目录", "退出", "关机"}));
  EXPECT_TRUE(Main->mnuAfterRun->menuAction()->isVisible());
  EXPECT_TRUE(Main->mnuAfterRun->actions()[0]->isChecked());
  Main->mnuAfterRun->actions()[2]->trigger();
  EXPECT_EQ(Main->AfterRun().Choice(), TAfterRunChoice::Exit);
  EXPECT_FALSE(Main->mnuAfterRun->actions()[0]->isChecked());
  Main->mnuAfterRun->actions()[1]->trigger();
  EXPECT_EQ(Main->AfterRun().Choice(), TAfterRunChoice::OpenFolder);

  AddTwoWithProfile();
  Main->Action(A::actConvert)->trigger();
  WaitForEnd();
  EXPECT_EQ(Calls.Opened, 1);
  EXPECT_EQ(Calls.Quits, 0);
}

TEST_F(WindowRun, NoticeAtTheEndOnlyWhenTheWindowIsNotActive) {
  QWidget Other;
  Other.show();
  Other.activateWindow();
  ProcessEvents();
  const bool MainActive = Main->isActiveWindow();
  Main->RunEnded(TRunTally{2, 1, 0}, false);
  if (MainActive) GTEST_SKIP() << "this platform keeps the main window active";
  ASSERT_EQ(Calls.Notices.size(), 1u);
  EXPECT_EQ(Calls.Notices[0], QString("已转换 2 个文件, 1 个失败"));
  Main->activateWindow();
  ProcessEvents();
  if (Main->isActiveWindow()) {
    Main->RunEnded(TRunTally{2, 0, 0}, false);
    EXPECT_EQ(Calls.Notices.size(), 1u);
  }
}

}  // namespace
