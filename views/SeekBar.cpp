#include "views/SeekBar.h"

#include <QMouseEvent>
#include <QStyleOptionSlider>
#include <QStylePainter>

TSeekBar::TSeekBar(QWidget* Parent) : QSlider(Qt::Horizontal, Parent) {}

void TSeekBar::SetThumbVisible(bool Visible) {
  if (FThumbVisible == Visible) return;
  FThumbVisible = Visible;
  update();
}

void TSeekBar::mousePressEvent(QMouseEvent* Event) {
  if (!isEnabled() || Event->button() != Qt::LeftButton) {
    QSlider::mousePressEvent(Event);
    return;
  }
  // Told before the slider moves, so the owner can pause first.
  emit MouseDown();
  // A press beside the thumb puts it under the pointer (a seek goes where it is clicked, not a
  // page further), and the slider then drags it from there.
  QStyleOptionSlider Opt;
  initStyleOption(&Opt);
  const QRect Handle =
      style()->subControlRect(QStyle::CC_Slider, &Opt, QStyle::SC_SliderHandle, this);
  if (!Handle.contains(Event->position().toPoint())) {
    const QRect Groove =
        style()->subControlRect(QStyle::CC_Slider, &Opt, QStyle::SC_SliderGroove, this);
    const int Span = Groove.width() - Handle.width();
    const int At = Event->position().toPoint().x() - Groove.x() - Handle.width() / 2;
    setValue(QStyle::sliderValueFromPosition(minimum(), maximum(), At, Span, Opt.upsideDown));
  }
  QSlider::mousePressEvent(Event);
}

void TSeekBar::mouseReleaseEvent(QMouseEvent* Event) {
  QSlider::mouseReleaseEvent(Event);
  if (isEnabled() && Event->button() == Qt::LeftButton) emit MouseUp();
}

void TSeekBar::paintEvent(QPaintEvent* Event) {
  if (FThumbVisible) {
    QSlider::paintEvent(Event);
    return;
  }
  QStylePainter P(this);
  QStyleOptionSlider Opt;
  initStyleOption(&Opt);
  Opt.subControls &= ~QStyle::SC_SliderHandle;
  P.drawComplexControl(QStyle::CC_Slider, Opt);
}
