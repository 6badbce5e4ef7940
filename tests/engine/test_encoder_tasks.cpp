// The converter's task list and run: indexes, concurrency, pause and resume, stopping, the
// working state with its refusals, and the order and thread of its reports.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

#include "engine/Dispatcher.h"
#include "engine/FFEncoder.h"
#include "support_convert.h"
#include "support_media.h"

using namespace EngineMedia;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {
class EncoderTasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PrepareEngine();
    In = AviClip(2.0);
    ASSERT_FALSE(In.empty());
  }

  // Queues Count tasks converting In to task<N>.mp4 (MPEG-4 video, hooks as given: all of them,
  // or only task HookedTask).
  void Queue(TFFEncoder& E, int Count, bool Hooks = false, int HookedTask = -1) {
    for (int I = 0; I < Count; ++I) {
      const int Index = E.AddTask(In, InputRecord());
      ASSERT_EQ(Index, I) << E.LastErrorText();
      TOutputOptions O = OutputRecord();
      O.VideoEncoder = "mpeg4";
      O.EnableVideoInputHook = Hooks || I == HookedTask;
      ASSERT_TRUE(E.SetOutputFile(Index, Out(I), O)) << E.LastErrorText();
    }
  }
  std::string Out(int I) const { return Tmp.Path("task" + std::to_string(I) + ".mp4"); }

  // Collects the end reports; checks each arrives on the UI thread.
  void Watch(TFFEncoder& E) {
    E.OnTerminate = [this](const TTerminateInfo& T) {
      EXPECT_TRUE(GetDispatcher().IsUiThread());
      Reports.push_back(T);
    };
  }
  bool RunEnded() const { return !Reports.empty() && Reports.back().TaskIndex < 0; }

  TTempDir Tmp;
  std::string In;
  std::vector<TTerminateInfo> Reports;
};
}  // namespace

TEST_F(EncoderTasksTest, IndexesArePositionsAndRemovedOnesAreReused) {
  TFFEncoder E;
  EXPECT_EQ(E.AddTask(In, InputRecord()), 0);
  EXPECT_EQ(E.AddTask(In, InputRecord()), 1);
  EXPECT_EQ(E.AddTask(In, InputRecord()), 2);
  EXPECT_TRUE(E.RemoveTask(1));
  EXPECT_FALSE(E.RemoveTask(1));
  EXPECT_FALSE(E.RemoveTask(7));
  EXPECT_EQ(E.TaskCount(), 2);
  EXPECT_EQ(E.AddTask(In, InputRecord()), 1);
  EXPECT_EQ(E.AddTask(In, InputRecord()), 3);
  EXPECT_FALSE(E.SetOutputFile(9, Tmp.Path("x.mp4"), OutputRecord()));
  EXPECT_FALSE(E.LastErrorText().empty());
  EXPECT_TRUE(E.ClearTasks());
  EXPECT_EQ(E.TaskCount(), 0);
  EXPECT_EQ(E.AddTask(In, InputRecord()), 0);
}

namespace {
// Hook calls in the order the converter made them (it makes one at a time): task and picture.
struct TPictureLog {
  std::mutex Lock;
  std::vector<std::pair<int, int>> Events;
  void Attach(TFFEncoder& E) {
    E.OnVideoInputHook = [this](TVideoHookInfo& H) {
      H.HasChangedRect = true;           // nothing drawn
      std::this_thread::sleep_for(1ms);  // long enough for tasks that run together to overlap
      std::lock_guard<std::mutex> L(Lock);
      Events.emplace_back(H.TaskIndex, H.FrameNumber);
    };
  }
  // Position of the first event of Task with a picture number of at least Frame (or -1).
  int Position(int Task, int Frame) {
    std::lock_guard<std::mutex> L(Lock);
    for (size_t I = 0; I < Events.size(); ++I)
      if (Events[I].first == Task && Events[I].second >= Frame) return static_cast<int>(I);
    return -1;
  }
};
}  // namespace

