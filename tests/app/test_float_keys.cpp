// The floating profile window from the keyboard alone: opened over the main window with two
// selected rows, the keys reach the third category, enter its profiles and pick the second, which
// the selected rows then carry. Its entries are named for screen readers.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>

#include "AppFixture.h"
#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

// The main window stands over four categories of 2, 3, 4 and 1 profiles, so the number of entries
// in the profile list tells which category filled it. Press sends keys one at a time to the
// focused widget, and the tests read the outcome from the window and from the shared PfDataAdapter
// and VideoListFrm.
class FloatKeys : public testing::Test {
 protected:
  void SetUp() override {
    Program = std::make_unique<TProgramFolder>(std::vector<TTestCatalogue>{
        CatalogueOf("first", "0", "First", 2), CatalogueOf("second", "1", "Second", 3),
        CatalogueOf("third", "2", "Third", 4), CatalogueOf("fourth", "3", "Fourth", 1)});
    // Both memories are static and outlive a window. A category or entry left in them by an
    // earlier test would count as already taken, and its list would stay unfilled.
    TFloatConvertForm::LastCatalogueLine.Forget();
    TFloatConvertForm::LastProfileEntry.Forget();
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
  }
  void TearDown() override {
    // The window goes first, while the folder it works from still exists.
    Main.reset();
    Program.reset();
  }
  // A key as the keyboard delivers it: to whatever has the focus.
  bool Press(int Key) {
    // Looked up anew for each key, so after Tab or Right the next key goes to the other list. The
    // release goes to the widget that got the press, even when the press hid the window or moved
    // the focus.
    QWidget* Focus = QApplication::focusWidget();
    // False instead of an assertion here: a failed ASSERT in a helper would only leave the helper,
    // while ASSERT_TRUE(Press(...)) ends the test itself.
    if (!Focus) return false;
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(Focus, &Down);
    QKeyEvent Up(QEvent::KeyRelease, Key, Qt::NoModifier);
    QApplication::sendEvent(Focus, &Up);
    ProcessEvents();
    return true;
  }

  // A plain member, so it is in place before SetUp builds the window and stays until TearDown has
  // destroyed it.
  TMessageCatcher Catcher;
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMainApp> Main;
};

TEST_F(FloatKeys, KeysAloneReachTheThirdCategoryAndPickItsSecondProfile) {
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("a.mp4"), 64, 48));
  ASSERT_TRUE(MakeClip(Media.File("b.mkv"), 64, 48));
  Main->AddChosenFiles(
      {QString::fromStdString(Media.File("a.mp4")), QString::fromStdString(Media.File("b.mkv"))});
  Main->Action(TMainAction::actSelectAll)->trigger();
  ASSERT_EQ(VideoListFrm->Selection().Entries().size(), 2u);

  Main->PopupCvtWndFromPanel();
  ProcessEvents();
  TFloatConvertForm* Float = Main->FloatConvertForm();
  ASSERT_NE(Float, nullptr);
  ASSERT_TRUE(Float->isVisible());
  EXPECT_EQ(QApplication::focusWidget(), Float->lstCatelog);

  // No row is current at first, so three presses give rows 0, 1, 2.
  for (int I = 0; I < 3; ++I) ASSERT_TRUE(Press(Qt::Key_Down));
  EXPECT_EQ(Float->lstCatelog->currentRow(), 2);
  ASSERT_EQ(Float->lstProfiles->count(), 4);  // the third category's profiles, as on hovering
  EXPECT_EQ(Float->ProfileAt(0)->FullName, "third 0");
  ASSERT_TRUE(Press(Qt::Key_Tab));
  EXPECT_EQ(QApplication::focusWidget(), Float->lstProfiles);
  ASSERT_TRUE(Press(Qt::Key_Left));  // back, and in again with Right
  EXPECT_EQ(QApplication::focusWidget(), Float->lstCatelog);
  EXPECT_EQ(Float->lstCatelog->currentRow(), 2);
  // Entering the list already stands on its first profile: the one Down that follows must give row
  // 1, "third 1". From no selection it would give row 0.
  ASSERT_TRUE(Press(Qt::Key_Right));
  ASSERT_TRUE(Press(Qt::Key_Down));
  ASSERT_TRUE(Press(Qt::Key_Return));

  EXPECT_FALSE(Float->isVisible());
  ASSERT_NE(PfDataAdapter->CurrentProfile, nullptr);
  EXPECT_EQ(PfDataAdapter->CurrentProfile->FullName, "third 1");
  // Checks all rows, not just the current one, since a picked profile goes to the whole selection.
  for (int I = 0; I < VideoListFrm->RowCount(); ++I) {
    const TMediaInfo& Item = VideoListFrm->RowAt(I)->Info();
    ASSERT_NE(Item.Profile, nullptr) << I;
    EXPECT_EQ(Item.Profile->FullName, "third 1") << I;
  }
}

TEST_F(FloatKeys, UpAndDownStayInsideTheListsAndEscCloses) {
  Main->PopupCvtWndFromPanel();
  ProcessEvents();
  TFloatConvertForm* Float = Main->FloatConvertForm();
  // The keys differ from the scroll timers here: ScrollUpIndex keeps -1 when nothing is selected.
  ASSERT_TRUE(Press(Qt::Key_Up));  // from no category: the first
  EXPECT_EQ(Float->lstCatelog->currentRow(), 0);
  // Six presses from row 0 run 1, 2, 3, 3, 3, 3 and do not wrap round.
  for (int I = 0; I < 6; ++I) ASSERT_TRUE(Press(Qt::Key_Down));
  EXPECT_EQ(Float->lstCatelog->currentRow(), 3);  // the last one stays
  ASSERT_TRUE(Press(Qt::Key_Right));
  // The fourth category has a single profile, so Up has nowhere to go and must not leave the list.
  ASSERT_TRUE(Press(Qt::Key_Up));
  EXPECT_EQ(Float->lstProfiles->currentRow(), 0);
  ASSERT_TRUE(Press(Qt::Key_Escape));
  EXPECT_FALSE(Float->isVisible());
  // A profile row was current when Escape came, yet leaving this way chooses nothing.
  EXPECT_EQ(PfDataAdapter->CurrentProfile, nullptr);
}

TEST_F(FloatKeys, EntriesAreNamedForScreenReaders) {
  Main->PopupCvtWndFromPanel();
  ProcessEvents();
  TFloatConvertForm* Float = Main->FloatConvertForm();
  // Fills the profile list from the first category; without it there would be no profile entries
  // to name.
  Float->CategoryKey(Qt::Key_Down);
  QAccessibleInterface* Categories = QAccessible::queryAccessibleInterface(Float->lstCatelog);
  ASSERT_NE(Categories, nullptr);
  EXPECT_EQ(Categories->text(QAccessible::Name), QString("转换分类"));
  QStringList Names;
  for (int I = 0; I < Categories->childCount(); ++I)
    Names << Categories->child(I)->text(QAccessible::Name);
  EXPECT_TRUE(Names.contains("Third")) << Names.join("|").toStdString();
  QAccessibleInterface* Profiles = QAccessible::queryAccessibleInterface(Float->lstProfiles);
  QStringList ProfileNames;
  for (int I = 0; I < Profiles->childCount(); ++I)
    ProfileNames << Profiles->child(I)->text(QAccessible::Name);
  // The spoken name is the title with its extension, as ProfileEntryTitle builds it, not the
  // "Profile1" form of ProfileEntryText.
  EXPECT_TRUE(ProfileNames.contains("first 1(.mp4)")) << ProfileNames.join("|").toStdString();
}

}  // namespace
