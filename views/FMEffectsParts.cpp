/*
 * Paints the small controls of an effects editor and passes raw mouse input out through callbacks.
 * Each setter stores its value and asks for a repaint, and the paint handlers work from that state
 * or from the widget's current size. The crop frame decides nothing about a drag: it reports
 * positions in its own coordinates and leaves the geometry to its owner.
 */
#include "views/FMEffectsParts.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>

namespace {

// Light blue, 0xFFC17F in the blue-green-red order.
const QColor FrameColor(127, 193, 255);

}  // namespace

TSelectionTrackBar::TSelectionTrackBar(QWidget* Parent) : TSeekBar(Parent) {
  setTickPosition(QSlider::TicksAbove);
}

void TSelectionTrackBar::SetSelStart(int Value) {
  FSelStart = Value;
  update();
}

void TSelectionTrackBar::SetSelEnd(int Value) {
  FSelEnd = Value;
  update();
}

// The base bar paints first, so the selection lies on top of groove and thumb. Equal ends mean no
// selection and draw nothing.
void TSelectionTrackBar::paintEvent(QPaintEvent* Event) {
  TSeekBar::paintEvent(Event);
  if (FSelStart == FSelEnd) return;
  // The selection over the groove, between the thumb centres of its two ends.
  QPainter P(this);
  QStyleOptionSlider Option;
  initStyleOption(&Option);
  const QRect Groove =
      style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderGroove, this);
  const QRect Handle =
      style()->subControlRect(QStyle::CC_Slider, &Option, QStyle::SC_SliderHandle, this);
  // The thumb's centre travels the groove less one thumb width. With a groove 200 wide, a thumb 10
  // wide and a range of 0 to 100, value 50 gives 5 + 95, so 100 pixels from the groove's left.
  const int Span = Groove.width() - Handle.width();
  auto X = [&](int Value) {
    return Groove.left() + Handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), Value, Span);
  };
  // Sorting the ends keeps the width positive when the start lies past the end.
  const int A = X(std::min(FSelStart, FSelEnd)), B = X(std::max(FSelStart, FSelEnd));
  // Orange, so it stands out from the part of the groove the thumb has passed; with a mark at
  // both ends reaching up to the ticks.
  const QColor Selection(235, 130, 20);
  const int Mid = Groove.center().y();
  P.fillRect(QRect(A, Mid - 2, B - A + 1, 5), Selection);
  P.fillRect(QRect(A, Mid - 8, 1, 12), Selection);
  P.fillRect(QRect(B, Mid - 8, 1, 12), Selection);
}

TEditArea::TEditArea(QWidget* Parent, const QString& Caption)
    : QWidget(Parent), FCaption(Caption) {}

void TEditArea::SetPictureRect(const QRect& Picture) {
  FPicture = Picture;
  update();
}

void TEditArea::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.fillRect(rect(), Qt::black);
  // Without a picture, or with one filling the whole area, the background stays plain black.
  if (!FPicture.isEmpty() && FPicture != rect()) P.fillRect(FPicture, QColor(24, 24, 24));
  P.setPen(QColor(192, 192, 192));
  P.drawText(rect(), Qt::AlignCenter, FCaption);
}

TCropFrameBox::TCropFrameBox(QWidget* Parent) : QWidget(Parent) {
  // Without tracking, moves would arrive only while a button is held, and hovering over a handle
  // would go unreported.
  setMouseTracking(true);
  setCursor(Qt::SizeAllCursor);
}

Qt::CursorShape TCropFrameBox::CursorOf(TGrabKind Kind) {
  switch (Kind) {
    case TGrabKind::DiagonalDown:
      return Qt::SizeFDiagCursor;
    case TGrabKind::DiagonalUp:
      return Qt::SizeBDiagCursor;
    case TGrabKind::Vertical:
      return Qt::SizeVerCursor;
    case TGrabKind::Horizontal:
      return Qt::SizeHorCursor;
    case TGrabKind::None:
      break;
  }
  return Qt::SizeAllCursor;
}

void TCropFrameBox::paintEvent(QPaintEvent*) {
  QPainter P(this);
  const TCropRect I = TCropGeometry::InnerRect(width(), height());
  P.setPen(FrameColor);
  P.setBrush(Qt::NoBrush);
  P.drawRect(QRect(I.Left, I.Top, std::max(0, I.Width), std::max(0, I.Height)));
  for (const TCropRect& Z : TCropGeometry::HandleZones(width(), height()))
    P.fillRect(QRect(Z.Left, Z.Top, Z.Width, Z.Height), FrameColor);
}

void TCropFrameBox::mousePressEvent(QMouseEvent* Event) {
  const QPoint At = Event->position().toPoint();
  if (OnMouseDown) OnMouseDown(At.x(), At.y(), Event->button() == Qt::LeftButton);
}

void TCropFrameBox::mouseMoveEvent(QMouseEvent* Event) {
  const QPoint At = Event->position().toPoint();
  // A move event carries no button of its own, so the held state comes from buttons(), whereas a
  // press asks button() which one caused it.
  if (OnMouseMove) OnMouseMove(At.x(), At.y(), (Event->buttons() & Qt::LeftButton) != 0);
}

void TCropFrameBox::mouseReleaseEvent(QMouseEvent*) {
  if (OnMouseUp) OnMouseUp();
}

TRubberBand::TRubberBand(QWidget* Parent) : QWidget(Parent) {
  // The band takes no mouse input, so events go to the widgets beneath it.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  hide();
}

// Sizes may be negative when a drag runs left or up: a width of -20 gives a widget 21 wide.
// Visibility is not touched here.
void TRubberBand::Place(const TCropRect& Band) {
  // One pixel more each way, so a band of size 0 still shows as a line.
  setGeometry(std::min(Band.Left, Band.Right()), std::min(Band.Top, Band.Bottom()),
              std::abs(Band.Width) + 1, std::abs(Band.Height) + 1);
}

void TRubberBand::paintEvent(QPaintEvent*) {
  QPainter P(this);
  P.setPen(QPen(Qt::red, 1, Qt::DotLine));
  P.setBrush(Qt::NoBrush);
  // A one-pixel outline covers one pixel more than its rectangle, hence the -1 to keep the right
  // and bottom edges inside.
  P.drawRect(QRect(0, 0, width() - 1, height() - 1));
}
