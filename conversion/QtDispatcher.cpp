#include "conversion/QtDispatcher.h"

#include <QCoreApplication>
#include <QThread>

void TQtDispatcher::Post(std::function<void()> Report) {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App) return;  // no application any more: the report has no one to reach
  QMetaObject::invokeMethod(App, std::move(Report), Qt::QueuedConnection);
}

void TQtDispatcher::ProcessPending() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

bool TQtDispatcher::IsUiThread() const {
  QCoreApplication* App = QCoreApplication::instance();
  return App && QThread::currentThread() == App->thread();
}
