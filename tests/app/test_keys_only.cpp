// The whole work from the keyboard alone, with real key presses through Qt's shortcut handling:
// Ctrl+O (the open dialog answered by a double), Ctrl+A, Tab to the profile button and Space,
// the profile window's keys, Ctrl+Return, Ctrl+P twice, and every row ends "转换完成".

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>
#include <filesystem>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

using A = TMainAction;

class KeysOnly : public testing::Test {
 protected:
  void SetUp() override {
    InstallDispatcher(&Dispatcher);
    Program = std::make_unique<TProgramFolder>(std::vector<TTestCatalogue>{
        CatalogueOf("apple", "0", "Apple", 2), CatalogueOf("other", "1", "Other", 1)});
    TFloatConvertForm::LastCatalogueLine.Forget();
    TFloatConvertForm::LastProfileEntry.Forget();
    Main = std::make_unique<TMainApp>();
    Main->show();
    Main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
    ProcessEvents();
    fs::create_directories(PfDataAdapter->OutputPath);
  }
  void TearDown() override {
    Main.reset();
    Program.reset();
    InstallDispatcher(nullptr);
  }
  // A key to whatever has the keyboard focus, as the keyboard gives it.
  void Key(Qt::Key K, Qt::KeyboardModifiers Mods = Qt::NoModifier) {
    QWidget* Focus = QApplication::focusWidget();
    ASSERT_NE(Focus, nullptr) << "nothing has the focus";
    QTest::keyClick(Focus, K, Mods);
    ProcessEvents();
  }
  // Tab until Target has the focus; false when a whole round of the window did not reach it.
  bool TabTo(QWidget* Target) {
    for (int I = 0; I < 80 && QApplication::focusWidget() != Target; ++I) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      ProcessEvents();
    }
    return QApplication::focusWidget() == Target;
  }
  QStringList Statuses() const {
    QStringList S;
    for (int I = 0; I < VideoListFrm->RowCount(); ++I)
      S << VideoListFrm->RowAt(I)->lblStatu->text();
    return S;
  }

  TQtDispatcher Dispatcher;
  TMessageCatcher Catcher;
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMainApp> Main;
};

TEST_F(KeysOnly, AddPickConvertPauseResumeToTheEnd) {
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("a.mp4"), 64, 48, 3.0));
  ASSERT_TRUE(MakeClip(Media.File("b.webm"), 64, 48, 3.0));
  int DialogShown = 0;
  Main->dlgOpenMain = [&](QWidget*, const QString& Filter) {
    ++DialogShown;
    EXPECT_TRUE(Filter.contains("*.webm"));
    return QStringList{QString::fromStdString(Media.File("a.mp4")),
                       QString::fromStdString(Media.File("b.webm"))};
  };
  // The list has the keyboard at start, so Ctrl+A and Delete mean the list, not a text field.
  EXPECT_EQ(QApplication::focusWidget(), VideoListFrm->scrlbxVLContent);

  Key(Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(DialogShown, 1);
  ASSERT_EQ(VideoListFrm->RowCount(), 2);
  Key(Qt::Key_A, Qt::ControlModifier);
  ASSERT_EQ(VideoListFrm->Selection().Entries().size(), 2u);

  ASSERT_TRUE(TabTo(CtrlPanelFrm->btnOpenCvtWnd));
  Key(Qt::Key_Space);
  TFloatConvertForm* Float = Main->FloatConvertForm();
  ASSERT_NE(Float, nullptr);
  ASSERT_TRUE(Float->isVisible());
  Key(Qt::Key_Down);   // the first category
  Key(Qt::Key_Right);  // its first profile
  Key(Qt::Key_Down);   // the second
  Key(Qt::Key_Return);
  EXPECT_FALSE(Float->isVisible());
  ASSERT_NE(PfDataAdapter->CurrentProfile, nullptr);
  EXPECT_EQ(PfDataAdapter->CurrentProfile->FullName, "apple 1");

  Key(Qt::Key_Return, Qt::ControlModifier);
  ASSERT_TRUE(VideoListFrm->Converting());
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Main->PauseImageIndex(), 10);  // paused: the command now resumes
  EXPECT_EQ(Statuses(), QStringList(2, "暂停中"));
  Key(Qt::Key_P, Qt::ControlModifier);
  EXPECT_EQ(Main->PauseImageIndex(), 6);
  while (VideoListFrm->Converting()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ProcessEvents();
  EXPECT_EQ(Statuses(), QStringList(2, "转换完成"));
  EXPECT_TRUE(Catcher.Messages.empty());
}

// Up and Down move the current row as a press on the next row would; with Shift they extend
// the selection.
TEST_F(KeysOnly, UpDownMoveTheCurrentRowAndShiftExtendsTheSelection) {
  TTempFolder Media;
  QStringList Files;
  for (const char* Name : {"a.mp4", "b.mp4", "c.mp4"}) {
    ASSERT_TRUE(MakeClip(Media.File(Name), 64, 48));
    Files << QString::fromStdString(Media.File(Name));
  }
  Main->AddChosenFiles(Files);
  VideoListFrm->scrlbxVLContent->setFocus();
  const auto Current = [] { return VideoListFrm->RowIndex(VideoListFrm->CurrentRow()); };
  Key(Qt::Key_Down);
  EXPECT_EQ(Current(), 0);  // from no current row: the first
  Key(Qt::Key_Down);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(VideoListFrm->Selection().Entries().size(), 1u);
  Key(Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(VideoListFrm->Selection().Entries().size(), 2u);
  Key(Qt::Key_Down);  // the last row stays
  EXPECT_EQ(Current(), 2);
  Key(Qt::Key_Up);
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(VideoListFrm->Selection().Entries().size(), 1u);
  // Delete removes what is selected, from the list's keys as well.
  Key(Qt::Key_Delete);
  EXPECT_EQ(VideoListFrm->RowCount(), 2);
}

}  // namespace
