// The conversion queue with a real converter: which items become tasks, what the log shows for a
// refusal, the states an item goes through, and a run that has nothing to do.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "common/Mp4Profile.h"
#include "conversion/ConversionQueue.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

struct TRecorder {
  std::vector<std::string> Log;
  std::vector<std::pair<TMediaItemData*, TItemState>> States;
  std::vector<int> Percents;
  std::vector<std::tuple<TMediaItemData*, bool, bool, std::string>> Ended;
  int RunsEnded = 0;

  TQueueEvents Events() {
    TQueueEvents E;
    E.Log = [this](const std::string& L) { Log.push_back(L); };
    E.State = [this](TMediaItemData& I, TItemState S, int Percent) {
      States.push_back({&I, S});
      Percents.push_back(Percent);
    };
    E.TaskEnded = [this](TMediaItemData& I, bool F, bool Failed, const std::string& T) {
      Ended.emplace_back(&I, F, Failed, T);
    };
    E.RunEnded = [this] { ++RunsEnded; };
    return E;
  }
  // Delivers reports until the run has ended (a converter that never ends fails the test by the
  // test's own timeout, not by a clock here).
  void WaitForRunEnd() {
    while (RunsEnded == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  }
};

std::unique_ptr<TMediaItemData> Probed(const std::string& File) {
  auto D = std::make_unique<TMediaItemData>();
  TFFDecoder Decoder;
  if (Decoder.LoadFile(File, ""))
    D->LoadMedia(Decoder);
  else
    D->Info().FilePath = File;  // as if the file went away after it was added
  return D;
}

class ConversionQueue : public testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
  }
};

}  // namespace

TEST_F(ConversionQueue, ItemsWithoutProfileArePassedOverAndARunWithoutTasksEndsAtOnce) {
  TTempFolder Dir;
  std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  TRecorder R;
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, R.Events());
  auto Item = Probed(Clip);  // no profile
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  EXPECT_FALSE(Queue.QueueItem(*Item, Env));
  EXPECT_TRUE(R.Log.empty());
  EXPECT_EQ(Queue.TaskCount(), 0u);
  // The converter would report nothing for an empty start: the run is over right away.
  EXPECT_TRUE(Queue.StartTasks());
  EXPECT_EQ(R.RunsEnded, 1);
  EXPECT_FALSE(Queue.Converting());
  EXPECT_FALSE(Encoder.Working());
}

TEST_F(ConversionQueue, RefusalsAreLoggedBetweenEmptyLinesAndTheOthersConvert) {
  TTempFolder Dir;
  TMp4Profile F;
  std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  auto Good = Probed(Clip);
  Good->ApplyProfile(&F.P);
  auto Gone = Probed(Dir / "gone.mkv");
  Gone->ApplyProfile(&F.P);
  auto NoFolder = Probed(Clip);
  NoFolder->ApplyProfile(&F.P);

  TRecorder R;
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, R.Events());
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  EXPECT_TRUE(Queue.QueueItem(*Good, Env));
  const std::string GoodOut = Queue.LastOutputFile();
  EXPECT_EQ(fs::path(GoodOut).parent_path(), fs::path(Dir.Path()));

  EXPECT_FALSE(Queue.QueueItem(*Gone, Env));
  ASSERT_EQ(R.Log.size(), 3u);
  EXPECT_EQ(R.Log[0], "");
  EXPECT_EQ(R.Log[1], "***文件打开失败: " + Queue.LastErrorText());
  EXPECT_FALSE(Queue.LastErrorText().empty());
  EXPECT_EQ(R.Log[2], "");

  TTaskOptionsEnv Missing = Env;
  Missing.OutputPath = Dir / "no-such-folder";
  EXPECT_FALSE(Queue.QueueItem(*NoFolder, Missing));
  ASSERT_EQ(R.Log.size(), 6u);
  EXPECT_EQ(R.Log[3], "");
  EXPECT_EQ(R.Log[4], "***不能进行转换, 错误: " + Queue.LastErrorText());
  EXPECT_EQ(R.Log[5], "");
  EXPECT_EQ(Queue.TaskCount(), 1u);

  ASSERT_TRUE(Queue.StartTasks());
  EXPECT_TRUE(Queue.Converting());
  R.WaitForRunEnd();
  EXPECT_FALSE(Queue.Converting());
  ASSERT_EQ(R.Ended.size(), 1u);
  EXPECT_EQ(std::get<0>(R.Ended[0]), Good.get());
  EXPECT_TRUE(std::get<1>(R.Ended[0]));
  EXPECT_FALSE(std::get<2>(R.Ended[0]));
  EXPECT_TRUE(fs::exists(GoodOut));
  // Only the queued item saw states: converting while it ran, finished at the end.
  ASSERT_FALSE(R.States.empty());
  for (auto& [Item, State] : R.States) EXPECT_EQ(Item, Good.get());
  EXPECT_EQ(R.States.back().second, TItemState::Finished);
  EXPECT_FALSE(Good->Info().Converting);
  EXPECT_EQ(Queue.TaskCount(), 0u);
}

TEST_F(ConversionQueue, TwoTasksOfOneRunNeverShareAnOutputName) {
  TTempFolder Dir;
  TMp4Profile F;
  std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  auto A = Probed(Clip), B = Probed(Clip);
  A->ApplyProfile(&F.P);
  B->ApplyProfile(&F.P);
  TRecorder R;
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, R.Events());
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  // The same letters every time until a name is taken: the second task must draw again.
  int Draw = 0;
  Env.RandomLetters = [&] { return Draw++ < 2 ? std::string("SAME") : std::string("NEXT"); };
  ASSERT_TRUE(Queue.QueueItem(*A, Env));
  std::string First = Queue.LastOutputFile();
  ASSERT_TRUE(Queue.QueueItem(*B, Env));
  std::string Second = Queue.LastOutputFile();
  EXPECT_NE(First, Second);
  EXPECT_NE(Second.find("_(new)_NEXT.mp4"), std::string::npos) << Second;
  ASSERT_TRUE(Queue.StartTasks());
  R.WaitForRunEnd();
  EXPECT_EQ(R.Ended.size(), 2u);
  EXPECT_TRUE(fs::exists(First));
  EXPECT_TRUE(fs::exists(Second));
}

