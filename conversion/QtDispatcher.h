#pragma once
// Delivers the engine's reports on the Qt application's thread, through its event loop.

#include "engine/Dispatcher.h"

class TQtDispatcher : public TDispatcher {
 public:
  void Post(std::function<void()> Report) override;
  bool IsUiThread() const override;
};
