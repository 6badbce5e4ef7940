#include "views/VideoArea.h"

#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include "conversion/QueuedHandOff.h"

TVideoArea::TVideoArea(QWidget* Parent) : QWidget(Parent) {
  // Every pixel is painted in paintEvent; the system need not clear first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  FScreenWidth.store(width());
  FScreenHeight.store(height());
}

void TVideoArea::SetIdleText(const QString& Text) {
  if (FIdleText == Text) return;
  FIdleText = Text;
  update();
}

void TVideoArea::SetStillPicture(const QImage& Picture) {
  if (FStill.isNull() && Picture.isNull()) return;
  FStill = Picture;
  update();
}

QRect TVideoArea::PictureRect() const {
  std::lock_guard<std::mutex> L(FLock);
  return FFresh ? FBackRect : FFrontRect;
}

void TVideoArea::ScreenSize(int& Width, int& Height) {
  Width = FScreenWidth.load();
  Height = FScreenHeight.load();
}

TDisplaySink::TPictureBuffer TVideoArea::PictureBuffer(int Width, int Height) {
  if (Width <= 0 || Height <= 0) return {};
  // The player's own buffer: the UI thread never touches it, so it is written outside the lock,
  // already in the screen's pixel format, and painting it is a plain copy.
  if (FWork.width() != Width || FWork.height() != Height)
    FWork = QImage(Width, Height, QImage::Format_RGB32);
  if (FWork.isNull()) return {};
  return {FWork.bits(), static_cast<int>(FWork.bytesPerLine())};
}

void TVideoArea::PresentBuffer(const TDisplayRect& Target) {
  if (FWork.isNull() || FWork.width() != Target.Width || FWork.height() != Target.Height) return;
  {
    std::lock_guard<std::mutex> L(FLock);
    FBack.swap(FWork);
    FBackRect = QRect(Target.Left, Target.Top, Target.Width, Target.Height);
    FFresh = true;
  }
  // One repaint request in flight at a time; the UI thread may be busy (or waiting for this
  // very player), so nothing here waits for it.
  if (!FRepaintQueued.exchange(true)) {
    QMetaObject::invokeMethod(
        this,
        [this, HandOff = TQueuedHandOff()] {
          HandOff.Arrive();
          FRepaintQueued.store(false);
          QRect Next;
          {
            std::lock_guard<std::mutex> L(FLock);
            Next = FFresh ? FBackRect : QRect();
          }
          // A picture in the place of the last one repaints only that place: the black around
          // it is already on the screen.
          if (!Next.isEmpty() && Next == FFrontRect)
            update(Next);
          else
            update();
          HandOff.Leave();
        },
        Qt::QueuedConnection);
  }
}

void TVideoArea::ShowPicture(const TBitmap24& Picture, const TDisplayRect& Target) {
  if (Picture.Empty()) return;
  const TPictureBuffer Buffer = PictureBuffer(Picture.Width, Picture.Height);
  if (!Buffer.Pixels) return;
  for (int Y = 0; Y < Picture.Height; ++Y) {
    const uint8_t* Src = Picture.Row(Y);
    auto* Dst = reinterpret_cast<QRgb*>(Buffer.Pixels + static_cast<ptrdiff_t>(Y) * Buffer.Stride);
    for (int X = 0; X < Picture.Width; ++X, Src += 3) Dst[X] = qRgb(Src[0], Src[1], Src[2]);
  }
  PresentBuffer({Target.Left, Target.Top, Picture.Width, Picture.Height});
}

void TVideoArea::ClearPicture() {
  {
    std::lock_guard<std::mutex> L(FLock);
    FFresh = false;
    FBackRect = QRect();
  }
  FFront = QImage();
  FFrontRect = QRect();
  update();
}

void TVideoArea::TakeLatest() {
  std::lock_guard<std::mutex> L(FLock);
  if (!FFresh) return;
  FFront.swap(FBack);
  FFrontRect = FBackRect;
  FFresh = false;
}

void TVideoArea::paintEvent(QPaintEvent* Event) {
  TakeLatest();
  QPainter P(this);
  if (!FFront.isNull() && !FFrontRect.isEmpty()) {
    P.drawImage(FFrontRect.topLeft(), FFront);
    for (const QRect& R : QRegion(Event->rect()).subtracted(QRegion(FFrontRect)))
      P.fillRect(R, Qt::black);
    return;
  }
  P.fillRect(Event->rect(), Qt::black);
  if (!FStill.isNull()) {
    // Fitted, at most twice its own size, so a small symbol does not turn to blur.
    const QSize Fit =
        FStill.size().scaled(size().boundedTo(FStill.size() * 2), Qt::KeepAspectRatio);
    const QRect Where((width() - Fit.width()) / 2, (height() - Fit.height()) / 2, Fit.width(),
                      Fit.height());
    P.setRenderHint(QPainter::SmoothPixmapTransform);
    P.drawImage(Where, FStill);
    return;
  }
  if (!FIdleText.isEmpty()) {
    P.setPen(QColor(200, 200, 200));
    P.drawText(rect(), Qt::AlignCenter, FIdleText);
  }
}

void TVideoArea::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FScreenWidth.store(width());
  FScreenHeight.store(height());
  emit Resized();
}
