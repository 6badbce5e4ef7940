// The parameter page bar's titles: a caption wider than the bar is cut with "…" and kept whole
// as the title's tooltip and accessible name; one that fits is shown as it is.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QCoreApplication>
#include <QToolButton>

#include "views/FRMParamFrameBar.h"

namespace {

TEST(FrameBar, ACaptionTooWideForTheBarIsElidedAndKeptWholeAsItsTooltip) {
  TFrameBar Bar(nullptr);
  const QString Short = QStringLiteral(" 常规设置");
  const QString Long = QStringLiteral(" 字幕与封面图片以及章节和其他标签数据的详细设置");
  Bar.AddItem(
      Short, [] { return new QWidget; }, true);
  Bar.AddItem(
      Long, [] { return new QWidget; }, true);
  for (int Width : {224, 600}) {
    Bar.resize(Width, 300);
    Bar.show();
    QCoreApplication::processEvents();
    QToolButton* Fits = Bar.ItemTitle(0);
    EXPECT_EQ(Fits->text(), Short);
    EXPECT_TRUE(Fits->toolTip().isEmpty());
    QToolButton* Cut = Bar.ItemTitle(1);
    EXPECT_EQ(Bar.ItemCaption(1), Long);
    if (Width == 224) {
      EXPECT_TRUE(Cut->text().endsWith(QChar(0x2026))) << Cut->text().toStdString();
      EXPECT_LE(Cut->fontMetrics().horizontalAdvance(Cut->text()), Cut->width());
      EXPECT_EQ(Cut->toolTip(), Long);
      QAccessibleInterface* Said = QAccessible::queryAccessibleInterface(Cut);
      ASSERT_TRUE(Said);
      EXPECT_EQ(Said->text(QAccessible::Name), Long);
    } else {
      // Widened again: whole, without a tooltip repeating it.
      EXPECT_EQ(Cut->text(), Long);
      EXPECT_TRUE(Cut->toolTip().isEmpty());
    }
  }
}

}  // namespace
