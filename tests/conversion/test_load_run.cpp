// Sixteen tasks at once on two cores through the conversion queue and the real converter: every
// item reports progress and finishes, and pause, resume and stop given at random moments of such
// runs (a fixed seed, so a failure repeats) always end the run cleanly with only whole outputs.
//
// The test process is pinned to two of its cores, so the threads of sixteen tasks really crowd
// onto two whatever the machine has; the engine sizes its share of threads from the machine, as
// it would for a user's run on a small machine with other work going on.

#include <gtest/gtest.h>
#include <sched.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "common/Mp4Profile.h"
#include "conversion/ConversionQueue.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int TaskCount = 16;

// Pins the process to the first two cores it may use, and gives the old set back afterwards.
class TTwoCores {
 public:
  TTwoCores() {
    CPU_ZERO(&FBefore);
    if (sched_getaffinity(0, sizeof(FBefore), &FBefore) != 0) return;
    cpu_set_t Two;
    CPU_ZERO(&Two);
    int Taken = 0;
    for (int Cpu = 0; Cpu < CPU_SETSIZE && Taken < 2; ++Cpu)
      if (CPU_ISSET(Cpu, &FBefore)) {
        CPU_SET(Cpu, &Two);
        ++Taken;
      }
    FPinned = sched_setaffinity(0, sizeof(Two), &Two) == 0;
  }
  ~TTwoCores() {
    if (FPinned) sched_setaffinity(0, sizeof(FBefore), &FBefore);
  }
  TTwoCores(const TTwoCores&) = delete;
  TTwoCores& operator=(const TTwoCores&) = delete;

 private:
  cpu_set_t FBefore;
  bool FPinned = false;
};

// What one item went through during a run.
struct TItemTrace {
  int ProgressReports = 0;     // with a known total
  int ProgressOutOfOrder = 0;  // a report going back (another task's figures)
  int BadPercents = 0;         // a row shown going back or beyond 100 %
  int LastPercent = 0;
  int64_t LastProgressUs = 0;
  int ConvertingWhilePaused = 0;
  int Ends = 0;
  bool Finished = false;
  bool Failed = false;
  std::string ErrorText;
  TItemState LastState = TItemState::Stopped;
  std::string OutFile;
};

// One run of TaskCount items over the same clip, with the queue's reports recorded per item.
class TLoadRun {
 public:
  TLoadRun(const std::string& Clip, const std::string& OutFolder) {
    TQueueEvents E;
    E.State = [this](TMediaItemData& I, TItemState S, int Percent) {
      TItemTrace& T = FTraces[&I];
      T.LastState = S;
      if (S == TItemState::Converting) {
        if (Percent < T.LastPercent || Percent > 100) ++T.BadPercents;
        T.LastPercent = Percent;
      }
      if (FPaused && S == TItemState::Converting) ++T.ConvertingWhilePaused;
    };
    E.Progress = [this](TMediaItemData& I, int64_t Current, int64_t Total) {
      if (Total <= 0) return;
      TItemTrace& T = FTraces[&I];
      ++T.ProgressReports;
      if (Current < T.LastProgressUs) ++T.ProgressOutOfOrder;
      T.LastProgressUs = Current;
    };
    E.TaskEnded = [this](TMediaItemData& I, bool Finished, bool Failed, const std::string& Why) {
      TItemTrace& T = FTraces[&I];
      ++T.Ends;
      T.Finished = Finished;
      T.Failed = Failed;
      T.ErrorText = Why;
    };
    E.RunEnded = [this] { ++FRunsEnded; };
    // The tiny clips take a fraction of the half second a task's reports are apart by default.
    FEncoder.ProgressInterval = 20;
    FQueue = std::make_unique<TConversionQueue>(FEncoder, E);
    TTaskOptionsEnv Env;
    Env.OutputPath = OutFolder;
    for (int I = 0; I < TaskCount; ++I) {
      auto Item = std::make_unique<TMediaItemData>();
      TFFDecoder Decoder;
      EXPECT_TRUE(Decoder.LoadFile(Clip, "")) << Decoder.LastErrorText();
      Item->LoadMedia(Decoder);
      Item->ApplyProfile(&FProfile.P);
      EXPECT_TRUE(FQueue->QueueItem(*Item, Env)) << FQueue->LastErrorText();
      FTraces[Item.get()].OutFile = FQueue->LastOutputFile();
      FItems.push_back(std::move(Item));
    }
  }

