// The media list's conversion run over real clips: selected items with a profile become tasks
// running at once and give files ffprobe reads with the profile's codecs and sizes; items without
// a profile and a missing output folder; pause, resume and stop as the rows show them; the rows
// of a run cannot be removed; and a stopped run leaves no file ffprobe refuses.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QThread>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "engine/FFEncoder.h"
#include "engine/FFLogger.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/ViewsFixture.h"

namespace fs = std::filesystem;

namespace {

// ffprobe's "codec,width,height" of each stream of File, one per line; empty when it refuses.
std::string Streams(const std::string& File) {
  const std::string Command =
      "ffprobe -v error -show_entries stream=codec_name,width,height -of csv=p=0 '" + File + "'";
  std::string Out;
  if (FILE* P = popen(Command.c_str(), "r")) {
    std::array<char, 256> Buffer;
    while (fgets(Buffer.data(), Buffer.size(), P)) Out += Buffer.data();
    if (pclose(P) != 0) return std::string();
  }
  return Out;
}

std::vector<std::string> FilesIn(const std::string& Folder) {
  std::vector<std::string> Files;
  std::error_code Ec;
  for (const auto& E : fs::directory_iterator(Folder, Ec)) Files.push_back(E.path().string());
  std::sort(Files.begin(), Files.end());
  return Files;
}

class ListRun : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Media = new TTempFolder;
    ASSERT_TRUE(MakeClip(Media->File("a.mkv"), 64, 48));
    ASSERT_TRUE(MakeClip(Media->File("b.avi"), 64, 48));
    ASSERT_TRUE(MakeClip(Media->File("c.mp4"), 64, 48));
    // long enough to be caught converting
    ASSERT_TRUE(MakeClip(Media->File("long.mkv"), 160, 120, 12.0));
  }
  static void TearDownTestSuite() {
    delete Media;
    Media = nullptr;
  }
  void SetUp() override {
    InstallDispatcher(&Dispatcher);
    Hub = std::make_unique<THubFixture>();
    Out = Folder.File("out");
    fs::create_directories(Out);
    Hub->Hub().SetOutputPath(Out);
    List = std::make_unique<TVideoListFrm>(nullptr);
    List->resize(730, 400);
    List->Run().Encoder().ProgressInterval = 20;
    List->OnRunEnded = [this](const TRunTally& T, bool Stopped) {
      ++RunsEnded;
      Tally = T;
      StoppedByUser = Stopped;
    };
    List->ShowMessage = [this](const QString& Text) { Messages << Text; };
  }
  void TearDown() override {
    List.reset();
    Hub.reset();
    InstallDispatcher(nullptr);
  }

  // The first profile of the iPhone catalogue: H.264 and AAC at 480x320 in MP4.
  TProfile* IphoneProfile() {
    const TProfileList* L = Hub->Hub().FindCatalogProfiles("iphone");
    return L && !L->empty() ? L->front().get() : nullptr;
  }
  void AddAndChoose(const std::vector<std::string>& Names) {
    std::vector<std::string> Files;
    for (const std::string& N : Names) Files.push_back(Media->File(N));
    List->AddFiles(Files);
    List->SelectAll();
    Hub->Hub().SetCurrentProfile(IphoneProfile());
  }
  // Delivers reports until the run has ended.
  void RunToEnd() {
    while (RunsEnded == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  // Until every task of the run has reported some progress.
  void WaitForProgressOfAll() {
    for (;;) {
      int Reported = 0;
      for (int I = 0; I < List->RowCount(); ++I) Reported += List->RowAt(I)->Info().Converting;
      if (Reported == List->RowCount() || RunsEnded) return;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
  }
  QStringList Statuses() const {
    QStringList S;
    for (int I = 0; I < List->RowCount(); ++I) S << List->RowAt(I)->lblStatu->text();
    return S;
  }
  bool LogHas(const std::string& Line) const {
    return std::find(Hub->Log.begin(), Hub->Log.end(), Line) != Hub->Log.end();
  }

  static TTempFolder* Media;
  TQtDispatcher Dispatcher;
  TTempFolder Folder;
  std::string Out;
  std::unique_ptr<THubFixture> Hub;
  std::unique_ptr<TVideoListFrm> List;
  int RunsEnded = 0;
  TRunTally Tally;
  bool StoppedByUser = false;
  QStringList Messages;
};

TTempFolder* ListRun::Media = nullptr;

TEST_F(ListRun, ThreeItemsGiveThreeTasksAtOnceAndThreeFilesOfTheProfile) {
  ASSERT_NE(IphoneProfile(), nullptr);
  AddAndChoose({"a.mkv", "b.avi", "long.mkv"});
  List->ConvertSelected();
  ASSERT_TRUE(List->Converting());
  EXPECT_EQ(List->Run().Encoder().TaskCount(), 3);
  for (int I = 0; I < 3; ++I) EXPECT_TRUE(List->InRun(List->RowAt(I))) << I;
  // How many of them convert at the same moment is the converter's budget of the processors
  // and memory (tested in the engine), and when each first reports is the scheduler's choice.
  RunToEnd();

  EXPECT_FALSE(List->Converting());
  EXPECT_EQ(RunsEnded, 1);
  EXPECT_EQ(Tally.Finished, 3);
  EXPECT_FALSE(StoppedByUser);
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(List->Selection().Empty());
  for (int I = 0; I < 3; ++I) {
    TVidoeItemFrm* Row = List->RowAt(I);
    EXPECT_EQ(Row->lblStatu->text(), QString("转换完成"));
    EXPECT_TRUE(Row->sprgrsbrCvt->isHidden());
    EXPECT_TRUE(Row->imgProfile->isEnabled());
    EXPECT_TRUE(Row->lblCvtFigures->isHidden());  // the speed goes with the run
    EXPECT_EQ(Row->spnlVideoItem->property("skinSection").toString(), QString("COLHEADER"));
    EXPECT_FALSE(Row->Info().Converting);
  }
  const std::vector<std::string> Files = FilesIn(Out);
  ASSERT_EQ(Files.size(), 3u);
  for (const std::string& F : Files) {
    EXPECT_NE(F.find("_(new)_"), std::string::npos) << F;
    const std::string S = Streams(F);
    EXPECT_NE(S.find("h264,480,320"), std::string::npos) << F << ": " << S;
    EXPECT_NE(S.find("aac"), std::string::npos) << F << ": " << S;
  }
  for (const std::string& L : Hub->Log) EXPECT_EQ(L.rfind("***", 0), std::string::npos) << L;
}

TEST_F(ListRun, ConvertingRowsShowSpeedAndTimeLeftAndCannotBeRemoved) {
  AddAndChoose({"long.mkv"});
  TVidoeItemFrm* Row = List->RowAt(0);
  List->ConvertSelected();
  // the figures come with a report after some converting time
  while (Row->lblCvtFigures->isHidden() && RunsEnded == 0)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  if (RunsEnded == 0) {
    EXPECT_TRUE(Row->lblCvtFigures->text().startsWith("×"))
        << Row->lblCvtFigures->text().toStdString();
    EXPECT_TRUE(Row->lblCvtFigures->text().contains("剩余 "))
        << Row->lblCvtFigures->text().toStdString();
  }
  // neither the row's button nor the commands free a row the run still reports to
  List->RemoveItem(Row);
  List->RemoveSelected();
  List->ClearAll();
  EXPECT_EQ(List->RowCount(), 1);
  RunToEnd();
  EXPECT_EQ(List->RowCount(), 1);
  List->RemoveItem(Row);  // after the run it goes
  EXPECT_EQ(List->RowCount(), 0);
}

TEST_F(ListRun, ItemWithoutProfileGivesNoTaskAndNoMessage) {
  List->AddFiles(std::vector<std::string>{Media->File("a.mkv"), Media->File("b.avi")});
  // only the top row (b.avi) gets the profile; then both are selected
  List->ClickItem(List->RowAt(0)->ItemName(), Qt::NoModifier, &List->RowAt(0)->Info());
  Hub->Hub().SetCurrentProfile(IphoneProfile());
  List->SelectAll();
  ASSERT_EQ(List->Selection().Count(), 2);
  List->ConvertSelected();
  EXPECT_EQ(List->Run().Encoder().TaskCount(), 1);
  RunToEnd();
  EXPECT_EQ(Tally.Finished, 1);
  EXPECT_EQ(FilesIn(Out).size(), 1u);
  EXPECT_EQ(List->RowAt(1)->lblStatu->text(), QString("未转换"));
  EXPECT_TRUE(Messages.isEmpty());
  EXPECT_TRUE(List->Selection().Empty());
}

TEST_F(ListRun, MissingOutputFolderIsLoggedFramedAndTheRunEndsAtOnce) {
  AddAndChoose({"a.mkv", "b.avi"});
  Hub->Hub().SetOutputPath(Folder.File("not there"));
  Hub->Log.clear();
  List->ConvertSelected();
  // no task was accepted: the run is over already (nothing else would end it)
  EXPECT_FALSE(List->Converting());
  EXPECT_EQ(RunsEnded, 1);
  ASSERT_EQ(Hub->Log.size(), 6u);
  for (int I : {0, 2, 3, 5}) EXPECT_EQ(Hub->Log[I], "") << I;
  for (int I : {1, 4})
    EXPECT_EQ(Hub->Log[I].rfind("***不能进行转换, 错误: ", 0), 0u) << Hub->Log[I];
  EXPECT_FALSE(fs::exists(Folder.File("not there")));  // a chosen folder is never made
  // with a folder that exists the same items convert
  Hub->Hub().SetOutputPath(Out);
  RunsEnded = 0;
  List->SelectAll();
  List->ConvertSelected();
  RunToEnd();
  EXPECT_EQ(Tally.Finished, 2);
  EXPECT_EQ(FilesIn(Out).size(), 2u);
}

TEST_F(ListRun, PauseShowsOnEveryRunningRowAndResumeConvertsToTheEnd) {
  AddAndChoose({"long.mkv", "long.mkv", "long.mkv"});
  List->ConvertSelected();
  WaitForProgressOfAll();
  ASSERT_EQ(RunsEnded, 0) << "the clips converted before they could be paused";
  List->PauseResumeAll(TItemState::Paused);
  EXPECT_EQ(Statuses(), QStringList(3, "暂停中"));
  // reports on their way when the run was paused do not turn the rows back
  for (int I = 0; I < 10; ++I) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
  EXPECT_EQ(Statuses(), QStringList(3, "暂停中"));
  EXPECT_EQ(RunsEnded, 0);
  List->PauseResumeAll(TItemState::Resumed);
  EXPECT_EQ(Statuses(), QStringList(3, "转换中..."));
  RunToEnd();
  EXPECT_EQ(Statuses(), QStringList(3, "转换完成"));
  EXPECT_EQ(Tally.Finished, 3);
}

TEST_F(ListRun, StopEndsEveryRowStoppedAndLeavesOnlyReadableFiles) {
  AddAndChoose({"long.mkv", "long.mkv"});
  List->ConvertSelected();
  WaitForProgressOfAll();
  ASSERT_EQ(RunsEnded, 0);
  ASSERT_NE(Hub->Hub().CurrentItem, nullptr);
  // The stop returns at once: the rows show that they are stopping, and the run goes on until
  // its tasks have ended.
  List->StopAll();
  EXPECT_TRUE(List->Converting());
  EXPECT_EQ(Statuses(), QStringList(2, "正在终止..."));
  EXPECT_EQ(Hub->Hub().CurrentItem, nullptr);
  for (int I = 0; I < 2; ++I) {
    EXPECT_TRUE(List->RowAt(I)->sprgrsbrCvt->isHidden());
    EXPECT_TRUE(List->RowAt(I)->Info().Stopping);
    EXPECT_TRUE(List->InRun(List->RowAt(I)));
  }
  RunToEnd();
  EXPECT_FALSE(List->Converting());
  EXPECT_EQ(Statuses(), QStringList(2, "已终止"));
  for (int I = 0; I < 2; ++I) {
    EXPECT_EQ(List->RowAt(I)->sprgrsbrCvt->value(), 0);
    EXPECT_FALSE(List->RowAt(I)->Info().Converting);
    EXPECT_FALSE(List->RowAt(I)->Info().Stopping);
  }
  EXPECT_TRUE(StoppedByUser);
  EXPECT_EQ(Tally.Finished, 0);
  EXPECT_TRUE(List->Selection().Empty());
  for (const std::string& F : FilesIn(Out)) EXPECT_FALSE(Streams(F).empty()) << F;
}

TEST_F(ListRun, FailedTaskShowsTheConvertersTextAndLeavesNoFile) {
  // A clip whose header is whole and whose data is noise: it opens, and nothing in it decodes.
  const std::string Whole = Folder.File("whole.mkv");
  ASSERT_TRUE(
      RunFfmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=3 -pix_fmt yuv420p", Whole));
  std::ifstream In(Whole, std::ios::binary);
  std::string Bytes(700, '\0');
  In.read(Bytes.data(), Bytes.size());
  uint32_t Seed = 12345;
  for (int I = 0; I < 20000; ++I) {
    Seed = Seed * 1103515245u + 12345u;
    Bytes += static_cast<char>(Seed >> 24);
  }
  const std::string Noise = Folder.File("noise.mkv");
  std::ofstream(Noise, std::ios::binary) << Bytes;
  List->AddFiles(std::vector<std::string>{Noise, Media->File("a.mkv")});
  ASSERT_EQ(List->RowCount(), 2) << "the noise clip no longer opens";
  List->SelectAll();
  Hub->Hub().SetCurrentProfile(IphoneProfile());
  List->ConvertSelected();
  RunToEnd();
  EXPECT_EQ(Tally.Failed, 1);
  EXPECT_EQ(Tally.Finished, 1);  // the other task goes on
  ASSERT_EQ(Messages.size(), 1);
  // the box shows the converter's own text, which its logger also wrote to the operation log
  const std::string Text = Messages[0].toStdString();
  ASSERT_FALSE(Text.empty());
  bool Logged = false;
  for (const std::string& L : Hub->Log)
    Logged = Logged || (L.rfind("#", 0) == 0 && L.size() >= Text.size() &&
                        L.compare(L.size() - Text.size(), Text.size(), Text) == 0);
  EXPECT_TRUE(Logged) << Text;
  TVidoeItemFrm* Failed =
      List->RowAt(1)->Info().FileName == "noise.mkv" ? List->RowAt(1) : List->RowAt(0);
  EXPECT_EQ(Failed->lblStatu->text(), QString("已终止"));
  // only the finished task's file remains
  const std::vector<std::string> Files = FilesIn(Out);
  ASSERT_EQ(Files.size(), 1u);
  EXPECT_NE(Files[0].find("a.mkv_(new)_"), std::string::npos) << Files[0];
}

TEST_F(ListRun, LoggerLinesReachTheOperationLog) {
  // the logger's form: "#" thread "." level ": " text
  EngineLog(TLogLevel::llWarning, "CropXXX is deprecated in favor of the crop avfilter");
  for (int I = 0; I < 20; ++I) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  bool Seen = false;
  for (const std::string& L : Hub->Log)
    Seen = Seen ||
           (L.rfind("#", 0) == 0 &&
            L.find(".4: CropXXX is deprecated in favor of the crop avfilter") != std::string::npos);
  EXPECT_TRUE(Seen);
}

}  // namespace
