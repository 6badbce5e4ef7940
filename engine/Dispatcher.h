#pragma once
// Reports of the engine (progress, task end, log lines, file open, position) are made on the
// engine's own threads but must reach their handlers on the UI thread. The engine hands every
// report to the installed dispatcher, which queues it there; the engine never touches a widget.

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
  // Runs what is queued for the UI thread (and, in a GUI, painting and the other window events
  // that are no user input). Called by engine calls that wait on the UI thread, so handlers can
  // run inside them.
  virtual void ProcessPending() = 0;
  // True on the thread whose queue Post feeds.
  virtual bool IsUiThread() const = 0;
  // Bracket a waiting call on the UI thread; they nest. A GUI dispatcher holds user input and
  // close requests back in between, so a click or a window close cannot act inside a stop:
  // they are handled once the outermost waiting call has returned.
  virtual void BeginWaiting() {}
  virtual void EndWaiting() {}
};

// The dispatcher in use; the built-in queue dispatcher until the application installs another.
TDispatcher& GetDispatcher();
// Installs D (not owned; must outlive the engine's objects); nullptr restores the built-in one.
void InstallDispatcher(TDispatcher* D);

// An engine call waiting for its threads (a stop, an open). On the UI thread it delivers the
// reports queued meanwhile while it waits; elsewhere it only waits.
class TWaitingCall {
 public:
  TWaitingCall();
  ~TWaitingCall();
  TWaitingCall(const TWaitingCall&) = delete;
  TWaitingCall& operator=(const TWaitingCall&) = delete;
  // Delivers what is queued, then asks Done, which may wait up to Slice itself; again until
  // Done holds.
  void Until(const std::function<bool(std::chrono::milliseconds)>& Done,
             std::chrono::milliseconds Slice);
  // Delivers what is queued now.
  void Deliver();

 private:
  TDispatcher& FDispatcher;
  const bool FOnUiThread;
};

// The built-in dispatcher, for programs without an event loop (the command-line drivers and
// tests): its UI thread is the thread that created it, which pumps it with ProcessPending or
// WaitAndProcess.
class TQueueDispatcher : public TDispatcher {
 public:
  TQueueDispatcher();
  void Post(std::function<void()> Report) override;
  void ProcessPending() override;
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
