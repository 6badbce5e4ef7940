#include "views/SeekBar.h"

#include <QMouseEvent>
#include <QRect>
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

QRect TSeekBar::HandleAt(int Position) const {
  QStyleOptionSlider Opt;
  initStyleOption(&Opt);
  Opt.sliderPosition = Opt.sliderValue = Position;
  return style()->subControlRect(QStyle::CC_Slider, &Opt, QStyle::SC_SliderHandle, this);
}

void TSeekBar::sliderChange(SliderChange Change) {
  const int Position = sliderPosition();
  // Without tracking a dragged thumb is drawn where no value change says.
  if (Change != SliderValueChange || orientation() != Qt::Horizontal || !hasTracking()) {
    FShownPosition = Position;
    QSlider::sliderChange(Change);
    return;
  }
  // While playing the bar moves a pixel at a time; repainting all of it (and, as it is not
  // opaque, every panel under it) for that cost the preview more than its pictures. The groove
  // changes only between the two places of the thumb; a few pixels more take in its shadow.
  const QRect Span = HandleAt(FShownPosition).united(HandleAt(Position));
  FShownPosition = Position;
  update(QRect(Span.left() - 3, 0, Span.width() + 6, height()));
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
