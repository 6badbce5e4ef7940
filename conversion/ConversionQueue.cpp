#include "conversion/ConversionQueue.h"

#include <sys/stat.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "conversion/RunProgress.h"
#include "engine/FFDecoder.h"
#include "engine/TaskBudget.h"

namespace {
// Names drawn again when the output file appeared between the name check and its creation.
constexpr int MaxOutputDraws = 8;
}  // namespace

std::string LoggerLine(uint64_t ThreadId, TLogLevel Level, const std::string& Message) {
  return "#" + std::to_string(ThreadId) + "." + std::to_string(static_cast<int>(Level)) + ": " +
         Message;
}

void SettleUnfinishedOutput(const std::string& File, bool Failed, const TFileIdentity& Written) {
  if (File.empty()) return;
  std::error_code Ec;
  const std::filesystem::path P = std::filesystem::u8path(File);
  if (!std::filesystem::is_regular_file(P, Ec)) return;
  if (Written.Known) {
    const TFileIdentity Now = IdentityOf(File);
    if (Now.Device != Written.Device || Now.Inode != Written.Inode) return;
  }
  if (!Failed) {
    TFFDecoder Probe;
    if (Probe.LoadFile(File, "")) return;  // playable: the part converted so far stays
  }
  std::filesystem::remove(P, Ec);
}

const char* TConversionQueue::BusyText() {
  return QT_TRANSLATE_NOOP("Conversion", "转换中的任务尚未结束,请稍后再试");
}

TConversionQueue::TConversionQueue(TFFEncoder& Encoder, TQueueEvents Events)
    : FEncoder(Encoder), FEvents(std::move(Events)) {
  FEncoder.OnProgress = [this](const TProgressInfo& I) { OnProgress(I); };
  FEncoder.OnTerminate = [this](const TTerminateInfo& I) { OnTerminate(I); };
  FEncoder.OnVideoOutputHook = [this](TVideoHookInfo& I) { OnVideoOutputHook(I); };
  // The input hook and the audio hook have nothing to do.
  FEncoder.OnVideoInputHook = nullptr;
  FEncoder.OnAudioHook = nullptr;
}

TConversionQueue::~TConversionQueue() {
  // A run still going would report into a queue that is gone: it is stopped, and the converter
  // waits for its tasks (each settles its own output) without delivering their reports.
  if (FEncoder.Working()) {
    FEncoder.Stop(true);
    SettleStoppedOutputs();
  }
  FEncoder.OnProgress = nullptr;
  FEncoder.OnTerminate = nullptr;
  FEncoder.OnVideoOutputHook = nullptr;
}

size_t TConversionQueue::TaskCount() const {
  std::lock_guard<std::mutex> Guard(FTasksLock);
  return FTasks.size();
}

bool TConversionQueue::HasTask(const TMediaItemData& Item) const {
  std::lock_guard<std::mutex> Guard(FTasksLock);
  for (const auto& [Index, Task] : FTasks)
    if (Task.Item == &Item) return true;
  return false;
}

TMediaItemData* TConversionQueue::ItemOf(int TaskIndex) const {
  std::lock_guard<std::mutex> Guard(FTasksLock);
  auto It = FTasks.find(TaskIndex);
  return It == FTasks.end() ? nullptr : It->second.Item;
}

