// The trim page's rules: when apply may be pressed, what set begin, set end, apply, reset and
// load leave on the item's trim record, and the time under the seek bar's thumb.

#include <gtest/gtest.h>

#include "catalogue/EntyMediaInfo.h"
#include "views/UnitTrimPage.h"

namespace {
constexpr std::int64_t Second = 1000000;
}

TEST(TrimPage, TheTimeUnderTheThumbIsRoundedToTheNearestMicrosecond) {
  EXPECT_EQ(TTrimPage::TimeAtPosition(143, 717, 10 * Second), 1994421);  // 1994421.20...
  EXPECT_EQ(TTrimPage::TimeAtPosition(1, 3, 2), 1);                      // 0.67 rounds up
  EXPECT_EQ(TTrimPage::TimeAtPosition(717, 717, 10 * Second), 10 * Second);
  EXPECT_EQ(TTrimPage::TimeAtPosition(100, 0, 10 * Second), 0);
  EXPECT_EQ(TTrimPage::TimeAtPosition(300, 717, 0), 0);  // no known duration
  EXPECT_EQ(TTrimPage::ShortTime(3723 * Second + 456000), "01:02:03");
}

TEST(TrimPage, AnEndBeforeAnyBeginEnablesApplyAndStoresAStartOfZero) {
  TMediaInfo Item;
  TTrimPage Page;
  Page.SetEnd(Item, 430, 6 * Second);
  EXPECT_TRUE(Page.ApplyEnabled());
  EXPECT_EQ(Page.EndText(), "00:00:06");
  ASSERT_TRUE(Item.DurationEft);
  EXPECT_FALSE(Item.DurationEft->Applied);  // only the marks so far
  EXPECT_EQ(Item.DurationEft->EndMark, 430);
  EXPECT_EQ(Item.DurationEft->DurationTime, 0);
  Page.Apply(Item);
  EXPECT_TRUE(Item.DurationEft->Applied);
  EXPECT_EQ(Item.DurationEft->StartTime, 0);
  EXPECT_EQ(Item.DurationEft->DurationTime, 6 * Second);
}

TEST(TrimPage, ABeginEqualToOrAfterTheEndLeavesApplyDisabled) {
  TMediaInfo Item;
  TTrimPage Page;
  Page.SetEnd(Item, 430, 6 * Second);
  Page.SetBegin(Item, 430, 6 * Second);
  EXPECT_FALSE(Page.ApplyEnabled());
  Page.SetBegin(Item, 500, 7 * Second);
  EXPECT_FALSE(Page.ApplyEnabled());
  EXPECT_EQ(Page.SelStart(), 500);  // the selection is drawn whatever the order
  Page.SetBegin(Item, 143, 2 * Second);
  EXPECT_TRUE(Page.ApplyEnabled());
  EXPECT_EQ(Item.DurationEft->StartMark, 143);
  EXPECT_EQ(Item.DurationEft->EndMark, 430);
}

TEST(TrimPage, AfterAResetTheBoxesAreClearAndAnEndAloneTrimsFromTheStart) {
  TMediaInfo Item;
  TTrimPage Page;
  Page.SetBegin(Item, 143, 2 * Second);
  Page.SetEnd(Item, 430, 6 * Second);
  Page.Apply(Item);
  Page.Reset(Item);
  EXPECT_EQ(Page.StartText(), "00:00:00");
  EXPECT_EQ(Page.EndText(), "00:00:00");
  EXPECT_EQ(Page.SelStart(), 0);
  EXPECT_EQ(Page.SelEnd(), 0);
  EXPECT_FALSE(Page.ApplyEnabled());
  EXPECT_FALSE(Item.DurationEft);
  Page.SetEnd(Item, 215, 3 * Second);
  Page.Apply(Item);
  ASSERT_TRUE(Item.DurationEft);
  EXPECT_EQ(Item.DurationEft->StartTime, 0);
  EXPECT_EQ(Item.DurationEft->DurationTime, 3 * Second);
  EXPECT_EQ(Item.DurationEft->StartMark, 0);
}

TEST(TrimPage, LoadingAnAppliedRecordShowsItAndLeavesApplyOff) {
  TMediaInfo Item;
  Item.DurationEft = std::make_unique<TDurationEft>();
  *Item.DurationEft = {true, 2 * Second, 143, 4 * Second, 430};
  TTrimPage Page;
  Page.Load(Item);
  EXPECT_EQ(Page.SelStart(), 143);
  EXPECT_EQ(Page.SelEnd(), 430);
  EXPECT_EQ(Page.StartText(), "00:00:02");
  EXPECT_EQ(Page.EndText(), "00:00:06");
  EXPECT_EQ(Page.BeginTime(), 2 * Second);
  EXPECT_EQ(Page.EndTime(), 6 * Second);
  EXPECT_FALSE(Page.ApplyEnabled());
  // A later end alone keeps the loaded begin.
  Page.SetEnd(Item, 500, 7 * Second);
  Page.Apply(Item);
  EXPECT_EQ(Item.DurationEft->StartTime, 2 * Second);
  EXPECT_EQ(Item.DurationEft->DurationTime, 5 * Second);

  // An unapplied record holds only marks: nothing is loaded from it.
  Item.DurationEft->Applied = false;
  TTrimPage Fresh;
  Fresh.Load(Item);
  EXPECT_EQ(Fresh.SelStart(), 0);
  EXPECT_EQ(Fresh.StartText(), "00:00:00");
}
