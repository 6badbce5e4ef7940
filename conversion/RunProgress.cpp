/*
 * Works out percentage, speed and time left from the positions that running tasks report.
 * TRunProgress keeps one pausable clock for the run and a record per task: Report stores the
 * latest position and, the first time, the clock's reading, which Figures later subtracts. Begin
 * has to come first, since the clock stands at 0 until then and speeds stay unknown. Nothing here
 * locks, so calls must not overlap between threads.
 */
#include "conversion/RunProgress.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>

#include "conversion/MediaItemData.h"

int TaskPercent(int64_t CurrentUs, int64_t TotalUs) {
  if (TotalUs <= 0) return -1;
  // Multiplying first keeps the fraction: 30 s of 120 s gives 25, where dividing first would give
  // 0.
  return static_cast<int>(std::clamp<int64_t>(CurrentUs * 100 / TotalUs, 0, 100));
}

double SpeedRatio(int64_t ConvertedUs, int64_t ActiveUs) {
  if (ConvertedUs <= 0 || ActiveUs <= 0) return -1;
  return static_cast<double>(ConvertedUs) / ActiveUs;
}

int64_t TimeLeftUs(int64_t ConvertedUs, int64_t TotalUs, int64_t ActiveUs) {
  if (TotalUs <= 0 || ConvertedUs <= 0 || ActiveUs <= 0) return -1;
  const int64_t LeftMediaUs = std::max<int64_t>(0, TotalUs - ConvertedUs);
  // The product is taken as double because two microsecond counts of an hour each already overflow
  // int64_t when multiplied.
  const double LeftUs = static_cast<double>(LeftMediaUs) * ActiveUs / ConvertedUs;
  // With 30 s of 100 s converted in 20 s, 46.7 s are left, which becomes 47 s.
  return static_cast<int64_t>((LeftUs + 999999.0) / 1000000.0) * 1000000;
}

std::string SpeedText(int64_t ConvertedUs, int64_t ActiveUs) {
  // Borrows the formatting of TItemFigures, so both ways to this text agree.
  TItemFigures F;
  F.Speed = SpeedRatio(ConvertedUs, ActiveUs);
  return F.SpeedText();
}

std::string TimeLeftText(int64_t ConvertedUs, int64_t TotalUs, int64_t ActiveUs) {
  TItemFigures F;
  F.LeftUs = TimeLeftUs(ConvertedUs, TotalUs, ActiveUs);
  return F.TimeLeftText();
}

std::string TItemFigures::SpeedText() const {
  if (Speed < 0) return std::string();
  char Text[32];
  std::snprintf(Text, sizeof Text, "×%.1f", Speed);
  return Text;
}

std::string TItemFigures::TimeLeftText() const {
  if (LeftUs < 0) return std::string();
  return QCoreApplication::translate("Conversion", "剩余 %1")
      .arg(QString::fromStdString(LengthText(LeftUs)))
      .toStdString();
}

void TActiveClock::Start(int64_t NowUs) {
  FStarted = true;
  FPaused = false;
  // FPausedSinceUs needs no reset: it is read only while FPaused is set, and Pause writes it
  // first.
  FStartUs = NowUs;
  FPausedUs = 0;
}

void TActiveClock::Pause(int64_t NowUs) {
  // A second Pause must not move FPausedSinceUs forward, or the time already paused would count as
  // converting.
  if (!FStarted || FPaused) return;
  FPaused = true;
  FPausedSinceUs = NowUs;
}

void TActiveClock::Resume(int64_t NowUs) {
  if (!FStarted || !FPaused) return;
  FPaused = false;
  FPausedUs += NowUs - FPausedSinceUs;
}

int64_t TActiveClock::ActiveUs(int64_t NowUs) const {
  if (!FStarted) return 0;
  // While paused the clock stands at the moment of the pause. Started at 0 s, paused from 10 s to
  // 15 s, it reads 15 s at 20 s.
  const int64_t End = FPaused ? FPausedSinceUs : NowUs;
  return std::max<int64_t>(0, End - FStartUs - FPausedUs);
}

void TRunProgress::Begin(int64_t NowUs) {
  FClock.Start(NowUs);
  FTasks.clear();
  FTally = TRunTally();
  FStoppedByUser = false;
}

void TRunProgress::Report(TKey Task, int64_t CurrentUs, int64_t TotalUs, int64_t NowUs) {
  TTask& T = FTasks[Task];
  // Set once only; the -1 marks a task that has not reported yet.
  if (T.StartActiveUs < 0) T.StartActiveUs = FClock.ActiveUs(NowUs);
  T.CurrentUs = CurrentUs;
  T.TotalUs = TotalUs;
}

void TRunProgress::Ended(TKey Task, bool Finished, bool Failed) {
  if (Finished) {
    ++FTally.Finished;
    TTask& T = FTasks[Task];
    // Failed and stopped tasks keep their last position, so Percent still counts them as partly
    // done.
    if (T.TotalUs > 0) T.CurrentUs = T.TotalUs;
  } else if (Failed) {
    ++FTally.Failed;
  } else {
    ++FTally.Stopped;
  }
}

TItemFigures TRunProgress::Figures(TKey Task, int64_t NowUs) const {
  TItemFigures F;
  auto It = FTasks.find(Task);
  if (It == FTasks.end()) return F;
  // A record made by Due or Ended without a report still holds -1, which counts as 0 here.
  const int64_t Active = FClock.ActiveUs(NowUs) - std::max<int64_t>(0, It->second.StartActiveUs);
  F.CurrentUs = It->second.CurrentUs;
  F.TotalUs = It->second.TotalUs;
  F.Percent = TaskPercent(F.CurrentUs, F.TotalUs);
  F.Speed = SpeedRatio(F.CurrentUs, Active);
  F.LeftUs = TimeLeftUs(F.CurrentUs, F.TotalUs, Active);
  return F;
}

int TRunProgress::Percent() const {
  int64_t Done = 0;
  int64_t Total = 0;
  for (const auto& [Key, T] : FTasks) {
    if (T.TotalUs <= 0) continue;
    // Keeps a task that runs past its stated length from making up for others. One task done with
    // 60 s and another at 30 s of 180 s give 90 / 240, so 37.
    Done += std::clamp<int64_t>(T.CurrentUs, 0, T.TotalUs);
    Total += T.TotalUs;
  }
  if (Total <= 0) return -1;
  return static_cast<int>(Done * 100 / Total);
}

bool TRunProgress::Due(TKey Task, int64_t NowUs, int64_t IntervalUs) {
  // This may create the record before the first Report; StartActiveUs stays -1, so that report
  // still marks the start.
  TTask& T = FTasks[Task];
  if (T.LastShownUs >= 0 && NowUs - T.LastShownUs < IntervalUs) return false;
  T.LastShownUs = NowUs;
  return true;
}
