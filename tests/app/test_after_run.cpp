// What happens when a run has ended: the after-run choice (with the opening, ending and
// power-off replaced by doubles; the real power-off is never reached from a test), and the
// desktop notice, checked against a notification service of our own on a private session bus.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QEventLoop>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QThread>
#include <memory>

#include "AppFixture.h"
#include "app/UnitAfterRun.h"
#include "app/UnitRunNotice.h"

namespace {

struct TCalls {
  std::vector<std::string> Opened;
  int Quits = 0;
  int PowerOffs = 0;
  bool PowerOffAnswer = true;
};

class TPlatformDouble : public TAfterRunPlatform {
 public:
  explicit TPlatformDouble(TCalls& Calls) : FCalls(Calls) {}
  void OpenFolder(const std::string& Folder) override { FCalls.Opened.push_back(Folder); }
  void Quit() override { ++FCalls.Quits; }
  bool PowerOff(std::string& Reason) override {
    ++FCalls.PowerOffs;
    if (!FCalls.PowerOffAnswer) Reason = "Interactive authentication required.";
    return FCalls.PowerOffAnswer;
  }

 private:
  TCalls& FCalls;
};

class AfterRun : public testing::Test {
 protected:
  AfterRun() : Actions(nullptr, std::make_unique<TPlatformDouble>(Calls)) {
    Actions.Log = [this](const std::string& L) { Log.push_back(L); };
  }
  TCalls Calls;
  std::vector<std::string> Log;
  TAfterRun Actions;
};

TEST_F(AfterRun, EachChoiceActsOnceAtTheEndOfARunWithAFinishedTask) {
  Actions.RunEnded(1, false, "/out");  // "无" is the default
  EXPECT_TRUE(Calls.Opened.empty());
  EXPECT_EQ(Calls.Quits, 0);
  EXPECT_EQ(Actions.Countdown(), nullptr);

  Actions.SetChoice(TAfterRunChoice::OpenFolder);
  Actions.RunEnded(2, false, "/out");
  EXPECT_EQ(Calls.Opened, std::vector<std::string>{"/out"});
  EXPECT_EQ(Calls.Quits, 0);

  Actions.SetChoice(TAfterRunChoice::Exit);
  Actions.RunEnded(1, false, "/out");
  EXPECT_EQ(Calls.Quits, 1);
  EXPECT_EQ(Calls.Opened.size(), 1u);
  EXPECT_EQ(Calls.PowerOffs, 0);
}

TEST_F(AfterRun, AStoppedRunOrOneWithoutFinishedTaskDoesNothing) {
  for (TAfterRunChoice C :
       {TAfterRunChoice::OpenFolder, TAfterRunChoice::Exit, TAfterRunChoice::PowerOff}) {
    Actions.SetChoice(C);
    Actions.RunEnded(3, true, "/out");   // stopped, although tasks had finished before
    Actions.RunEnded(0, false, "/out");  // every task failed
  }
  EXPECT_TRUE(Calls.Opened.empty());
  EXPECT_EQ(Calls.Quits, 0);
  EXPECT_EQ(Actions.Countdown(), nullptr);
}

TEST_F(AfterRun, PowerOffComesAfterTheCountdownAndItsCancelPreventsIt) {
  Actions.SetChoice(TAfterRunChoice::PowerOff);
  Actions.RunEnded(1, false, "/out");
  TPowerOffCountdown* Box = Actions.Countdown();
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->SecondsLeft(), 60);
  EXPECT_TRUE(Box->lblCountdown->text().contains("60"));
  for (int I = 0; I < 30; ++I) Box->Tick();
  EXPECT_TRUE(Box->lblCountdown->text().contains("30"));
  Box->btnCancel->click();
  ProcessEvents();
  EXPECT_EQ(Actions.Countdown(), nullptr);
  EXPECT_EQ(Calls.PowerOffs, 0);

  // the next run counts down again; the whole count ends in one call
  Actions.RunEnded(1, false, "/out");
  Box = Actions.Countdown();
  ASSERT_NE(Box, nullptr);
  EXPECT_EQ(Box->SecondsLeft(), 60);
  for (int I = 0; I < 59; ++I) Box->Tick();
  EXPECT_EQ(Calls.PowerOffs, 0);
  Box->Tick();
  for (int I = 0; I < 5; ++I) Box->Tick();  // late ticks of a finished count change nothing
  ProcessEvents();
  EXPECT_EQ(Calls.PowerOffs, 1);
  EXPECT_EQ(Actions.Countdown(), nullptr);
  EXPECT_TRUE(Log.empty());
}