TEST_F(ConversionQueue, AnOutputNameThatAppearsAfterTheCheckIsLeftAloneAndDrawnAgain) {
  TTempFolder Dir;
  TMp4Profile F;
  auto Item = Probed(MakeClip(Dir, "clip.mkv", "64x48", 1));
  Item->ApplyProfile(&F.P);
  TRecorder R;
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, R.Events());
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  int Draw = 0;
  Env.RandomLetters = [&] { return Draw++ == 0 ? std::string("RACE") : std::string("FREE"); };
  // The name is free when looked at; another program makes a file of that name right after.
  std::string Taken;
  Env.NameIsFree = [&](const std::string& Name) {
    if (!NoFileNamed(Name)) return false;
    if (Taken.empty()) std::ofstream(Taken = Name) << "another program's file";
    return true;
  };
  ASSERT_TRUE(Queue.QueueItem(*Item, Env)) << Queue.LastErrorText();
  const std::string Out = Queue.LastOutputFile();
  EXPECT_NE(Out.find("_(new)_FREE.mp4"), std::string::npos) << Out;
  ASSERT_TRUE(Queue.StartTasks());
  R.WaitForRunEnd();
  std::ifstream Kept(Taken);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(Kept), {}), "another program's file");
  EXPECT_TRUE(ProbeFile(Out).count("video.codec_name")) << Out;
  EXPECT_TRUE(R.Log.empty());
}

TEST_F(ConversionQueue, LoggerLines) {
  EXPECT_EQ(
      LoggerLine(2044, TLogLevel::llWarning, "CropXXX is deprecated in favor of the crop avfilter"),
      "#2044.4: CropXXX is deprecated in favor of the crop avfilter");
  EXPECT_EQ(LoggerLine(7, TLogLevel::llQuiet, ""), "#7.0: ");
}

TEST_F(ConversionQueue, AReportPastTheStatedLengthShowsAFullGaugeNotMore) {
  TTempFolder Dir;
  TMp4Profile F;
  auto Item = Probed(MakeClip(Dir, "clip.mkv", "64x48", 1));
  Item->ApplyProfile(&F.P);
  TRecorder R;
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, R.Events());
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  ASSERT_TRUE(Queue.QueueItem(*Item, Env));
  const struct {
    int64_t Current;
    int Shown;
  } Cases[] = {{0, 0}, {499999, 49}, {1000000, 100}, {1012971, 100}, {3000000, 100}};
  for (const auto& C : Cases) {
    TProgressInfo Info;
    Info.TaskIndex = 0;
    Info.CurrentDuration = C.Current;
    Info.TotalDuration = 1000000;
    Encoder.OnProgress(Info);
    ASSERT_FALSE(R.Percents.empty());
    EXPECT_EQ(R.Percents.back(), C.Shown) << C.Current;
  }
}

// More tasks than run at once: the later ones show "等待中" from the start, in the list's order,
// and each starts (shows converting) only after an earlier one ended; every one finishes.
TEST_F(ConversionQueue, TasksBeyondTheBoundWaitAndStartInOrder) {
  TTempFolder Dir;
  TMp4Profile F;
  std::vector<std::unique_ptr<TMediaItemData>> Items;
  for (const char* Name : {"a.mkv", "b.mkv", "c.mkv"}) {
    Items.push_back(Probed(MakeClip(Dir, Name, "64x48", 1)));
    Items.back()->ApplyProfile(&F.P);
  }
  TRecorder R;
  TFFEncoder Encoder;
  TConversionQueue Queue(Encoder, R.Events());
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  for (auto& I : Items) ASSERT_TRUE(Queue.QueueItem(*I, Env));
  ASSERT_TRUE(Queue.StartTasks(1));
  // Right after the start, before any report: the second and third wait, the first does not.
  std::vector<TMediaItemData*> WaitingAtStart;
  for (auto& [Item, State] : R.States)
    if (State == TItemState::Waiting) WaitingAtStart.push_back(Item);
  EXPECT_EQ(WaitingAtStart, (std::vector<TMediaItemData*>{Items[1].get(), Items[2].get()}));
  R.WaitForRunEnd();
  ASSERT_EQ(R.Ended.size(), 3u);
  for (int I = 0; I < 3; ++I) {
    EXPECT_EQ(std::get<0>(R.Ended[I]), Items[I].get()) << I;  // ended in the list's order
    EXPECT_TRUE(std::get<1>(R.Ended[I])) << std::get<3>(R.Ended[I]);
  }
  // A waiting item shows converting (once its first report comes) only after the item before
  // it has ended.
  for (int I = 1; I < 3; ++I) {
    size_t FirstConverting = R.States.size(), PreviousFinished = R.States.size();
    for (size_t K = 0; K < R.States.size(); ++K) {
      if (R.States[K].first == Items[I].get() && R.States[K].second == TItemState::Converting &&
          FirstConverting == R.States.size())
        FirstConverting = K;
      if (R.States[K].first == Items[I - 1].get() && R.States[K].second == TItemState::Finished)
        PreviousFinished = K;
    }
    ASSERT_LT(PreviousFinished, R.States.size()) << I;
    if (FirstConverting < R.States.size()) EXPECT_LT(PreviousFinished, FirstConverting) << I;
  }
}
