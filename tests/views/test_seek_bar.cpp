// The preview's seek bar: a moving thumb repaints only part of the bar, and what reaches the
// screen must still be what painting the whole bar gives.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <string>

#include "views/SeekBar.h"

namespace {

QImage OnScreen(QWidget& Window, const QRect& Part) {
  QApplication::processEvents();
  return Window.screen()
      ->grabWindow(Window.winId(), Part.x(), Part.y(), Part.width(), Part.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

TEST(SeekBarTest, AMovedThumbLeavesTheBarAsAWholeRepaintDrawsIt) {
  // Not opaque, on a gradient, as in the main window's skin: what shows through must match too.
  QWidget Window;
  Window.setObjectName("SeekBarWindow");
  Window.setStyleSheet(
      "QWidget#SeekBarWindow { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
      "stop:0 #eef0f3, stop:1 #808890); }");
  Window.resize(240, 42);
  auto* Bar = new TSeekBar(&Window);
  Bar->setGeometry(10, 10, 220, 22);
  Bar->setMaximum(220);
  Window.show();
  ASSERT_FALSE(OnScreen(Window, Bar->geometry()).isNull());

  // A pixel at a time as while playing, jumps both ways as after seeks, both ends, and the
  // same after the bar has changed size.
  for (const int Width : {220, 150}) {
    Bar->setGeometry(10, 10, Width, 22);
    for (const int Value : {1, 2, 3, 4, 9, 8, 120, 121, 5, 220, 219, 0, 110}) {
      SCOPED_TRACE("width " + std::to_string(Width) + ", value " + std::to_string(Value));
      Bar->setValue(Value);
      const QImage Moved = OnScreen(Window, Bar->geometry());
      Window.update();
      const QImage Whole = OnScreen(Window, Bar->geometry());
      ASSERT_FALSE(Whole.isNull());
      EXPECT_TRUE(Moved == Whole);
    }
  }
}

}  // namespace