bool TConversionQueue::QueueItem(TMediaItemData& Item, const TTaskOptionsEnv& Env) {
  FLastErrorText.clear();
  FLastOutputFile.clear();
  TMediaInfo& Info = Item.Info();
  if (!Info.Profile) return false;

  auto Log = [this](const std::string& Line) {
    if (FEvents.Log) FEvents.Log(Line);
  };
  // Two tasks of one run must not get the same output name either: nothing is on disk yet.
  TTaskOptionsEnv RunEnv = Env;
  RunEnv.NameIsFree = [this, Outer = Env.NameIsFree](const std::string& Name) {
    if (FClaimedNames.count(Name)) return false;
    return Outer ? Outer(Name) : NoFileNamed(Name);
  };
  if (!RunEnv.Log) RunEnv.Log = Log;
  const TStreamFacts Source = Item.SourceStreams();
  RunEnv.Source = &Source;

  if (Info.WaterMarkEft && Info.WaterMarkEft->Applied &&
      WaterMarkTextTooLong(Info.WaterMarkEft->Text)) {
    FLastErrorText =
        "The watermark text is longer than " + std::to_string(MaxWaterMarkChars) + " characters.";
    Log("");
    Log(QCoreApplication::translate("Conversion", "***水印文字过长 (最多 %1 个字符)")
            .arg(MaxWaterMarkChars)
            .toStdString());
    Log("");
    return false;
  }
  TOutputOptions Out = BuildOutputOptions(Info, RunEnv);
  TInputOptions In = BuildInputOptions(Info);

  int Index = FEncoder.AddTask(In.InFileName, In);
  if (Index < 0) {
    FLastErrorText = FEncoder.LastErrorText();
    Log("");
    Log(QCoreApplication::translate("Conversion", "***文件打开失败: %1")
            .arg(QString::fromStdString(FLastErrorText))
            .toStdString());
    Log("");
    return false;
  }
  // The converter makes the file anew: one that appeared since the name was drawn is left alone
  // and another name drawn (quietly: the rest of the options was logged once).
  bool OutputSet = FEncoder.SetOutputFile(Index, Out.OutFileName, Out);
  TTaskOptionsEnv Redraw = RunEnv;
  Redraw.Log = nullptr;
  for (int Draw = 1; !OutputSet && Draw < MaxOutputDraws && !Out.OutFileName.empty() &&
                     !NoFileNamed(Out.OutFileName);
       ++Draw) {
    Out.OutFileName = BuildOutputOptions(Info, Redraw).OutFileName;
    OutputSet = FEncoder.SetOutputFile(Index, Out.OutFileName, Out);
  }
  if (!OutputSet) {
    FLastErrorText = FEncoder.LastErrorText();
    FEncoder.RemoveTask(Index);
    Log("");
    if (FLastErrorText == StartPastEndText)
      Log(QCoreApplication::translate("Conversion", "***开始时间超出影片长度").toStdString());
    else
      Log(QCoreApplication::translate("Conversion", "***不能进行转换, 错误: %1")
              .arg(QString::fromStdString(FLastErrorText))
              .toStdString());
    Log("");
    return false;
  }
  const TTaskCopy Copy = FEncoder.CopiedStreams(Index);
  const TCopiedStreams Copied{Copy.Video, Copy.Audio};
  Item.SetRunCopy(Copied, Copy.EncodesVideo || Copy.EncodesAudio);
  if (Copied.Any()) Log(CopyLogLine(Info.FileName, Copied));
  TTask Task;
  Task.Item = &Item;
  Task.OutFile = Out.OutFileName;
  Task.Written = IdentityOf(Out.OutFileName);
  if (Info.WaterMarkEft) Task.Painter = std::make_unique<TWaterMarkPainter>(*Info.WaterMarkEft);
  {
    std::lock_guard<std::mutex> Guard(FTasksLock);
    FTasks[Index] = std::move(Task);
  }
  FClaimedNames.insert(Out.OutFileName);
  FLastOutputFile = Out.OutFileName;
  return true;
}

