// Screen readers tell the controls apart: every button, list and field of the main window, of
// the rows and of the floating profile window has a text of its own or an accessible name.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QToolButton>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitAccessNames.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

TEST(AccessNames, EveryControlOfTheWindowRowsAndPopupIsNamed) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 2)});
  TMessageCatcher Catcher;
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("a.mp4"), 64, 48));
  TMainApp Main;
  Main.show();
  ProcessEvents();
  Main.AddChosenFiles({QString::fromStdString(Media.File("a.mp4"))});
  Main.PopupCvtWndFromPanel();
  ProcessEvents();
  EXPECT_EQ(UnnamedControls(&Main).join(", ").toStdString(), "");
  ASSERT_NE(Main.FloatConvertForm(), nullptr);
  EXPECT_EQ(UnnamedControls(Main.FloatConvertForm()).join(", ").toStdString(), "");
  TVidoeItemFrm* Row = VideoListFrm->RowAt(0);
  ASSERT_NE(Row, nullptr);
  EXPECT_EQ(UnnamedControls(Row).join(", ").toStdString(), "");
  EXPECT_EQ(Row->btnDel->accessibleName(), QString("移除"));
  EXPECT_EQ(CtrlPanelFrm->edtOutputBro->accessibleName(), QString("输出目录"));
}

TEST(AccessNames, HintsComeFirstAndButtonsWithTextKeepIt) {
  QWidget Root;
  auto* Hinted = new QToolButton(&Root);
  Hinted->setToolTip("开始转换所选项\n(more)");
  auto* Texted = new QToolButton(&Root);
  Texted->setText("上一项");
  auto* Field = new QLineEdit(&Root);
  Field->setObjectName("edtProfileName");
  auto* Bare = new QLineEdit(&Root);
  Bare->setObjectName("edtNothingKnown");
  EXPECT_EQ(UnnamedControls(&Root).size(), 3);
  GiveAccessibleNames(&Root);
  EXPECT_EQ(Hinted->accessibleName(), QString("开始转换所选项"));
  EXPECT_TRUE(Texted->accessibleName().isEmpty());  // its text is what a reader says
  EXPECT_EQ(Field->accessibleName(), QString("转换方案"));
  EXPECT_EQ(UnnamedControls(&Root), QStringList{"edtNothingKnown"});
}

}  // namespace
