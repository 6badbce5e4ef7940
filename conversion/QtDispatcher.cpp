#include "conversion/QtDispatcher.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <utility>
#include <vector>

#include "conversion/QueuedHandOff.h"

namespace {
// Reports of the engine running right now on the UI thread (they nest when a handler waits).
// What a handler does itself is its own business: only what reaches the program at the level
// of the waiting call is held back.
int GReportsRunning = 0;

struct TReportScope {
  TReportScope() { ++GReportsRunning; }
  ~TReportScope() { --GReportsRunning; }
  TReportScope(const TReportScope&) = delete;
  TReportScope& operator=(const TReportScope&) = delete;
};

bool IsUserInput(QEvent::Type Type) {
  switch (Type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}
}  // namespace

// Input from the window system stays in Qt's own queue while ProcessPending excludes it. This
// filter holds back the rest: input events and close requests posted to the program's objects
// (a window's close request arrives at its QWindow). Held events are posted again, in their
// order, once the outermost waiting call has returned.
class TQtDispatcher::TInputHold : public QObject {
 public:
  std::vector<int> WaitsAt;  // reports running when each open waiting call began

  bool eventFilter(QObject* Receiver, QEvent* Event) override {
    if (WaitsAt.empty() || GReportsRunning != WaitsAt.back() || Event->spontaneous()) return false;
    const bool Close = Event->type() == QEvent::Close && Receiver->isWindowType();
    if (!Close && !IsUserInput(Event->type())) return false;
    FHeld.emplace_back(Receiver, Event->clone());
    return true;
  }

  void Release() {
    std::vector<std::pair<QPointer<QObject>, QEvent*>> Held;
    Held.swap(FHeld);
    for (auto& [Receiver, Event] : Held) {
      if (Receiver)
        QCoreApplication::postEvent(Receiver, Event);
      else
        delete Event;
    }
  }

  ~TInputHold() override {
    for (auto& Held : FHeld) delete Held.second;
  }

 private:
  std::vector<std::pair<QPointer<QObject>, QEvent*>> FHeld;
};

TQtDispatcher::TQtDispatcher() : FHold(std::make_unique<TInputHold>()) {}

TQtDispatcher::~TQtDispatcher() = default;

void TQtDispatcher::Post(std::function<void()> Report) {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App) return;  // no application any more: the report has no one to reach
  // The hand-off is captured after the report, so it is destroyed first (ThreadSanitizer then
  // sees the report's end ordered after its run, on whichever thread Qt drops it).
  QMetaObject::invokeMethod(
      App,
      [Report = std::move(Report), HandOff = TQueuedHandOff()] {
        HandOff.Arrive();
        {
          TReportScope Running;
          Report();
        }
        HandOff.Leave();
      },
      Qt::QueuedConnection);
}

void TQtDispatcher::ProcessPending() {
  if (QCoreApplication::instance())
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 50);
}

bool TQtDispatcher::IsUiThread() const {
  QCoreApplication* App = QCoreApplication::instance();
  return App && QThread::currentThread() == App->thread();
}

void TQtDispatcher::BeginWaiting() {
  QCoreApplication* App = QCoreApplication::instance();
  if (!App) return;
  if (FHold->WaitsAt.empty()) App->installEventFilter(FHold.get());
  FHold->WaitsAt.push_back(GReportsRunning);
}

void TQtDispatcher::EndWaiting() {
  if (FHold->WaitsAt.empty()) return;
  FHold->WaitsAt.pop_back();
  if (!FHold->WaitsAt.empty()) return;
  if (QCoreApplication* App = QCoreApplication::instance()) App->removeEventFilter(FHold.get());
  FHold->Release();
}
