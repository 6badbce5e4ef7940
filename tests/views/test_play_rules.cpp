// The preview player's plain rules: the seek guard over sequences of reports and user changes,
// the seek bar mapping, the end-of-media check, the proportion table.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "views/UnitPlayRules.h"

namespace {

// Times here are in microseconds, so 3723 * Second + 999999 reads as 01:02:03 in the caption test.
constexpr int64_t Second = 1000000;

// The panel's seek bar as far as the guard is concerned: a bar that raises its change handler
// only when its position really changes, a player that records the seeks asked of it.
struct TSeekModel {
  int Max = 224;
  int64_t Duration = 10 * Second;
  int Value = 0;
  TSeekGuard Guard;
  std::vector<int64_t> Seeks;

  void SetValue(int V) {
    // An unchanged position must not reach the guard. The case where a report leaves the bar where
    // it is depends on this.
    if (V == Value) return;
    Value = V;
    // Every real change asks the guard, whoever made it. Without that question, each report that
    // moved the bar would also seek the player.
    if (Guard.BarChanged()) Seeks.push_back(SeekBarTime(Value, Max, Duration));
  }
  // The guard is set last so that it is still set when the first report comes. Set before the
  // reset, it could be used up by the bar's own move to 0.
  void FileOpened() {
    SetValue(0);
    Guard.Set();
  }
  void Report(int64_t Pts) {
    // The time check must come first, since PositionArrived() changes the guard. If a report of
    // -40000 got that far, it would use up the guard set on opening, and the report at 1 s would
    // move the bar to 22 instead of leaving it at 0.
    if (ReportMovesSeekBar(Pts, Duration) && Guard.PositionArrived())
      SetValue(SeekBarPosition(Pts, Max, Duration));
  }
};

struct TStep {
  char Kind;      // 'r' position report, 'u' user moves the bar
  int64_t Value;  // report time, or bar position
  int BarAfter;
  // Running total of seeks since the file was opened, not the number made by this step.
  int SeeksAfter;
};

struct TGuardCase {
  const char* Name;
  std::vector<TStep> Steps;
};

// In the dragging case the change to 50 seeks and sets the guard, the change to 60 only clears it,
// and 70 seeks again. In the case after it, 1.02 s still maps to 22, so no bar change clears the
// guard. The report at 2 s is dropped in its place, and the one at 3 s moves the bar to 67.
TEST(PlayRulesTest, SeekGuardOverSequences) {
  const TGuardCase Cases[] = {
      {"the first report after opening leaves the bar alone, later ones move it without seeking",
       {{'r', 1 * Second, 0, 0}, {'r', 2 * Second, 44, 0}, {'r', 3 * Second, 67, 0}}},
      {"a user's seek is not pulled back by the next report",
       {{'r', 0, 0, 0},
        {'r', 1 * Second, 22, 0},
        {'u', 112, 112, 1},
        {'r', 1 * Second + 40000, 112, 1},
        {'r', 5 * Second + 500000, 123, 1}}},
      {"while dragging, only every other change seeks",
       {{'r', 0, 0, 0},
        {'r', 1 * Second, 22, 0},
        {'u', 50, 50, 1},
        {'u', 60, 60, 1},
        {'u', 70, 70, 2}}},
      {"a report that leaves the bar where it is keeps the guard for the next one",
       {{'r', 0, 0, 0},
        {'r', 1 * Second, 22, 0},
        {'r', 1 * Second + 20000, 22, 0},
        {'r', 2 * Second, 22, 0},
        {'r', 3 * Second, 67, 0}}},
      {"negative times never move the bar",
       {{'r', -40000, 0, 0}, {'r', 1 * Second, 0, 0}, {'r', -1, 0, 0}, {'r', 2 * Second, 44, 0}}},
  };
  for (const TGuardCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    // A fresh model for each case, so no guard state or seek count carries over.
    TSeekModel M;
    M.FileOpened();
    for (size_t I = 0; I < C.Steps.size(); ++I) {
      SCOPED_TRACE("step " + std::to_string(I));
      const TStep& S = C.Steps[I];
      if (S.Kind == 'r')
        M.Report(S.Value);
      else
        M.SetValue(static_cast<int>(S.Value));
      EXPECT_EQ(M.Value, S.BarAfter);
      EXPECT_EQ(static_cast<int>(M.Seeks.size()), S.SeeksAfter);
    }
  }
}

TEST(PlayRulesTest, UserSeekGoesToTheBarsTime) {
  TSeekModel M;
  M.FileOpened();
  M.Report(0);  // clears the guard
  M.SetValue(112);
  // Stops the test here if there was no seek, as the next line reads the first element.
  ASSERT_EQ(M.Seeks.size(), 1u);
  EXPECT_EQ(M.Seeks[0], 5 * Second);
}

// Both directions multiply before dividing and truncate: 9999999 * 224 / 10000000 is 223.99,
// giving 223. A zero Duration or a zero Max must give 0 rather than divide by zero.
TEST(PlayRulesTest, SeekBarMappingUses64BitProducts) {
  const int64_t TenHours = 36000 * Second;
  struct TCase {
    int64_t Pts;
    int Max;
    int64_t Duration;
    int Position;
  } const Positions[] = {
      {0, 224, 10 * Second, 0},
      {5 * Second, 224, 10 * Second, 112},
      {9999999, 224, 10 * Second, 223},  // truncated, not rounded
      {10 * Second, 224, 10 * Second, 224},
      {11 * Second, 224, 10 * Second, 224},  // past the end stays at the end
      {TenHours / 2, 224, TenHours, 112},    // 1.8e10 * 224 needs 64 bits
      {TenHours - 1, 224, TenHours, 223},
      {5 * Second, 224, 0, 0},  // unknown duration
  };
  for (const auto& C : Positions) {
    SCOPED_TRACE(C.Pts);
    EXPECT_EQ(SeekBarPosition(C.Pts, C.Max, C.Duration), C.Position);
  }
  struct TBack {
    int Position;
    int Max;
    int64_t Duration;
    int64_t Time;
  } const Times[] = {
      {0, 224, 10 * Second, 0},       {112, 224, 10 * Second, 5 * Second},
      {1, 224, 10 * Second, 44642},  // 10e6 / 224, truncated
      {224, 224, TenHours, TenHours}, {223, 224, TenHours, 35839285714},
      {100, 0, 10 * Second, 0},
  };
  for (const auto& C : Times) {
    SCOPED_TRACE(C.Position);
    EXPECT_EQ(SeekBarTime(C.Position, C.Max, C.Duration), C.Time);
  }
  EXPECT_FALSE(ReportMovesSeekBar(-1, 10 * Second));
  EXPECT_FALSE(ReportMovesSeekBar(Second, 0));
  EXPECT_TRUE(ReportMovesSeekBar(0, 10 * Second));
}

// The end is reached when both captions are equal, so it comes up to a second early. For 10.6 s
// the caption is 00:00:10, which a report of 10.000001 s already matches, while 9.999999 s still
// reads 00:00:09.
TEST(PlayRulesTest, EndOfMediaIsReadFromTheDisplayedTexts) {
  struct TCase {
    const char* Name;
    int64_t Duration;
    int64_t Pts;
    bool End;
  } const Cases[] = {
      {"shorter than a second: the first report", 800000, 40000, true},
      {"unknown duration: the first report", 0, 0, true},
      {"within the last second", 10 * Second + 600000, 10 * Second + 1, true},
      {"before the last second", 10 * Second + 600000, 10 * Second - 1, false},
      {"exactly at a whole duration", 10 * Second, 10 * Second, true},
      {"an hour long", 3600 * Second + 5, 3599 * Second, false},
      {"negative time reads as zero", 500000, -1, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_EQ(EndOfMediaReached(PlayTimeCaption(C.Pts), PlayTimeCaption(C.Duration)), C.End);
  }
  EXPECT_EQ(PlayTimeCaption(3723 * Second + 999999), "01:02:03");
  EXPECT_EQ(PlayTimeCaption(0), "00:00:00");
  EXPECT_EQ(FileOpenLine(10 * Second + 500000, 640, 480),
            "Duration: 00:00:10, Resolution: 640x480");
  // An unknown size of -1 is printed as it is.
  EXPECT_EQ(FileOpenLine(3 * Second, -1, -1), "Duration: 00:00:03, Resolution: -1x-1");
}

TEST(PlayRulesTest, ProportionTable) {
  const std::vector<std::string> Captions = {"原始比例",  "适应屏幕",    "4:3 视图",
                                             "16:9 视图", "1.85:1 视图", "2.35:1 视图"};
  ASSERT_EQ(ProportionCaptions().size(), Captions.size());
  for (size_t I = 0; I < Captions.size(); ++I) EXPECT_EQ(ProportionCaptions()[I], Captions[I]);
  // Compared exactly, so these must be the same float values as in the table. The loop runs to
  // ProportionCount, so a new proportion needs an entry here too.
  const float Values[] = {0.0f, -1.0f, 1.3333334f, 1.7777778f, 1.85f, 2.35f};
  for (int I = 0; I < ProportionCount; ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(ProportionAspect(I), Values[I]);
  }
  // An index outside the table, on either side, gives the same 0 as the first entry.
  EXPECT_EQ(ProportionAspect(-1), 0.0f);
  EXPECT_EQ(ProportionAspect(6), 0.0f);
}

TEST(PlayRulesTest, ItemChangeStopsUnlessSteppingOrEnded) {
  using S = TPlayState;
  const std::pair<S, bool> Cases[] = {{S::psPlay, true}, {S::psPause, true}, {S::psResume, true},
                                      {S::psStop, true}, {S::psStep, false}, {S::psEnd, false}};
  for (const auto& [State, Stops] : Cases) EXPECT_EQ(ItemChangeStopsPlayer(State), Stops);
}

TEST(PlayRulesTest, PlayPauseImageSwitch) {
  EXPECT_EQ(NextPlayPauseImage(PlayImage::Pause), PlayImage::Play);
  EXPECT_EQ(NextPlayPauseImage(PlayImage::Play), PlayImage::Pause);
  // Not a plain toggle: Stop leads to Pause, just as Play does.
  EXPECT_EQ(NextPlayPauseImage(PlayImage::Stop), PlayImage::Pause);
}

// After a user's seek the bar ignores the reports from before it, until one lands near the
// target or so many came that the seek must have been lost.
TEST(SeekFollow, WaitsForAReportNearTheTarget) {
  struct TCase {
    const char* Name;
    std::vector<int64_t> Reports;  // after a seek to 7 s
    std::vector<bool> Follows;
  };
  // Near is inclusive on both sides of the target: a distance of exactly Near is followed, one
  // microsecond more is not. Reports ahead of the target count as stale too, as 9 s does here.
  const std::vector<TCase> Cases = {
      {"stale then landed",
       {1 * Second, 7 * Second + 100000, 7 * Second + 200000},
       {false, true, true}},
      {"backwards, stale ahead", {9 * Second, 7 * Second - 400000}, {false, true}},
      {"just outside", {7 * Second + TSeekFollow::Near + 1}, {false}},
      {"just inside", {7 * Second - TSeekFollow::Near}, {true}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TSeekFollow F;
    EXPECT_TRUE(F.Follows(0)) << "no seek: every report";
    F.Sought(7 * Second);
    EXPECT_EQ(F.Target(), 7 * Second);
    for (size_t I = 0; I < C.Reports.size(); ++I)
      EXPECT_EQ(F.Follows(C.Reports[I]), C.Follows[I]) << I;
  }
  // With the same far-off report repeated, GiveUpAfter - 1 of them are ignored and the next one is
  // followed, which also ends the waiting. The limit of 1000 keeps the loop from running forever
  // if the follower never gives up.
  TSeekFollow Lost;
  Lost.Sought(7 * Second);
  int Ignored = 0;
  while (!Lost.Follows(Second) && Ignored < 1000) ++Ignored;
  EXPECT_EQ(Ignored, TSeekFollow::GiveUpAfter - 1);
  EXPECT_FALSE(Lost.Waiting());
  // Starts a new wait, so that the report at 0, 3 s away from the target, can be followed only
  // because of Reset().
  Lost.Sought(Second * 3);
  Lost.Reset();
  EXPECT_TRUE(Lost.Follows(0)) << "reset by a stop or an open";
}

}  // namespace
