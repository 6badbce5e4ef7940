#pragma once
// The desktop notice at the end of a run that ended while the window was not active: how many
// files were converted and how many failed. It goes to the freedesktop notification service over
// the session bus; where no bus or no such service is there, nothing is shown and nothing fails.

#include <QDBusConnection>
#include <QString>
#include <memory>

#include "conversion/RunProgress.h"

// The notice's text, e.g. "已转换 2 个文件, 1 个失败".
QString RunNoticeText(const TRunTally& Tally);
// A run deserves a notice when the window is not active and at least one task ended on its own
// (finished or failed); a run with no task, or with only stopped ones, has nothing to tell.
bool RunNoticeWanted(const TRunTally& Tally, bool WindowActive);

class TDesktopNotifier {
 public:
  virtual ~TDesktopNotifier() = default;
  virtual void Notify(const QString& Title, const QString& Body) = 0;
};

// Sends org.freedesktop.Notifications.Notify on Bus without waiting for an answer (the default:
// the session bus).
class TDBusNotifier : public TDesktopNotifier {
 public:
  explicit TDBusNotifier(QDBusConnection Bus = QDBusConnection::sessionBus());
  void Notify(const QString& Title, const QString& Body) override;

 private:
  QDBusConnection FBus;
};
