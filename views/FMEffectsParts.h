#pragma once
// The effects editor's own small controls: the seek bar with a drawn selection range, the editing
// area (black, with the picture's place and its caption), the crop frame that reports its mouse
// events, and the rubber band of a drag.

#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

#include "views/SeekBar.h"
#include "views/UnitCropGeometry.h"

// The seek bar with a selection range between SelStart and SelEnd drawn over its groove, and
// ticks above.
class TSelectionTrackBar : public TSeekBar {
 public:
  explicit TSelectionTrackBar(QWidget* Parent);
  int SelStart() const { return FSelStart; }
  int SelEnd() const { return FSelEnd; }
  void SetSelStart(int Value);
  void SetSelEnd(int Value);

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  int FSelStart = 0;
  int FSelEnd = 0;
};

// The editing area: black with a silver caption; the picture's place is drawn a shade lighter so
// the frame can be set against it.
class TEditArea : public QWidget {
 public:
  TEditArea(QWidget* Parent, const QString& Caption);
  void SetPictureRect(const QRect& Picture);
  QRect PictureRect() const { return FPicture; }

 protected:
  void paintEvent(QPaintEvent* Event) override;

 private:
  QString FCaption;
  QRect FPicture;
};

// The blue crop frame (pbPreview): paints its inner rectangle and eight handle zones and hands
// its mouse events on.
class TCropFrameBox : public QWidget {
 public:
  explicit TCropFrameBox(QWidget* Parent);
  std::function<void(int X, int Y, bool Left)> OnMouseDown;
  std::function<void(int X, int Y, bool LeftHeld)> OnMouseMove;
  std::function<void()> OnMouseUp;
  // The cursor of a handle kind.
  static Qt::CursorShape CursorOf(TGrabKind Kind);

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

// The rubber band (Shape1): a red dotted rectangle with no fill.
class TRubberBand : public QWidget {
 public:
  explicit TRubberBand(QWidget* Parent);
  // Shows the band on Band (editing-area coordinates; a size of 0 is a line).
  void Place(const TCropRect& Band);

 protected:
  void paintEvent(QPaintEvent* Event) override;
};