bool TConversionQueue::StartTasks(int MaxAtOnce) {
  if (FEncoder.Working()) return false;
  FConverting = true;
  FPaused = false;
  size_t Count = TaskCount();
  if (Count == 0) {
    // The converter reports no end for an empty start, so the run ends here.
    EndRun();
    return true;
  }
  const int AtOnce = MaxAtOnce > 0 ? TasksMemoryHolds(MaxAtOnce, CurrentMachineShare())
                                   : DefaultTasksAtOnce();
  FAtOnce = AtOnce;
  if (FEncoder.Start(AtOnce)) {
    ShowWaiting(static_cast<size_t>(AtOnce));
  } else {
    std::string Reason = FEncoder.LastErrorText();
    if (FEvents.Log) {
      FEvents.Log("");
      FEvents.Log(QCoreApplication::translate("Conversion", "***不能进行转换, 错误: %1")
                      .arg(QString::fromStdString(Reason))
                      .toStdString());
      FEvents.Log("");
    }
    std::vector<TMediaItemData*> Items;
    {
      std::lock_guard<std::mutex> Guard(FTasksLock);
      for (auto& [Index, Task] : FTasks) Items.push_back(Task.Item);
    }
    for (TMediaItemData* Item : Items) {
      SetState(*Item, TItemState::Stopped, 0);
      if (FEvents.TaskEnded) FEvents.TaskEnded(*Item, false, true, Reason);
    }
    EndRun();
  }
  return true;
}

void TConversionQueue::SetState(TMediaItemData& Item, TItemState State, int Percent) {
  // The item's flags follow the same table the rows show; set here only.
  SetItemFlags(Item.Info(), State);
  if (FEvents.State) FEvents.State(Item, State, Percent);
}

void TConversionQueue::PauseResumeAll(TItemState State) {
  FPaused = State == TItemState::Paused;
  if (State == TItemState::Paused)
    FEncoder.Pause();
  else
    FEncoder.Resume();
  std::vector<TMediaItemData*> Items;
  {
    std::lock_guard<std::mutex> Guard(FTasksLock);
    for (auto& [Index, Task] : FTasks) Items.push_back(Task.Item);
  }
  for (TMediaItemData* Item : Items) SetState(*Item, State, 0);
}

void TConversionQueue::StopAll() {
  std::vector<TMediaItemData*> Items;
  {
    std::lock_guard<std::mutex> Guard(FTasksLock);
    for (auto& [Index, Task] : FTasks) Items.push_back(Task.Item);
  }
  for (TMediaItemData* Item : Items) {
    Item->Info().Stopping = true;
    SetState(*Item, TItemState::Stopping, 0);
  }
  // Returns at once: each task's end and then the run's end arrive as reports, which settle
  // the outputs and show the items stopped.
  FEncoder.Stop(false);
}

// The tasks past the first AtOnce (in the converter's order, which is the list's) wait.
void TConversionQueue::ShowWaiting(size_t AtOnce) {
  std::vector<std::pair<int, TMediaItemData*>> Later;
  {
    std::lock_guard<std::mutex> Guard(FTasksLock);
    size_t Position = 0;
    for (auto& [Index, Task] : FTasks)
      if (Position++ >= AtOnce) Later.emplace_back(Index, Task.Item);
  }
  for (auto& [Index, Item] : Later) {
    FWaiting.insert(Index);
    SetState(*Item, TItemState::Waiting, 0);
  }
}

void TConversionQueue::OnProgress(const TProgressInfo& Info) {
  TMediaItemData* Item = ItemOf(Info.TaskIndex);
  if (!Item) return;  // a task the run no longer knows
  if (FEvents.Progress) FEvents.Progress(*Item, Info.CurrentDuration, Info.TotalDuration);
  // Its first report: a waiting task has begun, whether or not its length is known.
  if (FWaiting.erase(Info.TaskIndex) > 0 && !Item->Info().Stopping && !FPaused)
    SetState(*Item, TItemState::Converting, 0);
  if (Info.TotalDuration <= 0) return;
  if (Item->Info().Stopping) {
    SetState(*Item, TItemState::Stopping, 0);
  } else if (!FPaused) {
    // (A report already on its way when the run was paused must not turn "暂停中" back.)
    SetState(*Item, TItemState::Converting, TaskPercent(Info.CurrentDuration, Info.TotalDuration));
  }
}

