#include "views/SeekBar.h"

#include <QMouseEvent>
#include <QRect>
#include <QResizeEvent>
#include <algorithm>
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
  // The slider finishes its own release first, so a listener reads the settled value.
  QSlider::mouseReleaseEvent(Event);
  if (isEnabled() && Event->button() == Qt::LeftButton) emit MouseUp();
}

QRect TSeekBar::HandleAt(int Position) const {
  QStyleOptionSlider Opt;
  initStyleOption(&Opt);
  Opt.sliderPosition = Opt.sliderValue = Position;
  return style()->subControlRect(QStyle::CC_Slider, &Opt, QStyle::SC_SliderHandle, this);
}

QRect TSeekBar::StretchBetween(int A, int B) {
  // Asking the style for the thumb's place twice a move cost as much as the repaint it saved:
  // its two ends are kept, and the places between follow the style's own linear rule.
  if (FEnds.first.isNull()) FEnds = {HandleAt(minimum()), HandleAt(maximum())};
  const int Span = FEnds.second.x() - FEnds.first.x();
  const auto Left = [&](int P) {
    return FEnds.first.x() + QStyle::sliderPositionFromValue(minimum(), maximum(), P, Span);
  };
  const int From = std::min(Left(A), Left(B)) - 3;
  const int To = std::max(Left(A), Left(B)) + FEnds.first.width() + 3;
  return QRect(From, 0, To - From, height());
}

void TSeekBar::sliderChange(SliderChange Change) {
  const int Position = sliderPosition();
  // Without tracking a dragged thumb is drawn where no value change says; a reversed bar is
  // left to the whole repaint.
  if (Change != SliderValueChange || orientation() != Qt::Horizontal || !hasTracking() ||
      invertedAppearance() || isRightToLeft()) {
    FShownPosition = Position;
    FEnds = {};
    QSlider::sliderChange(Change);
    return;
  }
  // While playing the bar moves a pixel at a time; repainting all of it (and, as it is not
  // opaque, every panel under it) for that cost the preview more than its pictures. The groove
  // changes only between the two places of the thumb; a few pixels more take in its shadow.
  update(StretchBetween(FShownPosition, Position));
  FShownPosition = Position;
}

void TSeekBar::resizeEvent(QResizeEvent* Event) {
  FEnds = {};
  QSlider::resizeEvent(Event);
}

void TSeekBar::changeEvent(QEvent* Event) {
  FEnds = {};
  QSlider::changeEvent(Event);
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
