/*
 * Queues callables from any thread and runs them in batches on the thread that pumps the queue.
 * GetDispatcher gives the installed dispatcher or, with none, a built-in one. FLock guards the
 * queue, and FArrived wakes a pump that waits.
 */
#include "engine/Dispatcher.h"

#include <atomic>

namespace {
// Built on the first call, so the thread that makes it counts as the UI thread until
// AdoptCurrentThread changes that.
TQueueDispatcher& BuiltIn() {
  static TQueueDispatcher D;
  return D;
}
std::atomic<TDispatcher*> GInstalled{nullptr};
}  // namespace

TDispatcher& GetDispatcher() {
  TDispatcher* D = GInstalled.load();
  return D ? *D : BuiltIn();
}

void InstallDispatcher(TDispatcher* D) { GInstalled.store(D); }

TQueueDispatcher::TQueueDispatcher() : FUiThread(std::this_thread::get_id()) {}

void TQueueDispatcher::Post(std::function<void()> Report) {
  {
    std::lock_guard<std::mutex> L(FLock);
    FQueue.push_back(std::move(Report));
  }
  FArrived.notify_all();
}

void TQueueDispatcher::ProcessPending() { WaitAndProcess(std::chrono::milliseconds(0)); }

bool TQueueDispatcher::IsUiThread() const { return std::this_thread::get_id() == FUiThread; }

void TQueueDispatcher::AdoptCurrentThread() {
  std::lock_guard<std::mutex> L(FLock);
  FUiThread = std::this_thread::get_id();
}

int TQueueDispatcher::WaitAndProcess(std::chrono::milliseconds Timeout) {
  std::deque<std::function<void()>> Batch;
  {
    std::unique_lock<std::mutex> L(FLock);
    if (FQueue.empty() && Timeout.count() > 0)
      FArrived.wait_for(L, Timeout, [this] { return !FQueue.empty(); });
    // Reports posted while this batch runs land in the emptied queue and wait for the next call.
    Batch.swap(FQueue);
  }
  // Run outside the lock: a report may post further reports.
  for (auto& Report : Batch) Report();
  return static_cast<int>(Batch.size());
}
