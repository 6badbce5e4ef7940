#pragma once
// The run model the desktop window and mevrano-cli share: it owns the converter, the logger,
// the queue, the items of the list and their figures, and reports per item. A view only shows
// what it reports: the model sets an item's state flags (once per report) and computes its
// figures (percentage, speed, time left) and the run's overall percentage.
//
// All calls and reports happen on the UI thread (the dispatcher's). A stop returns at once; the
// end of the run arrives as its report (RunEnded), after every task's end.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "conversion/ItemState.h"
#include "conversion/MediaItemData.h"
#include "conversion/RunProgress.h"
#include "conversion/TaskOptions.h"

class TConversionQueue;
class TFFEncoder;
class TFFLogger;

// What the converter's log passes on to the operation log.
enum class TRunLogLevel { Errors, Warnings, Details };

struct TRunEvents {
  // One line for the operation log (the queue's refusals framed by empty lines, and the
  // converter's log lines as LoggerLine gives them).
  std::function<void(const std::string&)> Log;
  // The item's state, with its percentage for the gauge; its flags are already set.
  std::function<void(TMediaItemData&, TItemState State, int Percent)> State;
  // The item's figures while it converts, at most every FigureIntervalUs per item (none once
  // it is stopping; a display drops them when the task ends or the run is stopped).
  std::function<void(TMediaItemData&, const TItemFigures&)> Figures;
  // A task ended: Finished, Failed with the converter's ErrorText, or stopped.
  std::function<void(TMediaItemData&, bool Finished, bool Failed, const std::string& ErrorText)>
      TaskEnded;
  // The run's overall percentage (-1: no task's length known), with the figures.
  std::function<void(int Percent)> RunPercent;
  // The run is over (also at once when no task was accepted).
  std::function<void(const TRunTally& Tally, bool StoppedByUser)> RunEnded;
};

class TConversionRun {
 public:
  // The program has one logger: a second model (a test making several) logs nothing of the
  // converter's.
  explicit TConversionRun(TRunEvents Events, TRunLogLevel LogLevel = TRunLogLevel::Warnings);
  ~TConversionRun();
  TConversionRun(const TConversionRun&) = delete;
  TConversionRun& operator=(const TConversionRun&) = delete;

  // ---- the items, in the list's order. An item's address stays the same for its life.
  TMediaItemData& AddItem();
  // Takes Item out of the list and hands it over (null when it is not in the list, or still has
  // a task in the run).
  std::unique_ptr<TMediaItemData> TakeItem(const TMediaItemData& Item);
  // Swaps two items of the list (nothing when either is not in it).
  void SwapItems(const TMediaItemData& A, const TMediaItemData& B);
  const std::vector<std::unique_ptr<TMediaItemData>>& Items() const { return FItems; }

  // ---- the run
  // Queues the item's task (its options built from Env); false when it has no profile or the
  // converter refused it (logged; LastErrorText tells why).
  bool Queue(TMediaItemData& Item, const TTaskOptionsEnv& Env);
  // Starts every queued task (at most MaxAtOnce at once when > 0, and never more than the memory
  // and the address space hold). False when a run still goes
  // (nothing started; BusyText tells the user). A run with no task ends inside this call.
  bool Start(int MaxAtOnce = 0);
  void Pause();
  void Resume();
  // Asks every task to stop and returns at once; each task's end and then RunEnded follow as
  // reports. Only whole outputs remain.
  void Stop();

  bool Converting() const;
  bool Paused() const { return FPaused; }
  // The item has a task in the run that has not been settled (its row must stay).
  bool HasTask(const TMediaItemData& Item) const;
  size_t TaskCount() const;
  // How many tasks the last Start let run at once: MaxAtOnce, or fewer where the memory and the
  // address space hold no more (0 before the first start).
  int TasksAtOnce() const;
  const std::string& LastOutputFile() const;
  const std::string& LastErrorText() const;
  static const char* BusyText();

  // The figures as last reported (all unknown for an item that has not reported).
  TItemFigures Figures(const TMediaItemData& Item) const;
  int RunPercent() const { return FProgress.Percent(); }
  const TRunTally& Tally() const { return FProgress.Tally(); }

  // The converter, for its tuning knobs (threads per task, progress interval).
  TFFEncoder& Encoder() { return *FEncoder; }
  // Figures are reported at most this often per item.
  int64_t FigureIntervalUs = 250000;
  // Microseconds of a steady clock; a test may set its own.
  std::function<int64_t()> Now;

 private:
  void OnProgress(TMediaItemData& Item, int64_t CurrentUs, int64_t TotalUs);
  void OnTaskEnded(TMediaItemData& Item, bool Finished, bool Failed, const std::string& Error);
  void OnRunEnded();
  void CreateLogger(TRunLogLevel Level);

  TRunEvents FEvents;
  std::vector<std::unique_ptr<TMediaItemData>> FItems;
  std::unique_ptr<TFFEncoder> FEncoder;
  std::unique_ptr<TFFLogger> FLogger;
  std::unique_ptr<TConversionQueue> FQueue;
  TRunProgress FProgress;
  bool FPaused = false;
};
