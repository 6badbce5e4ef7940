/*
 * Turns the first close request into a fade: closeEvent refuses it and starts the animation, whose
 * end calls close() again; that request goes through and emits Closed. CloseAndWait sits in a
 * local event loop until then.
 */
#include "app/FMLoad.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>

#include "app/AppResources.h"

TLoadFm::TLoadFm(QWidget* Parent)
    : QWidget(Parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
  setObjectName("LoadFm");
  setFixedSize(400, 260);
  imgLoad = new QLabel(this);
  imgLoad->setObjectName("imgLoad");
  imgLoad->setGeometry(0, 0, 400, 260);
  imgLoad->setPixmap(SplashPicture());
  if (QScreen* S = QGuiApplication::primaryScreen())
    move(S->geometry().center() - QPoint(200, 130));
}

void TLoadFm::closeEvent(QCloseEvent* Event) {
  if (FFaded || FFadeMs <= 0) {
    FFaded = true;
    QWidget::closeEvent(Event);
    emit Closed();
    return;
  }
  Event->ignore();
  if (FFade) return;  // already fading
  FFade = new QPropertyAnimation(this, "windowOpacity", this);
  FFade->setDuration(FFadeMs);
  FFade->setStartValue(1.0);
  FFade->setEndValue(0.0);
  // Queued: the animation may finish inside this very close request, and Qt ignores a close
  // asked for while one is being handled.
  connect(
      FFade, &QPropertyAnimation::finished, this,
      [this] {
        FFaded = true;
        close();
      },
      Qt::QueuedConnection);
  FFade->start();
}

void TLoadFm::CloseAndWait() {
  // A window already hidden would not emit Closed, and the wait would never end.
  if (isHidden()) return;
  QEventLoop Wait;
  connect(this, &TLoadFm::Closed, &Wait, &QEventLoop::quit);
  close();
  // Without a fade, close() has already hidden the window and quit the loop before it ran, so
  // exec() here would hang.
  if (!isHidden()) Wait.exec();
}
