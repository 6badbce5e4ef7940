/*
 * Carries out the chosen action after a conversion run. RunEnded filters out the runs that do not
 * count and hands the rest to the platform object, directly for opening the folder or exiting, and
 * by way of a countdown box for powering off. The box reports back through its finished signal,
 * and CountdownEnded then either drops the matter or asks the platform to power off. The box is
 * shown without blocking, so RunEnded returns while it is still counting.
 */
#include "app/UnitAfterRun.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "app/UnitLinks.h"
#include "app/UnitMessages.h"

namespace {

class TDesktopAfterRunPlatform : public TAfterRunPlatform {
 public:
  void OpenFolder(const std::string& Folder) override {
    // Like the open button: a box names the folder when nothing can open it.
    OpenLink(QApplication::activeWindow(), QUrl::fromLocalFile(QString::fromStdString(Folder)));
  }
  // exit(), not quit(): quit() would ask the windows to close first.
  void Quit() override { QApplication::exit(0); }
  bool PowerOff(std::string& Reason) override {
    // A session without a screen of its own is a test run: it never powers the machine off.
    if (QGuiApplication::platformName() == "offscreen") {
      Reason = "offscreen session";
      return false;
    }
    QDBusConnection Bus = QDBusConnection::systemBus();
    if (!Bus.isConnected()) {
      Reason = QCoreApplication::translate("Log", "无法连接系统总线").toStdString();
      return false;
    }
    QDBusMessage Call =
        QDBusMessage::createMethodCall("org.freedesktop.login1", "/org/freedesktop/login1",
                                       "org.freedesktop.login1.Manager", "PowerOff");
    // interactive: the system may ask the user for the right to power off
    Call << true;
    // Blocks the calling thread for up to 10 seconds; a timeout also comes back as an error
    // message, so it takes the failure path below.
    const QDBusMessage Reply = Bus.call(Call, QDBus::Block, 10000);
    if (Reply.type() == QDBusMessage::ErrorMessage) {
      Reason = (Reply.errorName() + ": " + Reply.errorMessage()).toStdString();
      return false;
    }
    return true;
  }
};

}  // namespace

std::unique_ptr<TAfterRunPlatform> DesktopAfterRunPlatform() {
  return std::make_unique<TDesktopAfterRunPlatform>();
}

TPowerOffCountdown::TPowerOffCountdown(QWidget* Parent, int Seconds)
    : QDialog(Parent), FLeft(Seconds) {
  setObjectName("PowerOffCountdown");
  setWindowTitle(AppTitleText());
  auto* Column = new QVBoxLayout(this);
  lblCountdown = new QLabel(this);
  lblCountdown->setObjectName("lblCountdown");
  Column->addWidget(lblCountdown);
  auto* Buttons = new QHBoxLayout;
  btnNow = new QPushButton(QCoreApplication::translate("TPowerOffCountdown", "立即关机"), this);
  btnNow->setObjectName("btnNow");
  btnCancel = new QPushButton(QCoreApplication::translate("TPowerOffCountdown", "取消"), this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setDefault(true);  // Enter must not power the computer off by surprise
  Buttons->addStretch(1);
  Buttons->addWidget(btnNow);
  Buttons->addWidget(btnCancel);
  Column->addLayout(Buttons);
  connect(btnNow, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FTimer = new QTimer(this);
  FTimer->setInterval(1000);
  connect(FTimer, &QTimer::timeout, this, [this] { Tick(); });
  FTimer->start();
  ShowLeft();
}

// With 2 seconds left, the first call shows 1, and the second shows 0 and accepts the box. Once
// the count is zero further calls do nothing, so it cannot accept the box twice.
void TPowerOffCountdown::Tick() {
  if (FLeft <= 0) return;
  --FLeft;
  ShowLeft();
  if (FLeft == 0) {
    FTimer->stop();
    accept();
  }
}

void TPowerOffCountdown::ShowLeft() {
  lblCountdown->setText(
      QCoreApplication::translate("TPowerOffCountdown", "转换已完成, 计算机将在 %1 秒后关机.")
          .arg(FLeft));
}

TAfterRun::TAfterRun(QWidget* Owner, std::unique_ptr<TAfterRunPlatform> Platform)
    : FOwner(Owner), FPlatform(std::move(Platform)) {}

// The finished handler captures this object, so the box must not outlive it. If the owner window
// has already destroyed the box, the QPointer is null and the delete does nothing.
TAfterRun::~TAfterRun() { delete FCountdown; }

// The choice is read when the run ends, so a change made during the run counts. Three finished
// tasks with PowerOff chosen start the 60-second box; the same three in a stopped run do nothing.
void TAfterRun::RunEnded(int FinishedCount, bool StoppedByUser, const std::string& OutputFolder) {
  if (StoppedByUser || FinishedCount <= 0 || !FPlatform) return;
  switch (FChoice) {
    case TAfterRunChoice::Nothing:
      break;
    case TAfterRunChoice::OpenFolder:
      FPlatform->OpenFolder(OutputFolder);
      break;
    case TAfterRunChoice::Exit:
      FPlatform->Quit();
      break;
    case TAfterRunChoice::PowerOff:
      StartCountdown();
      break;
  }
}

void TAfterRun::StartCountdown() {
  if (FCountdown) return;  // one countdown at a time
  FCountdown = new TPowerOffCountdown(FOwner, PowerOffSeconds);
  QObject::connect(FCountdown, &QDialog::finished, FCountdown,
                   [this](int Result) { CountdownEnded(Result == QDialog::Accepted); });
  FCountdown->show();
}

void TAfterRun::CountdownEnded(bool Accepted) {
  // This runs inside the box's own finished signal, so deletion has to wait for the event loop.
  // Clearing the pointer at once lets a later run start a new countdown.
  FCountdown->deleteLater();
  FCountdown = nullptr;
  if (!Accepted) return;
  std::string Reason;
  if (!FPlatform->PowerOff(Reason) && Log)
    Log(QCoreApplication::translate("Log", "***关机失败: %1")
            .arg(QString::fromStdString(Reason))
            .toStdString());
}
