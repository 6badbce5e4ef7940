#pragma once
// A player's seek bar: a horizontal slider that can hide its thumb (nothing to seek in a file
// of unknown length) and tells of every mouse press and release, on the thumb or beside it. A
// press beside the thumb moves it there at once and drags it from there.

#include <QRect>
#include <QSlider>
#include <utility>

class TSeekBar : public QSlider {
  Q_OBJECT

 public:
  explicit TSeekBar(QWidget* Parent = nullptr);

  void SetThumbVisible(bool Visible);
  bool ThumbVisible() const { return FThumbVisible; }

 signals:
  void MouseDown();
  void MouseUp();

 protected:
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void paintEvent(QPaintEvent* Event) override;
  // A moved thumb repaints only the stretch between its old and new place.
  void sliderChange(SliderChange Change) override;
  void resizeEvent(QResizeEvent* Event) override;
  void changeEvent(QEvent* Event) override;

 private:
  // The thumb's rectangle at Position.
  QRect HandleAt(int Position) const;
  // The bar's part that changes when the thumb moves from A to B.
  QRect StretchBetween(int A, int B);

  bool FThumbVisible = true;
  int FShownPosition = 0;
  // The thumb's rectangles at the bar's two ends (null: to be asked again, as after a resize or
  // a change of style).
  std::pair<QRect, QRect> FEnds;  // where the thumb was when the bar was last asked to repaint
};
