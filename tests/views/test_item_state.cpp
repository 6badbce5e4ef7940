// What the conversion states do to a real row's gauge, profile picture, remove button and item
// flags.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>

#include "conversion/MediaItemData.h"
#include "views/FRMVideoItem.h"
#include "views/ViewsFixture.h"

namespace {

// What the run does with a report: the item's flags first, then the row shows the state.
void Report(TVidoeItemFrm& Row, TItemState State, int Percent) {
  SetItemFlags(Row.Info(), State);
  Row.SetState(State, Percent);
}

void Hover(TVidoeItemFrm& Row) {
  QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
  QApplication::sendEvent(&Row, &Enter);
}

TEST(ItemRowState, ARunThroughTheStates) {
  THubFixture Hub;
  TMediaItemData Item;
  TVidoeItemFrm Row(Item, nullptr, nullptr);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("未转换"));

  Report(Row, TItemState::Converting, 42);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("转换中..."));
  EXPECT_FALSE(Row.sprgrsbrCvt->isHidden());
  EXPECT_EQ(Row.sprgrsbrCvt->value(), 42);
  EXPECT_EQ(Row.sprgrsbrCvt->text(), QStringLiteral("42%"));
  EXPECT_FALSE(Row.imgProfile->isEnabled());
  EXPECT_TRUE(Row.Info().Converting);

  // Pointing at a converting row shows the move buttons but not the remove button.
  Hover(Row);
  EXPECT_FALSE(Row.btnUp->isHidden());
  EXPECT_FALSE(Row.btnDown->isHidden());
  EXPECT_TRUE(Row.btnDel->isHidden());

  Report(Row, TItemState::Paused, 0);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("暂停中"));
  EXPECT_EQ(Row.sprgrsbrCvt->value(), 42);  // pausing leaves the gauge alone
  EXPECT_FALSE(Row.sprgrsbrCvt->isHidden());

  Row.Info().Stopping = true;
  Report(Row, TItemState::Stopping, 0);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("正在终止..."));
  EXPECT_TRUE(Row.sprgrsbrCvt->isHidden());
  EXPECT_EQ(Row.sprgrsbrCvt->value(), 0);
  EXPECT_TRUE(Row.Info().Stopping);
  // The gauge is gone, but the task has not ended yet: still no remove button.
  Hover(Row);
  EXPECT_FALSE(Row.btnUp->isHidden());
  EXPECT_TRUE(Row.btnDel->isHidden());

  Report(Row, TItemState::Stopped, 0);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("已终止"));
  EXPECT_TRUE(Row.imgProfile->isEnabled());
  EXPECT_FALSE(Row.Info().Converting);
  EXPECT_FALSE(Row.Info().Stopping);

  Hover(Row);
  EXPECT_FALSE(Row.btnDel->isHidden());
  QEvent Leave(QEvent::Leave);
  QApplication::sendEvent(&Row, &Leave);
  EXPECT_TRUE(Row.btnDel->isHidden());
  EXPECT_TRUE(Row.btnUp->isHidden());
  EXPECT_TRUE(Row.btnDown->isHidden());
}

TEST(ItemRowState, FinishedHidesTheGauge) {
  THubFixture Hub;
  TMediaItemData Item;
  TVidoeItemFrm Row(Item, nullptr, nullptr);
  Report(Row, TItemState::Converting, 90);
  Report(Row, TItemState::Finished, 100);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("转换完成"));
  EXPECT_TRUE(Row.sprgrsbrCvt->isHidden());
  EXPECT_TRUE(Row.imgProfile->isEnabled());
  EXPECT_FALSE(Row.Info().Converting);
}

// A task that copies says so while it runs; the other states keep their texts.
TEST(ItemRowState, ACopyingTaskShowsWhatItCopies) {
  THubFixture Hub;
  TMediaItemData Item;
  TVidoeItemFrm Row(Item, nullptr, nullptr);
  Item.SetRunCopy({true, true}, false);
  Row.SetState(TItemState::Converting, 10);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("直接复制"));
  Row.SetState(TItemState::Paused, 0);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("暂停中"));
  Row.SetState(TItemState::Resumed, 0);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("直接复制"));
  Item.SetRunCopy({false, true}, true);
  Row.SetState(TItemState::Converting, 20);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("音频直接复制"));
  Item.SetRunCopy({}, true);
  Row.SetState(TItemState::Converting, 30);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("转换中..."));
  Row.SetState(TItemState::Finished, 0);
  EXPECT_EQ(Row.lblStatu->text(), QStringLiteral("转换完成"));
}

}  // namespace
