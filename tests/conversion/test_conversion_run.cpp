// The run model on its own, without a widget: three items through a real converter, paused,
// resumed and stopped; the states and flags it sets, the figures it reports (the ones the window's
// rows and mevrano-cli's console show), a stop that returns at once and a run's end that arrives
// as its report, with only whole outputs left.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "common/Mp4Profile.h"
#include "conversion/ConversionRun.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "engine/FFDecoder.h"
#include "engine/FFEncoder.h"
#include "engine/MediaLibraries.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

constexpr int64_t S = 1000000;

// What the model told about one item, in order.
struct TTrace {
  std::vector<TItemState> States;
  std::vector<int> StatePercents;
  std::vector<TItemFigures> Figures;
  // For each figures report, the percentage of the state report that followed it.
  std::vector<std::pair<int, int>> FigurePercentThenState;
  int Ended = 0;
};

class ConversionRun : public testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
    InstallDispatcher(&Dispatcher);
    Clip = MakeClip(Dir, "clip.mkv", "64x48", 20);
    ASSERT_FALSE(Clip.empty());
  }
  void TearDown() override { InstallDispatcher(nullptr); }

  TRunEvents Events() {
    TRunEvents E;
    E.State = [this](TMediaItemData& I, TItemState State, int Percent) {
      TTrace& T = Traces[&I];
      if (FiguresPending.count(&I)) {
        T.FigurePercentThenState.emplace_back(FiguresPending[&I], Percent);
        FiguresPending.erase(&I);
      }
      T.States.push_back(State);
      T.StatePercents.push_back(Percent);
    };
    E.Figures = [this](TMediaItemData& I, const TItemFigures& F) {
      Traces[&I].Figures.push_back(F);
      FiguresPending[&I] = F.Percent;
    };
    E.TaskEnded = [this](TMediaItemData& I, bool, bool, const std::string&) { ++Traces[&I].Ended; };
    E.RunPercent = [this](int P) { RunPercents.push_back(P); };
    E.RunEnded = [this](const TRunTally& T, bool Stopped) {
      ++RunsEnded;
      Tally = T;
      StoppedByUser = Stopped;
    };
    return E;
  }
  // Delivers reports until Done holds (a run that never gets there fails by the test's timeout).
  template <typename F>
  void DeliverUntil(F Done) {
    while (!Done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  }
  TItemState LastState(const TMediaItemData& I) { return Traces[&I].States.back(); }

  TQtDispatcher Dispatcher;
  TTempFolder Dir;
  std::string Clip;
  TMp4Profile Profile;
  std::map<const TMediaItemData*, TTrace> Traces;
  std::map<const TMediaItemData*, int> FiguresPending;
  std::vector<int> RunPercents;
  int RunsEnded = 0;
  TRunTally Tally;
  bool StoppedByUser = false;
  int64_t Clock = 0;
};