TEST_F(EncoderTasksTest, ThreeTasksRunAtOnceAndTheRunEndsLast) {
  TFFEncoder E;
  // Only the first task calls the hook: it holds there on its first picture until the other two
  // have ended, which they can only do when they run beside it. (Hook calls take turns, so the
  // others must not call it.) Were the tasks run one after the other, the hold would never be
  // released: after a minute it gives up and says so.
  Queue(E, 3, false, 0);
  std::atomic<int> OthersEnded{0};
  std::atomic<bool> GaveUp{false};
  E.OnVideoInputHook = [&](TVideoHookInfo& H) {
    H.HasChangedRect = true;
    if (H.TaskIndex != 0 || H.FrameNumber != 1) return;
    const auto Limit = std::chrono::steady_clock::now() + 60s;
    while (OthersEnded < 2 && !GaveUp) {
      if (std::chrono::steady_clock::now() > Limit) GaveUp = true;
      std::this_thread::sleep_for(1ms);
    }
  };
  E.OnTerminate = [&](const TTerminateInfo& T) {
    EXPECT_TRUE(GetDispatcher().IsUiThread());
    if (T.TaskIndex > 0) ++OthersEnded;
    Reports.push_back(T);
  };
  ASSERT_TRUE(E.Start(3));
  EXPECT_TRUE(E.Working());
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  EXPECT_FALSE(GaveUp) << "the other tasks did not run while the first one was held";
  ASSERT_EQ(Reports.size(), 4u);
  // The two that ran beside the held one end first (in either order), then it, then the run.
  EXPECT_EQ((std::set<int>{Reports[0].TaskIndex, Reports[1].TaskIndex}), (std::set<int>{1, 2}));
  EXPECT_EQ(Reports[2].TaskIndex, 0);
  for (int I = 0; I < 3; ++I) {
    EXPECT_TRUE(Reports[I].Finished) << Reports[I].ErrorText;
    EXPECT_FALSE(Reports[I].Failed);
  }
  EXPECT_EQ(Reports[3].TaskIndex, -1);
  EXPECT_TRUE(Reports[3].Finished);
  EXPECT_FALSE(Reports[3].Failed);
  // Working until ClearTasks, even after the run ended.
  EXPECT_TRUE(E.Working());
  EXPECT_TRUE(E.ClearTasks());
  EXPECT_FALSE(E.Working());
  for (int I = 0; I < 3; ++I) EXPECT_NEAR(ProbeDouble(Probe(Out(I)), "format.duration"), 2.0, 0.1);
}

TEST_F(EncoderTasksTest, AtMostNRunAtOnceInIndexOrder) {
  TFFEncoder E;
  Queue(E, 3, true);
  TPictureLog Log;
  Log.Attach(E);
  Watch(E);
  ASSERT_TRUE(E.Start(1));
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  // One after the other: each task begins after the one before it converted its last picture.
  EXPECT_LT(Log.Position(0, 50), Log.Position(1, 1));
  EXPECT_LT(Log.Position(1, 50), Log.Position(2, 1));
  ASSERT_EQ(Reports.size(), 4u);
  for (int I = 0; I < 3; ++I) EXPECT_EQ(Reports[I].TaskIndex, I);
  E.ClearTasks();
}

TEST_F(EncoderTasksTest, EverythingIsRefusedWhileWorking) {
  TFFEncoder E;
  Queue(E, 1);
  E.Pause();  // nothing to pause yet: no effect
  EXPECT_FALSE(E.Paused());
  Watch(E);
  ASSERT_TRUE(E.Start(1));
  E.Pause();
  EXPECT_EQ(E.AddTask(In, InputRecord()), -1);
  EXPECT_EQ(E.LastErrorText(), "Cannot AddTask while working.");
  EXPECT_FALSE(E.SetOutputFile(0, Out(5), OutputRecord()));
  EXPECT_EQ(E.LastErrorText(), "Cannot SetOutputFile while working.");
  EXPECT_FALSE(E.RemoveTask(0));
  EXPECT_EQ(E.LastErrorText(), "Cannot RemoveTask while working.");
  EXPECT_FALSE(E.Start(1));
  EXPECT_EQ(E.LastErrorText(), "Cannot Start while working.");
  EXPECT_FALSE(E.ClearTasks());
  EXPECT_EQ(E.LastErrorText(), "Cannot ClearTasks while working.");
  E.Resume();
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  // The run has ended; only ClearTasks ends the working state.
  EXPECT_EQ(E.AddTask(In, InputRecord()), -1);
  EXPECT_EQ(E.LastErrorText(), "Cannot AddTask while working.");
  EXPECT_TRUE(E.ClearTasks());
  EXPECT_EQ(E.AddTask(In, InputRecord()), 0);
}

