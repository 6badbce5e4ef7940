#include "conversion/RunProgress.h"

#include <algorithm>
#include <cstdio>

#include "conversion/MediaItemData.h"

std::string SpeedText(int64_t ConvertedUs, int64_t ActiveUs) {
  if (ConvertedUs <= 0 || ActiveUs <= 0) return std::string();
  char Text[32];
  std::snprintf(Text, sizeof Text, "×%.1f", static_cast<double>(ConvertedUs) / ActiveUs);
  return Text;
}

std::string TimeLeftText(int64_t ConvertedUs, int64_t TotalUs, int64_t ActiveUs) {
  if (TotalUs <= 0 || ConvertedUs <= 0 || ActiveUs <= 0) return std::string();
  const int64_t LeftMediaUs = std::max<int64_t>(0, TotalUs - ConvertedUs);
  // Left media time at the speed so far; rounded up to whole seconds, so "0" means done.
  const double LeftUs = static_cast<double>(LeftMediaUs) * ActiveUs / ConvertedUs;
  const int64_t Seconds = static_cast<int64_t>((LeftUs + 999999.0) / 1000000.0);
  return "剩余 " + LengthText(Seconds * 1000000);
}

void TActiveClock::Start(int64_t NowUs) {
  FStarted = true;
  FPaused = false;
  FStartUs = NowUs;
  FPausedUs = 0;
}

void TActiveClock::Pause(int64_t NowUs) {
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
  const int64_t End = FPaused ? FPausedSinceUs : NowUs;
  return std::max<int64_t>(0, End - FStartUs - FPausedUs);
}

void TRunProgress::Begin(int64_t NowUs) {
  FClock.Start(NowUs);
  FTasks.clear();
  FTally = TRunTally();
  FStoppedByUser = false;
}

void TRunProgress::Report(TKey Task, int64_t CurrentUs, int64_t TotalUs) {
  TTask& T = FTasks[Task];
  T.CurrentUs = CurrentUs;
  T.TotalUs = TotalUs;
}

void TRunProgress::Ended(TKey Task, bool Finished, bool Failed) {
  if (Finished) {
    ++FTally.Finished;
    TTask& T = FTasks[Task];
    if (T.TotalUs > 0) T.CurrentUs = T.TotalUs;
  } else if (Failed) {
    ++FTally.Failed;
  } else {
    ++FTally.Stopped;
  }
}

std::string TRunProgress::Speed(TKey Task, int64_t NowUs) const {
  auto It = FTasks.find(Task);
  if (It == FTasks.end()) return std::string();
  return SpeedText(It->second.CurrentUs, FClock.ActiveUs(NowUs));
}

std::string TRunProgress::TimeLeft(TKey Task, int64_t NowUs) const {
  auto It = FTasks.find(Task);
  if (It == FTasks.end()) return std::string();
  return TimeLeftText(It->second.CurrentUs, It->second.TotalUs, FClock.ActiveUs(NowUs));
}

int TRunProgress::Percent() const {
  int64_t Done = 0;
  int64_t Total = 0;
  for (const auto& [Key, T] : FTasks) {
    if (T.TotalUs <= 0) continue;
    Done += std::clamp<int64_t>(T.CurrentUs, 0, T.TotalUs);
    Total += T.TotalUs;
  }
  if (Total <= 0) return -1;
  return static_cast<int>(Done * 100 / Total);
}

bool TRunProgress::Due(TKey Task, int64_t NowUs, int64_t IntervalUs) {
  TTask& T = FTasks[Task];
  if (T.LastShownUs >= 0 && NowUs - T.LastShownUs < IntervalUs) return false;
  T.LastShownUs = NowUs;
  return true;
}