  // Every task at once, whatever the machine would choose: the point is the crowd.
  bool Start() { return FQueue->StartTasks(static_cast<int>(FQueue->TaskCount())); }
  bool Ended() const { return FRunsEnded > 0; }
  // Delivers reports for about Ms milliseconds or until the run ends.
  void Deliver(int Ms) {
    QElapsedTimer Clock;
    Clock.start();
    do QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    while (!Ended() && Clock.elapsed() < Ms);
  }
  // A converter that never ends fails by the test's own timeout, not by a clock here.
  void DeliverUntilEnd() {
    while (!Ended()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  void Pause() {
    FPaused = true;
    FQueue->PauseResumeAll(TItemState::Paused);
  }
  void Resume() {
    FPaused = false;
    FQueue->PauseResumeAll(TItemState::Resumed);
  }
  void Stop() { FQueue->StopAll(); }
  bool Paused() const { return FPaused; }

  const TConversionQueue& Queue() const { return *FQueue; }
  const TFFEncoder& Encoder() const { return FEncoder; }
  int RunsEnded() const { return FRunsEnded; }
  std::vector<TItemTrace> Traces() const {
    std::vector<TItemTrace> Result;
    for (const auto& Item : FItems) Result.push_back(FTraces.at(Item.get()));
    return Result;
  }

 private:
  TMp4Profile FProfile;
  TFFEncoder FEncoder;
  std::unique_ptr<TConversionQueue> FQueue;
  std::vector<std::unique_ptr<TMediaItemData>> FItems;
  std::map<const TMediaItemData*, TItemTrace> FTraces;
  int FRunsEnded = 0;
  bool FPaused = false;
};

// After any run: it is over everywhere, each item ended once without failing, and what is on
// disk is whole: a finished item's output plays, a stopped one's plays or is gone.
void ExpectCleanEnd(const TLoadRun& Run, const std::string& Label) {
  EXPECT_EQ(Run.RunsEnded(), 1) << Label;
  EXPECT_FALSE(Run.Queue().Converting()) << Label;
  EXPECT_EQ(Run.Queue().TaskCount(), 0u) << Label;
  EXPECT_FALSE(Run.Encoder().Working()) << Label;
  int I = 0;
  for (const TItemTrace& T : Run.Traces()) {
    const std::string Where = Label + ", item " + std::to_string(I++);
    EXPECT_EQ(T.Ends, 1) << Where;
    EXPECT_FALSE(T.Failed) << Where << ": " << T.ErrorText;
    EXPECT_EQ(T.ConvertingWhilePaused, 0) << Where;
    EXPECT_EQ(T.ProgressOutOfOrder, 0) << Where;
    EXPECT_EQ(T.BadPercents, 0) << Where;
    EXPECT_EQ(T.LastState, T.Finished ? TItemState::Finished : TItemState::Stopped) << Where;
    if (T.Finished)
      EXPECT_EQ(ProbeFile(T.OutFile)["video.codec_name"], "h264") << Where << ": " << T.OutFile;
    else if (fs::exists(T.OutFile))
      EXPECT_FALSE(ProbeFile(T.OutFile)["format.format_name"].empty())
          << Where << ": " << T.OutFile;
  }
}

class LoadRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
    FClip = MakeClip(FDir, "clip.mkv", "64x48", 2);
  }
  TTempFolder FDir;
  std::string FClip;
  TTwoCores FCores;
};

TEST_F(LoadRun, SixteenTasksOnTwoCoresAllReportProgressAndFinish) {
  fs::create_directories(FDir / "out");
  TLoadRun Run(FClip, FDir / "out");
  ASSERT_TRUE(Run.Start());
  Run.DeliverUntilEnd();
  ExpectCleanEnd(Run, "plain run");
  for (const TItemTrace& T : Run.Traces()) {
    EXPECT_TRUE(T.Finished) << T.OutFile;
    EXPECT_GT(T.ProgressReports, 0) << T.OutFile;
  }
}

// Each run gets a few pauses and resumes at random moments and then ends one of three ways:
// left to finish, stopped while converting, stopped while paused. The moments are drawn over
// the length of a plain run measured first, so they fall anywhere from the start to the end.
TEST_F(LoadRun, PauseResumeAndStopAtRandomMomentsEndEveryRunCleanly) {
  std::mt19937 Random(20261218);
  int PlainMs = 0;
  {
    fs::create_directories(FDir / "plain");
    TLoadRun Plain(FClip, FDir / "plain");
    QElapsedTimer Clock;
    Clock.start();
    ASSERT_TRUE(Plain.Start());
    Plain.DeliverUntilEnd();
    PlainMs = static_cast<int>(Clock.elapsed());
  }
  for (int R = 0; R < 6; ++R) {
    const std::string Out = FDir / ("run" + std::to_string(R));
    fs::create_directories(Out);
    TLoadRun Run(FClip, Out);
    std::uniform_int_distribution<int> Moment(0, std::max(1, PlainMs / 3));
    std::string Label = "run " + std::to_string(R) + ":";
    ASSERT_TRUE(Run.Start());
    const int Toggles = std::uniform_int_distribution<int>(1, 4)(Random);
    for (int T = 0; T < Toggles && !Run.Ended(); ++T) {
      Run.Deliver(Moment(Random));
      if (Run.Ended()) break;
      if (Run.Paused()) {
        Run.Resume();
        Label += " resume";
      } else {
        Run.Pause();
        Label += " pause";
      }
    }
    // 0: to the end, 1: stopped while converting, 2: stopped while paused
    const int Ending = R % 3;
    const bool PausedAtEnd = Ending == 2;
    if (Run.Paused() != PausedAtEnd && !Run.Ended()) {
      Run.Deliver(Moment(Random));
      if (!Run.Ended()) {
        PausedAtEnd ? Run.Pause() : Run.Resume();
        Label += PausedAtEnd ? " pause" : " resume";
      }
    }
    if (Ending == 0) {
      Label += " (to the end)";
    } else if (!Run.Ended()) {
      Run.Deliver(Moment(Random));
      Label += Run.Paused() ? " stop while paused" : " stop";
      Run.Stop();
    }
    Run.DeliverUntilEnd();
    int Finished = 0;
    for (const TItemTrace& T : Run.Traces()) Finished += T.Finished ? 1 : 0;
    Label += ", " + std::to_string(Finished) + " finished";
    std::printf("%s\n", Label.c_str());
    ExpectCleanEnd(Run, Label);
    if (Ending == 0)
      for (const TItemTrace& T : Run.Traces()) EXPECT_TRUE(T.Finished) << Label << T.OutFile;
  }
}

}  // namespace
