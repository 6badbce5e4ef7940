#include "conversion/QtDispatcher.h"

#include <QCoreApplication>
#include <QThread>
#include <utility>

#include "conversion/QueuedHandOff.h"

void TQtDispatcher::Post(std::function<void()> Report) {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App) return;  // no application any more: the report has no one to reach
  // The hand-off is captured after the report, so it is destroyed first (ThreadSanitizer then
  // sees the report's end ordered after its run, on whichever thread Qt drops it).
  QMetaObject::invokeMethod(
      App,
      [Report = std::move(Report), HandOff = TQueuedHandOff()] {
        HandOff.Arrive();
        Report();
        HandOff.Leave();
      },
      Qt::QueuedConnection);
}

bool TQtDispatcher::IsUiThread() const {
  QCoreApplication* App = QCoreApplication::instance();
  return App && QThread::currentThread() == App->thread();
}
