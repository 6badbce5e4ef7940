// Only whole outputs remain: a failed task's file goes, a stopped task's file stays only when it
// reads back as media (its trailer was written), and a run stopped while it converts (also while
// paused) leaves no file that ffprobe refuses. The window and mevrano-cli share this rule through
// the queue.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "conversion/ConversionQueue.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

class StoppedOutputs : public testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
  }
};

// The first half of File's bytes in a new file: what a task cut off at that point leaves.
std::string FirstHalf(const TTempFolder& Dir, const std::string& File, const std::string& Name) {
  std::ifstream In(File, std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  const std::string Out = Dir / Name;
  std::ofstream(Out, std::ios::binary) << Bytes.substr(0, Bytes.size() / 2);
  return Out;
}

TEST_F(StoppedOutputs, FailedGoesStoppedStaysOnlyWhenItReadsBack) {
  TTempFolder Dir;
  const std::string Whole = MakeClip(Dir, "whole.mp4", "64x48", 2, "-c:v libx264 -c:a aac");
  ASSERT_FALSE(Whole.empty());
  // MP4 writes its index at the end: cut in half, nothing can read it.
  const std::string CutMp4 = FirstHalf(Dir, Whole, "cut.mp4");
  const std::string Failed = Dir / "failed.mp4";
  fs::copy_file(Whole, Failed);
  struct {
    std::string File;
    bool Failed;
    bool Stays;
  } const Cases[] = {
      {Whole, false, true},    // stopped, trailer written: the part converted so far stays
      {CutMp4, false, false},  // stopped without its index: removed
      {Failed, true, false},   // failed: removed even though it would read back
  };
  for (const auto& C : Cases) {
    SettleUnfinishedOutput(C.File, C.Failed);
    EXPECT_EQ(fs::exists(C.File), C.Stays) << C.File;
  }
  SettleUnfinishedOutput(Dir / "never-made.mp4", true);  // nothing there: nothing happens
  SettleUnfinishedOutput(Dir.Path(), true);              // a folder is never removed
  EXPECT_TRUE(fs::is_directory(Dir.Path()));
}

TEST_F(StoppedOutputs, StoppingARunningAndAPausedRunLeavesOnlyReadableFiles) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "long.mkv", "160x120", 20);
  ASSERT_FALSE(Clip.empty());
  TProfile P;
  P.Name = "MP4";
  P.DefaultExt = "mp4";
  auto V = std::make_unique<TVideoCodc>();
  V->Name = "H.264";
  V->Codec = "libx264";
  V->Size = "160x120";
  V->Bitrate = "300K";
  P.VideoCodecs.push_back(std::move(V));
  P.DefaultVideoCodec = "H.264";

  for (bool PauseFirst : {false, true}) {
    std::vector<std::unique_ptr<TMediaItemData>> Items;
    for (int I = 0; I < 3; ++I) {
      auto D = std::make_unique<TMediaItemData>();
      TFFDecoder Decoder;
      ASSERT_TRUE(Decoder.LoadFile(Clip, ""));
      D->LoadMedia(Decoder);
      D->ApplyProfile(&P);
      Items.push_back(std::move(D));
    }
    int Ended = 0, RunsEnded = 0, Reports = 0;
    TQueueEvents E;
    E.Progress = [&](TMediaItemData&, int64_t, int64_t) { ++Reports; };
    E.TaskEnded = [&](TMediaItemData&, bool, bool, const std::string&) { ++Ended; };
    E.RunEnded = [&] { ++RunsEnded; };
    TFFEncoder Encoder;
    Encoder.ProgressInterval = 20;
    TConversionQueue Queue(Encoder, E);
    TTaskOptionsEnv Env;
    Env.OutputPath = Dir / (PauseFirst ? "paused" : "running");
    fs::create_directories(Env.OutputPath);
    std::vector<std::string> Outputs;
    for (auto& D : Items) {
      ASSERT_TRUE(Queue.QueueItem(*D, Env));
      Outputs.push_back(Queue.LastOutputFile());
    }
    ASSERT_TRUE(Queue.StartTasks());
    while (Reports == 0 && RunsEnded == 0)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (PauseFirst) Queue.PauseResumeAll(TItemState::Paused);
    Queue.StopAll();
    while (RunsEnded == 0) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_EQ(Ended, 3);
    for (const std::string& Out : Outputs) {
      if (!fs::exists(Out)) continue;
      EXPECT_FALSE(ProbeFile(Out).empty()) << "ffprobe refuses " << Out;
    }
  }
}

}  // namespace
