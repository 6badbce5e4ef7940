#pragma once
// Delivers the engine's reports on the Qt application's thread, through its event loop. While
// an engine call waits there (a stop, an open), it goes on delivering reports and painting but
// holds user input and close requests back until the outermost waiting call has returned.

#include <memory>

#include "engine/Dispatcher.h"

class TQtDispatcher : public TDispatcher {
 public:
  TQtDispatcher();
  ~TQtDispatcher() override;
  void Post(std::function<void()> Report) override;
  void ProcessPending() override;
  bool IsUiThread() const override;
  void BeginWaiting() override;
  void EndWaiting() override;

 private:
  class TInputHold;
  std::unique_ptr<TInputHold> FHold;
};