TEST_F(AfterRun, RefusedPowerOffGivesOneLogLine) {
  Calls.PowerOffAnswer = false;
  Actions.SetChoice(TAfterRunChoice::PowerOff);
  Actions.RunEnded(1, false, "/out");
  ASSERT_NE(Actions.Countdown(), nullptr);
  Actions.Countdown()->btnNow->click();  // "立即关机" does not wait for the count
  ProcessEvents();
  EXPECT_EQ(Calls.PowerOffs, 1);
  EXPECT_EQ(Log, std::vector<std::string>{"***关机失败: Interactive authentication required."});
}

TEST(RunNotice, TextAndWhenItIsWanted) {
  EXPECT_EQ(RunNoticeText({3, 0, 0}), QString("已转换 3 个文件"));
  EXPECT_EQ(RunNoticeText({2, 1, 0}), QString("已转换 2 个文件, 1 个失败"));
  EXPECT_EQ(RunNoticeText({0, 2, 1}), QString("已转换 0 个文件, 2 个失败"));
  EXPECT_TRUE(RunNoticeWanted({1, 0, 0}, false));
  EXPECT_TRUE(RunNoticeWanted({0, 1, 0}, false));
  EXPECT_FALSE(RunNoticeWanted({1, 0, 0}, true));   // the user is looking at the window
  EXPECT_FALSE(RunNoticeWanted({0, 0, 2}, false));  // only stopped tasks
  EXPECT_FALSE(RunNoticeWanted({0, 0, 0}, false));
}

// A notification service that records what it is told.
class TNotificationService : public QDBusVirtualObject {
 public:
  QString introspect(const QString&) const override { return QString(); }
  bool handleMessage(const QDBusMessage& Message, const QDBusConnection& Connection) override {
    Calls.push_back(Message);
    Connection.send(Message.createReply(QVariantList{uint(Calls.size())}));
    return true;
  }
  std::vector<QDBusMessage> Calls;
};

// A session bus of the test's own, so that no notice reaches the desktop of whoever runs it.
class TPrivateBus {
 public:
  TPrivateBus() {
    if (QStandardPaths::findExecutable("dbus-daemon").isEmpty()) return;
    FDaemon.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!FDaemon.waitForStarted() || !FDaemon.waitForReadyRead(10000)) return;
    Address = QString::fromUtf8(FDaemon.readLine()).trimmed();
  }
  ~TPrivateBus() {
    FDaemon.kill();
    FDaemon.waitForFinished();
  }
  QString Address;

 private:
  QProcess FDaemon;
};

TEST(RunNotice, ReachesTheNotificationServiceAndIsHarmlessWithoutOne) {
  TPrivateBus Bus;
  if (Bus.Address.isEmpty()) GTEST_SKIP() << "dbus-daemon is not installed";
  QDBusConnection Client = QDBusConnection::connectToBus(Bus.Address, "notice-client");
  ASSERT_TRUE(Client.isConnected());

  // no service on the bus yet: the call goes nowhere, and nothing waits for it
  TDBusNotifier Notifier(Client);
  Notifier.Notify("Mevrano", "nobody listens");

  QDBusConnection Server = QDBusConnection::connectToBus(Bus.Address, "notice-server");
  TNotificationService Service;
  ASSERT_TRUE(Server.registerVirtualObject("/org/freedesktop/Notifications", &Service));
  ASSERT_TRUE(Server.registerService("org.freedesktop.Notifications"));
  Notifier.Notify("Mevrano苹果iPhone视频转换器 2.0.1", RunNoticeText({2, 1, 0}));
  // The call travels through the daemon and back into this process's event loop.
  for (int I = 0; I < 1000 && Service.Calls.empty(); ++I) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QThread::msleep(10);
  }
  ASSERT_EQ(Service.Calls.size(), 1u);
  const QDBusMessage& Call = Service.Calls[0];
  EXPECT_EQ(Call.member(), QString("Notify"));
  EXPECT_EQ(Call.interface(), QString("org.freedesktop.Notifications"));
  const QList<QVariant> Args = Call.arguments();
  ASSERT_EQ(Args.size(), 8);
  EXPECT_EQ(Args[3].toString(), QString("Mevrano苹果iPhone视频转换器 2.0.1"));
  EXPECT_EQ(Args[4].toString(), QString("已转换 2 个文件, 1 个失败"));
  Server.unregisterObject("/org/freedesktop/Notifications");
  QDBusConnection::disconnectFromBus("notice-server");
  QDBusConnection::disconnectFromBus("notice-client");

  // a connection that is not there at all
  TDBusNotifier Nowhere(QDBusConnection("not-connected"));
  Nowhere.Notify("Mevrano", "no bus");
}

}  // namespace
