#pragma once
// The queueing rules of one conversion run: every item with a profile becomes one task of the
// converter, as many run at once as the machine allows while the others wait in the list's
// order, each task's progress and end are reported per item, and the video output hook draws
// each item's watermark. TConversionRun (the run model the window and mevrano-cli share) drives
// its conversions through this class.
//
// All calls and all reports happen on the UI thread (the dispatcher's), except the hook, which
// runs on the conversion threads; the task table is locked for it.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "conversion/FileIdentity.h"
#include "conversion/ItemState.h"
#include "conversion/MediaItemData.h"
#include "conversion/TaskOptions.h"
#include "conversion/WaterMarkPainter.h"
#include "engine/FFEncoder.h"
#include "engine/FFLogger.h"

// A logger message as the operation log shows it: "#" thread "." level ": " message.
std::string LoggerLine(uint64_t ThreadId, TLogLevel Level, const std::string& Message);

// Only whole outputs remain after a task that did not finish: a failed task's file is removed; a
// stopped task's file stays when it reads back as media (the converter wrote its trailer), else
// it is removed. The window and mevrano-cli both get this through the queue. Only the file the
// task made is removed: with Written (the file's identity when it was made), a file put in its
// place since (the user's own, moved onto the name) is left alone.
void SettleUnfinishedOutput(const std::string& File, bool Failed,
                            const TFileIdentity& Written = TFileIdentity());

struct TQueueEvents {
  // One line for the operation log.
  std::function<void(const std::string&)> Log;
  // The item's row shows State with Percent (SetState). The item's Converting and Stopping
  // flags are already set for the state when this is called.
  std::function<void(TMediaItemData&, TItemState State, int Percent)> State;
  // A task ended: Finished (ran to its end), Failed with the converter's ErrorText, or stopped.
  std::function<void(TMediaItemData&, bool Finished, bool Failed, const std::string& ErrorText)>
      TaskEnded;
  // Progress with the converter's raw figures (for displays that show speed and time left).
  std::function<void(TMediaItemData&, int64_t CurrentUs, int64_t TotalUs)> Progress;
  // The run is over (also at once when no task was accepted).
  std::function<void()> RunEnded;
};

class TConversionQueue {
 public:
  TConversionQueue(TFFEncoder& Encoder, TQueueEvents Events);
  ~TConversionQueue();

  // Builds the item's options (output first, then input) and queues one task. Items without a
  // profile are passed over silently (false). A refusal of the converter is logged framed by
  // empty lines, and the item stays as it was (false).
  bool QueueItem(TMediaItemData& Item, const TTaskOptionsEnv& Env);
  // Starts the queued tasks, as many at once as the machine allows (or MaxAtOnce when > 0, as far
  // as the memory and the address space hold them: see TasksAtOnce()); the others show "等待中" and start in order as running ones end. Returns false when the
  // converter still has a run going (nothing started; the list shows BusyText). A run with no
  // task ends at once: RunEnded is called before this returns, and Converting() is false after
  // it, so a caller sets up its running state before the call or checks Converting() after.
  // A converter that refuses to start ends every task as failed with its reason.
  bool StartTasks(int MaxAtOnce = 0);
  // Paused pauses, any other state resumes; every item still in the run gets that state.
  void PauseResumeAll(TItemState State);
  // Marks every item of the run Stopping and asks every task to stop; returns at once. Each
  // task's end report settles its output and shows its item stopped; the end-of-run report
  // follows, and with it RunEnded.
  void StopAll();

  bool Converting() const { return FConverting; }
  // Tasks accepted and not yet finished.
  size_t TaskCount() const;
  // How many tasks the last StartTasks let run at once (0 before the first).
  int TasksAtOnce() const { return FAtOnce; }
  // Item has a task in the run that has not finished (also a stopped or failed one, until the
  // run ends): its row must stay, since the run still reports about it.
  bool HasTask(const TMediaItemData& Item) const;
  // The output file of the last item QueueItem queued.
  const std::string& LastOutputFile() const { return FLastOutputFile; }
  // The converter's reason for the last item QueueItem could not queue.
  const std::string& LastErrorText() const { return FLastErrorText; }
  // The message of a refused start: a run is still going.
  // A key of the "Conversion" texts: the window and mevrano-cli put it into words.
  static const char* BusyText();

 private:
  struct TTask {
    TMediaItemData* Item = nullptr;
    std::unique_ptr<TWaterMarkPainter> Painter;
    std::string OutFile;
    TFileIdentity Written;  // the file the converter made for it
    bool Ended = false;     // its end was reported (and its output settled)
  };
  void ShowWaiting(size_t AtOnce);
  // Once every task thread has ended: the tasks still in the table whose end was not reported
  // did not finish.
  void SettleStoppedOutputs();
  TMediaItemData* ItemOf(int TaskIndex) const;
  void SetState(TMediaItemData& Item, TItemState State, int Percent);
  void OnProgress(const TProgressInfo& Info);
  void OnTerminate(const TTerminateInfo& Info);
  void OnVideoOutputHook(TVideoHookInfo& Info);
  void EndRun();

  TFFEncoder& FEncoder;
  TQueueEvents FEvents;
  mutable std::mutex FTasksLock;
  std::map<int, TTask> FTasks;
  std::set<std::string> FClaimedNames;
  std::set<int> FWaiting;  // tasks shown "等待中" until their first report
  std::string FLastErrorText;
  std::string FLastOutputFile;
  bool FConverting = false;
  bool FPaused = false;
  int FAtOnce = 0;
};
