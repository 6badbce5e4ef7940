// Geometry rules: the thumbnail fitted into its picture, and the heading's file name section.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollArea>

#include "views/FRMVideoList.h"
#include "views/UnitListLayout.h"
#include "views/ViewsFixture.h"

namespace {

TEST(FitRect, KeepsProportionsWithEqualMargins) {
  struct TCase {
    int W, H;
    TFitRect Target, Expected;
  };
  const TCase Cases[] = {
      // 4:3 in the 62 x 41 thumbnail: the height limits, 54 wide with margins 4 and 4.
      {640, 480, {0, 0, 62, 41}, {4, 0, 58, 41}},
      // 16:9: the width limits, 35 high with margins 3 and 3.
      {1280, 720, {0, 0, 62, 41}, {0, 3, 62, 38}},
      // Same proportions: no margins.
      {124, 82, {0, 0, 62, 41}, {0, 0, 62, 41}},
      // The target's offset carries through.
      {640, 480, {10, 20, 72, 61}, {14, 20, 68, 61}},
      // A margin of exactly 1.5 pixels rounds to the even 2, one of 2.5 to 2 as well.
      {10, 7, {0, 0, 10, 10}, {0, 2, 10, 8}},
      {10, 5, {0, 0, 10, 10}, {0, 2, 10, 8}},
      // Nothing to draw.
      {0, 480, {0, 0, 62, 41}, {}},
      {640, 0, {0, 0, 62, 41}, {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.W) + "x" + std::to_string(C.H));
    EXPECT_EQ(FitRect(C.W, C.H, C.Target), C.Expected);
  }
}

TEST(HeadingWidth, FileNameSectionFollowsTheScrollBoxWidth) {
  EXPECT_EQ(FileNameSectionWidth(300), 150);
  EXPECT_EQ(FileNameSectionWidth(800), 150);
  EXPECT_EQ(FileNameSectionWidth(801), 226);
  EXPECT_EQ(FileNameSectionWidth(1000), 282);
}

TEST(HeadingWidth, TheListAppliesTheRuleOnResize) {
  THubFixture Hub;
  TVideoListFrm List(nullptr);
  QHeaderView* H = List.shdrcntrlHeader;
  const char* Titles[] = {" 预览", "文件名称", "格式", "总计时长", "转换方案", "输出大小", "状态"};
  ASSERT_EQ(H->count(), 7);
  for (int I = 0; I < 7; ++I)
    EXPECT_EQ(H->model()->headerData(I, Qt::Horizontal).toString(), QString::fromUtf8(Titles[I]));
  List.resize(1100, 400);
  List.show();
  QApplication::processEvents();
  const int Wide = List.scrlbxVLContent->width();
  ASSERT_GT(Wide, 800);
  EXPECT_EQ(H->sectionSize(1), FileNameSectionWidth(Wide));
  List.resize(700, 400);
  QApplication::processEvents();
  EXPECT_EQ(H->sectionSize(1), 150);
  EXPECT_EQ(H->sectionSize(0), 108);
  EXPECT_EQ(H->sectionSize(4), 166);
}

}  // namespace