TEST_F(ConversionRun, ThreeItemsPausedResumedAndStopped) {
  TConversionRun Run(Events());
  Run.Now = [this] { return Clock; };
  Run.FigureIntervalUs = 0;
  Run.Encoder().ProgressInterval = 20;
  std::vector<TMediaItemData*> Items;
  for (int I = 0; I < 3; ++I) {
    TMediaItemData& Item = Run.AddItem();
    TFFDecoder Decoder;
    ASSERT_TRUE(Decoder.LoadFile(Clip, ""));
    Item.LoadMedia(Decoder);
    Item.Info().ItemName = "item" + std::to_string(I);
    Item.ApplyProfile(&Profile.P);
    Items.push_back(&Item);
  }
  ASSERT_EQ(Run.Items().size(), 3u);
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  for (TMediaItemData* Item : Items) ASSERT_TRUE(Run.Queue(*Item, Env)) << Run.LastErrorText();
  // All three at once, whatever the machine's own budget of processors would start.
  ASSERT_TRUE(Run.Start(3));
  ASSERT_TRUE(Run.Converting());
  EXPECT_FALSE(Run.Start()) << "a second start while the run goes";
  // An item with a task stays in the list.
  EXPECT_EQ(Run.TakeItem(*Items[0]), nullptr);

  // Each task's converting time counts from its first report, here at 0 s.
  DeliverUntil([&] {
    for (TMediaItemData* I : Items)
      if (Traces[I].Figures.empty() || Traces[I].States.empty()) return false;
    return true;
  });
  std::map<TMediaItemData*, size_t> FirstReports;
  for (TMediaItemData* I : Items) FirstReports[I] = Traces[I].Figures.size();
  Clock = 4 * S;
  DeliverUntil([&] {
    for (TMediaItemData* I : Items)
      if (Traces[I].Figures.size() <= FirstReports[I]) return false;
    return true;
  });
  for (TMediaItemData* I : Items) {
    EXPECT_TRUE(I->Info().Converting);
    EXPECT_EQ(LastState(*I), TItemState::Converting);
  }

  // Paused: every item says so, and paused time is no converting time.
  Run.Pause();
  EXPECT_TRUE(Run.Paused());
  for (TMediaItemData* I : Items) EXPECT_EQ(LastState(*I), TItemState::Paused);
  const TItemFigures AtPause = Run.Figures(*Items[0]);
  Clock = 1000 * S;
  const TItemFigures Later = Run.Figures(*Items[0]);
  ASSERT_GT(AtPause.Speed, 0);
  EXPECT_DOUBLE_EQ(Later.Speed, AtPause.Speed);
  EXPECT_DOUBLE_EQ(AtPause.Speed, static_cast<double>(AtPause.CurrentUs) / (4 * S));
  EXPECT_EQ(AtPause.Percent, TaskPercent(AtPause.CurrentUs, AtPause.TotalUs));
  EXPECT_EQ(AtPause.LeftUs, TimeLeftUs(AtPause.CurrentUs, AtPause.TotalUs, 4 * S));

  Run.Resume();
  EXPECT_FALSE(Run.Paused());
  for (TMediaItemData* I : Items) EXPECT_EQ(LastState(*I), TItemState::Resumed);
  Run.Pause();  // held again, so that none can finish before the stop

  // The stop returns at once: the run goes on until its tasks have ended.
  Run.Stop();
  EXPECT_TRUE(Run.Converting());
  EXPECT_EQ(RunsEnded, 0);
  for (TMediaItemData* I : Items) {
    EXPECT_TRUE(I->Info().Stopping);
    EXPECT_EQ(LastState(*I), TItemState::Stopping);
    EXPECT_TRUE(Run.HasTask(*I));
  }
  DeliverUntil([&] { return RunsEnded > 0; });
  EXPECT_EQ(RunsEnded, 1);
  EXPECT_FALSE(Run.Converting());
  EXPECT_TRUE(StoppedByUser);
  EXPECT_EQ(Tally.Stopped, 3);
  EXPECT_EQ(Tally.Finished + Tally.Failed, 0);
  for (TMediaItemData* I : Items) {
    const TTrace& T = Traces[I];
    EXPECT_EQ(T.Ended, 1);
    EXPECT_EQ(T.States.back(), TItemState::Stopped);
    EXPECT_FALSE(I->Info().Converting);
    EXPECT_FALSE(I->Info().Stopping);
    EXPECT_FALSE(Run.HasTask(*I));
    // The gauge and the figures come from one report and agree.
    ASSERT_FALSE(T.FigurePercentThenState.empty());
    for (const auto& [FigurePercent, StatePercent] : T.FigurePercentThenState)
      EXPECT_EQ(FigurePercent, StatePercent);
  }
  // The run's percentage moved with the reports, and stayed a percentage.
  ASSERT_FALSE(RunPercents.empty());
  for (int P : RunPercents) EXPECT_TRUE(P >= 0 && P <= 100) << P;
  // Only whole outputs remain.
  for (const auto& E : fs::directory_iterator(Dir.Path())) {
    if (E.path().filename() == "clip.mkv") continue;
    TFFDecoder Back;
    EXPECT_TRUE(Back.LoadFile(E.path().string(), "")) << E.path();
    EXPECT_GT(Back.VideoStreamCount(), 0) << E.path();
  }
  // Out of the run, an item may leave the list; the others keep their order.
  std::unique_ptr<TMediaItemData> Taken = Run.TakeItem(*Items[1]);
  EXPECT_EQ(Taken.get(), Items[1]);
  ASSERT_EQ(Run.Items().size(), 2u);
  EXPECT_EQ(Run.Items()[0].get(), Items[0]);
  EXPECT_EQ(Run.Items()[1].get(), Items[2]);
}

TEST_F(ConversionRun, ARunToItsEndFinishesEveryItemAndCountsItWhole) {
  TConversionRun Run(Events());
  Run.Encoder().ProgressInterval = 20;
  const std::string Short = MakeClip(Dir, "short.mkv", "64x48", 1);
  std::vector<TMediaItemData*> Items;
  for (int I = 0; I < 3; ++I) {
    TMediaItemData& Item = Run.AddItem();
    TFFDecoder Decoder;
    ASSERT_TRUE(Decoder.LoadFile(Short, ""));
    Item.LoadMedia(Decoder);
    Item.Info().ItemName = "short" + std::to_string(I);
    // The middle one has no profile: it is passed over.
    if (I != 1) Item.ApplyProfile(&Profile.P);
    Items.push_back(&Item);
  }
  TTaskOptionsEnv Env;
  Env.OutputPath = Dir.Path();
  EXPECT_TRUE(Run.Queue(*Items[0], Env));
  EXPECT_FALSE(Run.Queue(*Items[1], Env));
  EXPECT_TRUE(Run.Queue(*Items[2], Env));
  ASSERT_TRUE(Run.Start());
  DeliverUntil([&] { return RunsEnded > 0; });
  EXPECT_FALSE(StoppedByUser);
  EXPECT_EQ(Tally.Finished, 2);
  EXPECT_EQ(Run.RunPercent(), 100);
  EXPECT_EQ(Traces[Items[0]].States.back(), TItemState::Finished);
  EXPECT_EQ(Traces[Items[2]].States.back(), TItemState::Finished);
  EXPECT_TRUE(Traces[Items[1]].States.empty());
}

TEST_F(ConversionRun, ARunWithNothingToDoEndsInsideTheStart) {
  TConversionRun Run(Events());
  Run.AddItem();  // no profile
  ASSERT_TRUE(Run.Start());
  EXPECT_EQ(RunsEnded, 1);
  EXPECT_FALSE(Run.Converting());
  Run.Stop();  // nothing to stop
  EXPECT_EQ(RunsEnded, 1);
}

}  // namespace
