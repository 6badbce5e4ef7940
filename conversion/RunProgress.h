#pragma once
// What a run's progress reports tell beyond the percentage: each task's speed against real time
// and the time it still needs, the run's overall percentage (for the window title), and the
// tally of finished and failed tasks (for the notice at the end). Times are passed in, so the
// figures are plain arithmetic on microseconds; paused time never counts as converting time.

#include <cstdint>
#include <map>
#include <string>

// A task's percentage from its report: 0..100 (the last pictures may end a little past the
// source's stated length, so it stops at 100); -1 when the length is unknown (0 or less).
int TaskPercent(int64_t CurrentUs, int64_t TotalUs);
// Media time converted per wall time spent converting; below 0 while either is unknown
// (nothing converted yet, or no converting time has passed).
double SpeedRatio(int64_t ConvertedUs, int64_t ActiveUs);
// What is left of TotalUs at the speed so far, rounded up to whole seconds (0 means done); -1
// when the total is unknown (0 or less) or the speed is.
int64_t TimeLeftUs(int64_t ConvertedUs, int64_t TotalUs, int64_t ActiveUs);
// "×N.N" of SpeedRatio; empty while it is unknown.
std::string SpeedText(int64_t ConvertedUs, int64_t ActiveUs);
// "剩余 hh:mm:ss" of TimeLeftUs; empty while it is unknown.
std::string TimeLeftText(int64_t ConvertedUs, int64_t TotalUs, int64_t ActiveUs);

// What a converting item shows beyond its state: the figures of its last report. The window's
// rows and mevrano-cli's console both show these, each in its own words.
struct TItemFigures {
  int64_t CurrentUs = 0;
  int64_t TotalUs = 0;  // 0 or less: unknown
  int Percent = -1;     // TaskPercent
  double Speed = -1;    // SpeedRatio
  int64_t LeftUs = -1;  // TimeLeftUs
  std::string SpeedText() const;
  std::string TimeLeftText() const;
};

// A stopwatch that can be paused: the converting time of a run.
class TActiveClock {
 public:
  void Start(int64_t NowUs);
  void Pause(int64_t NowUs);
  void Resume(int64_t NowUs);
  // Converting time from Start to NowUs, paused spans left out; 0 before Start.
  int64_t ActiveUs(int64_t NowUs) const;
  bool Paused() const { return FPaused; }

 private:
  bool FStarted = false;
  bool FPaused = false;
  int64_t FStartUs = 0;
  int64_t FPausedSinceUs = 0;
  int64_t FPausedUs = 0;
};

struct TRunTally {
  int Finished = 0;
  int Failed = 0;
  int Stopped = 0;  // ended by a stop (also the tasks a failed start never ran)
};

// One run: one clock, paused with the run; each task's converting time counts from its first
// report, since a task may wait in the run until others end. Tasks are told apart by a key (the
// item the queue reports about).
class TRunProgress {
 public:
  using TKey = const void*;
  // A new run begins at NowUs: figures and tally of the last run are forgotten.
  void Begin(int64_t NowUs);
  void Pause(int64_t NowUs) { FClock.Pause(NowUs); }
  void Resume(int64_t NowUs) { FClock.Resume(NowUs); }
  // The user stopped the run.
  void Stop() { FStoppedByUser = true; }

  // A progress report of a task at NowUs; its first report is the task's start.
  void Report(TKey Task, int64_t CurrentUs, int64_t TotalUs, int64_t NowUs);
  // A task ended; a finished task counts as wholly converted in the overall percentage.
  void Ended(TKey Task, bool Finished, bool Failed);

  // The task's figures at NowUs (all unknown for a task that never reported).
  TItemFigures Figures(TKey Task, int64_t NowUs) const;
  std::string Speed(TKey Task, int64_t NowUs) const { return Figures(Task, NowUs).SpeedText(); }
  std::string TimeLeft(TKey Task, int64_t NowUs) const {
    return Figures(Task, NowUs).TimeLeftText();
  }
  // The run's percentage over the tasks whose length is known (each weighted by its length);
  // -1 while no task's length is known.
  int Percent() const;
  // Rows are refreshed at most every IntervalUs per task: true (and remembered) when that long
  // has passed since the last true for Task.
  bool Due(TKey Task, int64_t NowUs, int64_t IntervalUs = 250000);

  const TRunTally& Tally() const { return FTally; }
  bool StoppedByUser() const { return FStoppedByUser; }

 private:
  struct TTask {
    int64_t CurrentUs = 0;
    int64_t TotalUs = 0;
    int64_t LastShownUs = -1;
    int64_t StartActiveUs = -1;  // the run's converting time at the task's first report
  };
  TActiveClock FClock;
  std::map<TKey, TTask> FTasks;
  TRunTally FTally;
  bool FStoppedByUser = false;
};
