/*
 * Adds press and release signals and a hideable handle to the stock slider, leaving its own mouse
 * handling in place.
 */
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
  // Told before the slider moves, so the owner can pause first.
  if (isEnabled() && Event->button() == Qt::LeftButton) emit MouseDown();
  QSlider::mousePressEvent(Event);
}

void TSeekBar::mouseReleaseEvent(QMouseEvent* Event) {
  // The slider finishes its own release first, so a listener reads the settled value.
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
  // Dropping this flag leaves only the groove (and ticks) to draw; presses still work.
  Opt.subControls &= ~QStyle::SC_SliderHandle;
  P.drawComplexControl(QStyle::CC_Slider, Opt);
}
