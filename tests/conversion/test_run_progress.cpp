// The figures a converting row and the window title show beyond the percentage: speed against
// real time, time left, the run's overall percentage, how often rows are refreshed, and the
// tally the notice at the end of a run reports.

#include <gtest/gtest.h>

#include "conversion/RunProgress.h"

namespace {

constexpr int64_t S = 1000000;  // one second in microseconds

TEST(RunProgress, SpeedAndTimeLeftTexts) {
  const struct {
    int64_t Converted, Total, Active;
    const char* Speed;
    const char* Left;
  } Cases[] = {
      {10 * S, 60 * S, 5 * S, "×2.0", "剩余 00:00:25"},  // 50 s of media at twice real time
      {S, 60 * S, 4 * S, "×0.2", "剩余 00:03:56"},       // slower than real time
      {10 * S, 0, 5 * S, "×2.0", ""},                    // unknown total: speed only
      {10 * S, -1, 5 * S, "×2.0", ""},
      {10 * S, 60 * S, 0, "", ""},                        // no converting time yet
      {0, 60 * S, 5 * S, "", ""},                         // nothing converted yet
      {60 * S, 60 * S, 30 * S, "×2.0", "剩余 00:00:00"},  // at the end
      {61 * S, 60 * S, 30 * S, "×2.0", "剩余 00:00:00"},  // a report beyond the total
      {S / 2, 3 * 3600 * S, S, "×0.5", "剩余 05:59:59"},  // a long one, rounded up to seconds
      {125 * S, 200 * S, 10 * S, "×12.5", "剩余 00:00:06"},
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(SpeedText(C.Converted, C.Active), C.Speed) << C.Converted << "/" << C.Active;
    EXPECT_EQ(TimeLeftText(C.Converted, C.Total, C.Active), C.Left)
        << C.Converted << "/" << C.Total << "/" << C.Active;
  }
}

TEST(RunProgress, PausedTimeIsNotCountedAsConvertingTime) {
  TActiveClock Clock;
  EXPECT_EQ(Clock.ActiveUs(5 * S), 0);  // not started
  Clock.Start(100 * S);
  Clock.Pause(104 * S);
  EXPECT_EQ(Clock.ActiveUs(200 * S), 4 * S);  // stands still while paused
  Clock.Pause(150 * S);                       // a second pause changes nothing
  Clock.Resume(204 * S);
  Clock.Resume(210 * S);  // nor a second resume
  EXPECT_EQ(Clock.ActiveUs(210 * S), 10 * S);

  // The speed a row shows after a pause is that of the converting time alone.
  TRunProgress Run;
  int Row = 0;
  Run.Begin(0);
  Run.Report(&Row, 0, 40 * S, 0);
  Run.Report(&Row, 8 * S, 40 * S, 4 * S);
  Run.Pause(4 * S);
  EXPECT_EQ(Run.Speed(&Row, 60 * S), "×2.0");
  Run.Resume(60 * S);
  EXPECT_EQ(Run.Speed(&Row, 60 * S), "×2.0");
  EXPECT_EQ(Run.TimeLeft(&Row, 60 * S), "剩余 00:00:16");
  EXPECT_EQ(Run.Speed(&Row + 1, 60 * S), "");  // a task that never reported
}

// With more tasks than run at once, the later ones wait: their speed and time left count from
// their own first report, not from the run's start, and a pause still does not count.
TEST(RunProgress, ATaskThatWaitedCountsFromItsOwnStart) {
  TRunProgress Run;
  int First = 0, Later = 0;
  Run.Begin(0);
  Run.Report(&First, 0, 20 * S, 0);
  Run.Report(&First, 20 * S, 20 * S, 10 * S);
  EXPECT_EQ(Run.Speed(&First, 10 * S), "×2.0");
  Run.Ended(&First, true, false);
  Run.Report(&Later, 0, 20 * S, 10 * S);  // starts when the first one ends
  Run.Pause(12 * S);
  Run.Resume(30 * S);
  Run.Report(&Later, 8 * S, 20 * S, 32 * S);
  EXPECT_EQ(Run.Speed(&Later, 32 * S), "×2.0");  // 8 s in 4 s of its own converting time
  EXPECT_EQ(Run.TimeLeft(&Later, 32 * S), "剩余 00:00:06");
}

TEST(RunProgress, OverallPercentWeighsTasksByLengthAndSkipsUnknownOnes) {
  TRunProgress Run;
  int A = 0, B = 0, C = 0;
  Run.Begin(0);
  EXPECT_EQ(Run.Percent(), -1);
  Run.Report(&C, 5 * S, 0, S);  // unknown length: not part of the figure
  EXPECT_EQ(Run.Percent(), -1);
  Run.Report(&A, 10 * S, 10 * S, S);
  Run.Report(&B, 0, 30 * S, S);
  EXPECT_EQ(Run.Percent(), 25);
  Run.Report(&B, 15 * S, 30 * S, 2 * S);
  EXPECT_EQ(Run.Percent(), 62);  // 25 of 40 seconds, truncated
  Run.Ended(&B, true, false);    // finished: all of it counts
  EXPECT_EQ(Run.Percent(), 100);
  // A new run forgets the last one.
  Run.Begin(100 * S);
  EXPECT_EQ(Run.Percent(), -1);
  EXPECT_EQ(Run.Tally().Finished, 0);
}

TEST(RunProgress, RowsAreRefreshedAtMostEveryQuarterSecondEach) {
  TRunProgress Run;
  int A = 0, B = 0;
  Run.Begin(0);
  EXPECT_TRUE(Run.Due(&A, 0));
  EXPECT_FALSE(Run.Due(&A, S / 10));
  EXPECT_TRUE(Run.Due(&B, S / 10));  // each task has its own pace
  EXPECT_FALSE(Run.Due(&A, S / 4 - 1));
  EXPECT_TRUE(Run.Due(&A, S / 4));
  EXPECT_FALSE(Run.Due(&A, S / 4 + 1));
}

TEST(RunProgress, TallyCountsFinishedFailedAndStoppedTasks) {
  TRunProgress Run;
  int A = 0, B = 0, C = 0, D = 0;
  Run.Begin(0);
  Run.Ended(&A, true, false);
  Run.Ended(&B, false, true);
  Run.Ended(&C, false, false);
  Run.Ended(&D, true, false);
  EXPECT_EQ(Run.Tally().Finished, 2);
  EXPECT_EQ(Run.Tally().Failed, 1);
  EXPECT_EQ(Run.Tally().Stopped, 1);
  EXPECT_FALSE(Run.StoppedByUser());
  Run.Stop();
  EXPECT_TRUE(Run.StoppedByUser());
  Run.Begin(S);
  EXPECT_FALSE(Run.StoppedByUser());
}

}  // namespace
