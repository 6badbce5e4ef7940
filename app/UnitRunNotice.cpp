/*
 * Words the notice for the end of a run, decides whether it is due and sends it over D-Bus as a
 * one-way message.
 */
#include "app/UnitRunNotice.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

QString RunNoticeText(const TRunTally& Tally) {
  QString Text =
      QCoreApplication::translate("Mevrano", "已转换 %n 个文件", nullptr, Tally.Finished);
  // With 3 finished and 0 failed the text stops after the first part.
  if (Tally.Failed > 0)
    Text += QCoreApplication::translate("Mevrano", ", %n 个失败", nullptr, Tally.Failed);
  return Text;
}

bool RunNoticeWanted(const TRunTally& Tally, bool WindowActive) {
  return !WindowActive && Tally.Finished + Tally.Failed > 0;
}

TDBusNotifier::TDBusNotifier(QDBusConnection Bus) : FBus(std::move(Bus)) {}

void TDBusNotifier::Notify(const QString& Title, const QString& Body) {
  if (!FBus.isConnected()) return;
  QDBusMessage Call = QDBusMessage::createMethodCall("org.freedesktop.Notifications",
                                                     "/org/freedesktop/Notifications",
                                                     "org.freedesktop.Notifications", "Notify");
  // Order and types must match the service's signature: application name, id to replace (0 for a
  // new notice), icon, title, body, actions, hints, timeout (-1 leaves it to the server). Hence
  // the explicit uint and int.
  Call << QString("mevrano") << uint(0) << QString("video-x-generic") << Title << Body
       << QStringList() << QVariantMap() << int(-1);
  // No answer is awaited: a missing service costs an error reply nobody reads, not a stall.
  FBus.send(Call);
}
