#pragma once
// Reports of the engine (progress, task end, log lines, file open, position) are made on the
// engine's own threads but must reach their handlers on the UI thread. The engine hands every
// report to the installed dispatcher, which queues it there; the engine never touches a widget.
// No engine call runs queued reports itself: a stop asks and returns, and the end it asked for
// arrives as a report like any other.

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class TDispatcher {
 public:
  virtual ~TDispatcher() = default;
  // Queues Report to run on the UI thread. Safe from any thread.
  virtual void Post(std::function<void()> Report) = 0;
  // True on the thread whose queue Post feeds.
  virtual bool IsUiThread() const = 0;
};

// The dispatcher in use; the built-in queue dispatcher until the application installs another.
TDispatcher& GetDispatcher();
// Installs D (not owned; must outlive the engine's objects); nullptr restores the built-in one.
void InstallDispatcher(TDispatcher* D);

// The built-in dispatcher, for programs without an event loop (the command-line drivers and
// tests): its UI thread is the thread that created it, which pumps it with ProcessPending or
// WaitAndProcess.
class TQueueDispatcher : public TDispatcher {
 public:
  TQueueDispatcher();
  void Post(std::function<void()> Report) override;
  // Runs what is queued now.
  void ProcessPending();
  bool IsUiThread() const override;
  // Waits up to Timeout for a report, then runs everything queued. Returns the number run.
  int WaitAndProcess(std::chrono::milliseconds Timeout);
  // Makes the calling thread the one whose queue this is.
  void AdoptCurrentThread();

 private:
  std::mutex FLock;
  std::condition_variable FArrived;
  std::deque<std::function<void()>> FQueue;
  std::thread::id FUiThread;
};