TEST_F(EncoderTasksTest, PauseHoldsEveryTaskAndResumeGoesOnWhereItStopped) {
  TFFEncoder E;
  Queue(E, 2, true);
  std::atomic<int> Pictures{0};
  // The first task at its fifth picture holds there (and, since hook calls take turns, holds
  // the other one too) until the pause has been asked for: neither can end before it.
  std::atomic<bool> PauseAsked{false};
  E.OnVideoInputHook = [&](TVideoHookInfo& H) {
    H.HasChangedRect = true;
    ++Pictures;
    if (H.FrameNumber == 5)
      while (!PauseAsked) std::this_thread::sleep_for(1ms);
  };
  Watch(E);
  ASSERT_TRUE(E.Start(2));
  ASSERT_TRUE(PumpUntil([&] { return Pictures >= 5; }));
  E.Pause();
  PauseAsked = true;
  EXPECT_TRUE(E.Paused());
  // Both tasks come to a halt; a pause that did not hold them would never get there.
  ASSERT_TRUE(PumpUntil([&] { return E.HeldTasks() == 2; }));
  const int Held = Pictures;
  DeliverQueued();
  EXPECT_EQ(Pictures, Held);
  EXPECT_LT(Held, 2 * 50);
  EXPECT_TRUE(Reports.empty());
  E.Resume();
  EXPECT_FALSE(E.Paused());
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  // Nothing was skipped or repeated: every picture of both clips went through once.
  EXPECT_EQ(Pictures, 2 * 50);
  for (int I = 0; I < 2; ++I) {
    EXPECT_TRUE(Reports[I].Finished);
    EXPECT_NEAR(ProbeDouble(Probe(Out(I)), "video.duration"), 2.0, 0.05);
  }
  E.ClearTasks();
}

TEST_F(EncoderTasksTest, StopWhilePausedEndsEveryTaskAndKeepsTheOutputPlayable) {
  TFFEncoder E;
  Queue(E, 2, true);
  std::atomic<int> Pictures{0};
  // The hooks run one at a time: holding the tenth picture holds both tasks until the pause has
  // been asked for, however fast the machine converts.
  std::atomic<bool> PauseAsked{false};
  E.OnVideoInputHook = [&](TVideoHookInfo& H) {
    H.HasChangedRect = true;
    if (++Pictures == 10)
      while (!PauseAsked) std::this_thread::sleep_for(1ms);
  };
  Watch(E);
  ASSERT_TRUE(E.Start(2));
  ASSERT_TRUE(PumpUntil([&] { return Pictures >= 10; }));
  E.Pause();
  PauseAsked = true;
  E.Stop(true);  // resumes the paused tasks so they can end
  EXPECT_FALSE(E.Paused());
  EXPECT_LT(Pictures, 100);
  // Stop with wait returns when the threads have ended; the reports may still be queued.
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  ASSERT_EQ(Reports.size(), 3u);
  for (int I = 0; I < 2; ++I) {
    EXPECT_FALSE(Reports[I].Finished);
    EXPECT_FALSE(Reports[I].Failed);
  }
  EXPECT_EQ(Reports[2].TaskIndex, -1);
  EXPECT_TRUE(E.ClearTasks());
  for (int I = 0; I < 2; ++I) {
    if (!fs::exists(Out(I))) continue;  // stopped before anything was written
    const auto P = Probe(Out(I));
    ASSERT_FALSE(P.empty()) << "a stopped output has its trailer";
    EXPECT_LT(ProbeDouble(P, "format.duration"), 2.0);
  }
}