void TConversionQueue::OnTerminate(const TTerminateInfo& Info) {
  if (Info.TaskIndex < 0) {
    EndRun();
    return;
  }
  FWaiting.erase(Info.TaskIndex);
  TMediaItemData* Item = ItemOf(Info.TaskIndex);
  if (!Item) return;
  if (Info.Finished) {
    {
      std::lock_guard<std::mutex> Guard(FTasksLock);
      FTasks.erase(Info.TaskIndex);
    }
    SetState(*Item, TItemState::Finished, 100);
  } else {
    std::string OutFile;
    TFileIdentity Written;
    {
      std::lock_guard<std::mutex> Guard(FTasksLock);
      TTask& Task = FTasks[Info.TaskIndex];
      Task.Ended = true;
      OutFile = Task.OutFile;
      Written = Task.Written;
    }
    SettleUnfinishedOutput(OutFile, Info.Failed, Written);
    SetState(*Item, TItemState::Stopped, 0);
  }
  if (FEvents.TaskEnded) FEvents.TaskEnded(*Item, Info.Finished, Info.Failed, Info.ErrorText);
}

void TConversionQueue::SettleStoppedOutputs() {
  std::vector<std::pair<std::string, TFileIdentity>> Files;
  {
    std::lock_guard<std::mutex> Guard(FTasksLock);
    for (auto& [Index, Task] : FTasks)
      if (!Task.Ended) Files.emplace_back(Task.OutFile, Task.Written);
  }
  for (const auto& [File, Written] : Files) SettleUnfinishedOutput(File, false, Written);
}

void TConversionQueue::EndRun() {
  // Every task thread has ended, so every output is closed; a task the run still holds did not
  // finish (a stop before its start, a start the converter refused).
  SettleStoppedOutputs();
  std::vector<TMediaItemData*> Left;
  {
    std::lock_guard<std::mutex> Guard(FTasksLock);
    for (auto& [Index, Task] : FTasks)
      if (Task.Item->Info().Converting || Task.Item->Info().Stopping) Left.push_back(Task.Item);
  }
  for (TMediaItemData* Item : Left) SetState(*Item, TItemState::Stopped, 0);
  {
    std::lock_guard<std::mutex> Guard(FTasksLock);
    FTasks.clear();
  }
  FClaimedNames.clear();
  FWaiting.clear();
  FEncoder.ClearTasks();
  FConverting = false;
  if (FEvents.RunEnded) FEvents.RunEnded();
}

void TConversionQueue::OnVideoOutputHook(TVideoHookInfo& Info) {
  Info.Update = true;
  Info.StopHook = false;
  // Nothing drawn means nothing to copy back: the picture stays exactly as it was encoded.
  Info.HasChangedRect = true;
  Info.ChangedRect = THookRect();
  if (!Info.Bitmap) return;
  // Held while drawing, so the UI thread cannot drop the task's painter underneath.
  std::lock_guard<std::mutex> Guard(FTasksLock);
  auto It = FTasks.find(Info.TaskIndex);
  if (It == FTasks.end() || !It->second.Painter) {
    // The watermark is fixed when the task is queued: without one, no later picture gets one
    // either, so the converter may stop making a picture for this hook.
    Info.StopHook = true;
    return;
  }
  // The place is a share of the picture, not of the bars a letterbox put round it.
  const THookRect& P = Info.Picture;
  const QRect Area = P.Empty() ? QRect(0, 0, Info.Bitmap->Width, Info.Bitmap->Height)
                               : QRect(P.Left, P.Top, P.Right - P.Left, P.Bottom - P.Top);
  TPaintedRect R = It->second.Painter->Paint(*Info.Bitmap, Area);
  if (R.Empty()) return;
  Info.ChangedRect.Left = R.Left;
  Info.ChangedRect.Top = R.Top;
  Info.ChangedRect.Right = R.Left + R.Width;
  Info.ChangedRect.Bottom = R.Top + R.Height;
}
