/*
 * Binds the converter, its logger and the queue into one run and passes their reports on to the
 * view. Items are queued first, and Start then sets them going. Commands go down to the queue,
 * while reports come back through the lambdas made in the constructor. Progress and ends pass
 * through FProgress on their way, so the figures are already current when the view hears of them.
 */
#include "conversion/ConversionRun.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <utility>

#include "conversion/ConversionQueue.h"
#include "engine/FFEncoder.h"
#include "engine/FFLogger.h"

namespace {
int64_t SteadyUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

TConversionRun::TConversionRun(TRunEvents Events, TRunLogLevel LogLevel)
    : FEvents(std::move(Events)), FEncoder(std::make_unique<TFFEncoder>()), Now(SteadyUs) {
  CreateLogger(LogLevel);
  TQueueEvents Q;
  // The lambdas capture this, which holds because the class can't be copied. Each handler is
  // tested when its report arrives, so a view may leave any of them unset.
  Q.Log = [this](const std::string& Line) {
    if (FEvents.Log) FEvents.Log(Line);
  };
  Q.State = [this](TMediaItemData& Item, TItemState State, int Percent) {
    if (FEvents.State) FEvents.State(Item, State, Percent);
  };
  Q.Progress = [this](TMediaItemData& Item, int64_t CurrentUs, int64_t TotalUs) {
    OnProgress(Item, CurrentUs, TotalUs);
  };
  Q.TaskEnded = [this](TMediaItemData& Item, bool Finished, bool Failed, const std::string& E) {
    OnTaskEnded(Item, Finished, Failed, E);
  };
  Q.RunEnded = [this] { OnRunEnded(); };
  // The queue keeps a reference to the converter, so FEncoder has to outlive it.
  FQueue = std::make_unique<TConversionQueue>(*FEncoder, std::move(Q));
}

// The queue goes first: a run still going is stopped and waited for while its items are there.
TConversionRun::~TConversionRun() {
  // The explicit reset matters: FProgress is declared after FQueue and would otherwise be
  // destroyed before it, while the queue's lambdas can still reach it.
  FQueue.reset();
  FLogger.reset();
}

void TConversionRun::CreateLogger(TRunLogLevel Level) {
  try {
    FLogger = std::make_unique<TFFLogger>();
  } catch (const std::logic_error&) {
    // FLogger stays null here, and the run works without the converter's log lines.
    return;  // another logger is in charge
  }
  FLogger->SetLevel(Level == TRunLogLevel::Errors     ? TLogLevel::llError
                    : Level == TRunLogLevel::Warnings ? TLogLevel::llWarning
                                                      : TLogLevel::llInfo);
  FLogger->OnLog = [this](uint64_t Thread, TLogLevel Lvl, const std::string& Message) {
    // Trailing line ends are cut because the log takes single lines: "done\r\n" goes on as "done".
    std::string Line = Message;
    while (!Line.empty() && (Line.back() == '\n' || Line.back() == '\r')) Line.pop_back();
    if (FEvents.Log) FEvents.Log(LoggerLine(Thread, Lvl, Line));
  };
}

TMediaItemData& TConversionRun::AddItem() {
  // Each item has its own allocation, so growth of the vector moves only pointers. The queue's
  // tasks and FProgress know an item by its address.
  FItems.push_back(std::make_unique<TMediaItemData>());
  return *FItems.back();
}

std::unique_ptr<TMediaItemData> TConversionRun::TakeItem(const TMediaItemData& Item) {
  // The queue's task holds a bare pointer to its item, so handing the item out now could leave
  // that pointer dangling.
  if (HasTask(Item)) return nullptr;
  auto It = std::find_if(FItems.begin(), FItems.end(),
                         [&](const auto& Owned) { return Owned.get() == &Item; });
  if (It == FItems.end()) return nullptr;
  // Moved out before the erase, which would otherwise destroy the item.
  std::unique_ptr<TMediaItemData> Taken = std::move(*It);
  FItems.erase(It);
  return Taken;
}

void TConversionRun::SwapItems(const TMediaItemData& A, const TMediaItemData& B) {
  auto Find = [this](const TMediaItemData& Item) {
    return std::find_if(FItems.begin(), FItems.end(),
                        [&](const auto& Owned) { return Owned.get() == &Item; });
  };
  auto IA = Find(A);
  auto IB = Find(B);
  // Swaps the owning pointers, not the items, so references held elsewhere stay valid.
  if (IA != FItems.end() && IB != FItems.end()) std::iter_swap(IA, IB);
}

bool TConversionRun::Queue(TMediaItemData& Item, const TTaskOptionsEnv& Env) {
  return FQueue->QueueItem(Item, Env);
}

bool TConversionRun::Start(int MaxAtOnce) {
  // Tested before anything is reset, so a refused start leaves the figures of the running one
  // untouched.
  if (FEncoder->Working()) return false;
  FPaused = false;
  // Must come before StartTasks: a run without tasks ends inside that call, and OnRunEnded reads
  // the tally.
  FProgress.Begin(Now());
  return FQueue->StartTasks(MaxAtOnce);
}

void TConversionRun::Pause() {
  if (!Converting()) return;
  FPaused = true;
  FProgress.Pause(Now());
  FQueue->PauseResumeAll(TItemState::Paused);
}

void TConversionRun::Resume() {
  if (!Converting()) return;
  FPaused = false;
  FProgress.Resume(Now());
  FQueue->PauseResumeAll(TItemState::Resumed);
}

void TConversionRun::Stop() {
  if (!Converting()) return;
  // FProgress learns of the stop before the tasks do, so it knows of it when their end reports
  // come in.
  FProgress.Stop();
  FQueue->StopAll();
}

bool TConversionRun::Converting() const { return FQueue->Converting(); }
bool TConversionRun::HasTask(const TMediaItemData& Item) const { return FQueue->HasTask(Item); }
size_t TConversionRun::TaskCount() const { return FQueue->TaskCount(); }
int TConversionRun::TasksAtOnce() const { return FQueue->TasksAtOnce(); }
const std::string& TConversionRun::LastOutputFile() const { return FQueue->LastOutputFile(); }
const std::string& TConversionRun::LastErrorText() const { return FQueue->LastErrorText(); }
const char* TConversionRun::BusyText() { return TConversionQueue::BusyText(); }

TItemFigures TConversionRun::Figures(const TMediaItemData& Item) const {
  return FProgress.Figures(&Item, Now());
}

void TConversionRun::OnProgress(TMediaItemData& Item, int64_t CurrentUs, int64_t TotalUs) {
  // One clock reading serves the report, the interval test and the figures, so they agree.
  const int64_t At = Now();
  // Every report is recorded, also those the interval keeps from the display. With 250000
  // microseconds an item is shown at most four times a second.
  FProgress.Report(&Item, CurrentUs, TotalUs, At);
  // Displays change at most a few times a second, however often the tasks report.
  if (!FProgress.Due(&Item, At, FigureIntervalUs)) return;
  if (FEvents.Figures && !Item.Info().Stopping) FEvents.Figures(Item, FProgress.Figures(&Item, At));
  if (FEvents.RunPercent) FEvents.RunPercent(FProgress.Percent());
}

void TConversionRun::OnTaskEnded(TMediaItemData& Item, bool Finished, bool Failed,
                                 const std::string& Error) {
  // Counted before the view is told, so a handler that asks for Tally sees this task in it.
  FProgress.Ended(&Item, Finished, Failed);
  if (FEvents.TaskEnded) FEvents.TaskEnded(Item, Finished, Failed, Error);
}

void TConversionRun::OnRunEnded() {
  // Cleared first, so a run stopped while paused no longer reads as paused in the RunEnded
  // handler.
  FPaused = false;
  if (FEvents.RunEnded) FEvents.RunEnded(FProgress.Tally(), FProgress.StoppedByUser());
}