TEST_F(EncoderTasksTest, StopWithWaitReturnsOnceTheThreadsEndedAndDeliversNothingMeanwhile) {
  TFFEncoder E;
  Queue(E, 1, true);
  std::atomic<int> Pictures{0};
  E.ProgressInterval = 20;
  // The hook keeps the task busy until the stop has been asked for; progress reports queue up.
  std::atomic<bool> Stopping{false};
  std::atomic<bool> Released{false};
  E.OnVideoInputHook = [&](TVideoHookInfo& H) {
    H.HasChangedRect = true;
    ++Pictures;
    if (H.FrameNumber == 5) {
      while (!Stopping) std::this_thread::sleep_for(1ms);
      Released = true;
    }
  };
  Watch(E);
  ASSERT_TRUE(E.Start(1));
  ASSERT_TRUE(PumpUntil([&] { return Pictures >= 5; }));
  int Delivered = 0;
  E.OnProgress = [&](const TProgressInfo&) { ++Delivered; };
  E.OnTerminate = [&](const TTerminateInfo& T) {
    ++Delivered;
    Reports.push_back(T);
  };
  std::thread Release([&] { Stopping = true; });
  E.Stop(true);
  Release.join();
  // The task's thread has ended (past its hook), and no handler ran inside the call.
  EXPECT_TRUE(Released);
  EXPECT_EQ(Delivered, 0);
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  ASSERT_EQ(Reports.size(), 2u);
  EXPECT_FALSE(Reports[0].Finished);
  EXPECT_EQ(Reports.back().TaskIndex, -1);
  E.ClearTasks();
}

TEST_F(EncoderTasksTest, EndOfRunReportComesAfterTheLastTaskHandlerReturned) {
  TFFEncoder E;
  Queue(E, 2);
  bool InHandler = false;
  bool EndSeenInsideHandler = false;
  int TaskReports = 0;
  E.OnTerminate = [&](const TTerminateInfo& T) {
    if (T.TaskIndex < 0) {
      EndSeenInsideHandler = EndSeenInsideHandler || InHandler;
      Reports.push_back(T);
      return;
    }
    ++TaskReports;
    // A handler that runs a nested event loop (a message box) must not see the end of the run.
    InHandler = true;
    PumpFor(150ms);
    InHandler = false;
    Reports.push_back(T);
  };
  ASSERT_TRUE(E.Start(2));
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  EXPECT_EQ(TaskReports, 2);
  EXPECT_FALSE(EndSeenInsideHandler);
  ASSERT_EQ(Reports.size(), 3u);
  EXPECT_EQ(Reports.back().TaskIndex, -1);
  E.ClearTasks();
}

TEST_F(EncoderTasksTest, ProgressReportsCountTowardsTheRecordingTime) {
  TFFEncoder E;
  const int Index = E.AddTask(In, InputRecord());
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  O.RecordingTime = 1500000;
  O.EnableVideoInputHook = true;
  ASSERT_TRUE(E.SetOutputFile(Index, Out(0), O));
  E.ProgressInterval = 10;
  std::vector<TProgressInfo> P;
  E.OnProgress = [&](const TProgressInfo& I) { P.push_back(I); };
  // Slow the task down so that several reports fall within it.
  E.OnVideoInputHook = [](TVideoHookInfo& H) {
    H.HasChangedRect = true;
    std::this_thread::sleep_for(2ms);
  };
  Watch(E);
  ASSERT_TRUE(E.Start(1));
  ASSERT_TRUE(PumpUntil([&] { return RunEnded(); }));
  ASSERT_GE(P.size(), 3u);
  for (size_t I = 0; I < P.size(); ++I) {
    EXPECT_EQ(P[I].TaskIndex, 0);
    EXPECT_EQ(P[I].TotalDuration, 1500000);
    EXPECT_LE(P[I].CurrentDuration, 1500000 + 50000);
    if (I) EXPECT_GE(P[I].CurrentDuration, P[I - 1].CurrentDuration);
  }
  E.ClearTasks();
}

TEST_F(EncoderTasksTest, DestroyingARunningConverterStopsItCleanly) {
  {
    TFFEncoder E;
    Queue(E, 2);
    E.OnTerminate = [&](const TTerminateInfo& T) { Reports.push_back(T); };
    ASSERT_TRUE(E.Start(2));
  }
  // Reports queued for a converter that is gone are dropped, not delivered to freed handlers.
  // Its threads have ended, so whatever they queued is queued by now.
  DeliverQueued();
  EXPECT_TRUE(Reports.empty());
}

TEST_F(EncoderTasksTest, StartWithoutTasksIsRefused) {
  TFFEncoder E;
  EXPECT_FALSE(E.Start(1));
  EXPECT_FALSE(E.Working());
  EXPECT_FALSE(E.LastErrorText().empty());
}
