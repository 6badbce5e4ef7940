// What a screen reader finds, walking the accessibility tree as AT-SPI does: the floating
// window's painted categories and profiles are list items with their names and descriptions, a
// profile is picked by its press action alone, moving with the keys announces each entry, and
// no focusable control of the windows is left without a name.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScrollArea>

#include "AppFixture.h"
#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FMItmDetail.h"
#include "views/FRMPlayControl.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/VideoArea.h"

namespace {

// The first interface below Root (Root included) of Role named Name, depth first.
QAccessibleInterface* Find(QAccessibleInterface* Root, QAccessible::Role Role, const QString& Name,
                           int Depth = 0) {
  if (!Root || Depth > 40) return nullptr;
  if (Root->role() == Role && Root->text(QAccessible::Name) == Name) return Root;
  for (int I = 0; I < Root->childCount(); ++I)
    if (QAccessibleInterface* Found = Find(Root->child(I), Role, Name, Depth + 1)) return Found;
  return nullptr;
}

QStringList ChildNames(QAccessibleInterface* List) {
  QStringList Names;
  for (int I = 0; I < List->childCount(); ++I) Names << List->child(I)->text(QAccessible::Name);
  return Names;
}

void Press(QAccessibleInterface* Entry) {
  ASSERT_NE(Entry, nullptr);
  QAccessibleActionInterface* Actions = Entry->actionInterface();
  ASSERT_NE(Actions, nullptr) << Entry->text(QAccessible::Name).toStdString();
  ASSERT_TRUE(Actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
  Actions->doAction(QAccessibleActionInterface::pressAction());
  ProcessEvents();
}

// Every control a reader stops at (focusable, shown) that has no name: role and object name.
void CollectUnnamed(QAccessibleInterface* Node, QStringList& Unnamed, int Depth = 0) {
  if (!Node || Depth > 40) return;
  const QAccessible::State S = Node->state();
  if (S.focusable && !S.invisible && Node->text(QAccessible::Name).trimmed().isEmpty()) {
    QObject* O = Node->object();
    Unnamed << QString("%1 %2 (%3)")
                   .arg(int(Node->role()))
                   .arg(O ? O->objectName() : QString("-"))
                   .arg(O ? O->metaObject()->className() : "item");
  }
  for (int I = 0; I < Node->childCount(); ++I) CollectUnnamed(Node->child(I), Unnamed, Depth + 1);
}

QStringList UnnamedUnder(QWidget* Window) {
  QStringList Unnamed;
  CollectUnnamed(QAccessible::queryAccessibleInterface(Window), Unnamed);
  return Unnamed;
}

class ScreenReader : public testing::Test {
 protected:
  void SetUp() override {
    Program = std::make_unique<TProgramFolder>(std::vector<TTestCatalogue>{
        CatalogueOf("first", "0", "First", 2), CatalogueOf("second", "1", "Second", 3)});
    TFloatConvertForm::LastCatalogueLine.Forget();
    TFloatConvertForm::LastProfileEntry.Forget();
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
    ASSERT_TRUE(MakeClip(Media.File("a.mp4"), 64, 48));
    ASSERT_TRUE(MakeClip(Media.File("b.mkv"), 64, 48));
    Main->AddChosenFiles(
        {QString::fromStdString(Media.File("a.mp4")), QString::fromStdString(Media.File("b.mkv"))});
    Main->Action(TMainAction::actSelectAll)->trigger();
  }
  void TearDown() override {
    Main.reset();
    Program.reset();
  }
  TFloatConvertForm* OpenFloat() {
    Main->PopupCvtWndFromPanel();
    ProcessEvents();
    return Main->FloatConvertForm();
  }

  TMessageCatcher Catcher;
  TTempFolder Media;
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMainApp> Main;
};

TEST_F(ScreenReader, PicksAProfileThroughTheAccessibilityInterfaceAlone) {
  TFloatConvertForm* Float = OpenFloat();
  ASSERT_NE(Float, nullptr);
  QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(Float);
  QAccessibleInterface* Categories = Find(Window, QAccessible::List, "转换分类");
  ASSERT_NE(Categories, nullptr);
  ASSERT_EQ(ChildNames(Categories), (QStringList{"First", "Second"}));
  EXPECT_EQ(Categories->child(1)->role(), QAccessible::ListItem);
  EXPECT_EQ(Categories->indexOfChild(Categories->child(1)), 1);
  Press(Categories->child(1));

  QAccessibleInterface* Profiles = Find(Window, QAccessible::List, "转换方案");
  ASSERT_NE(Profiles, nullptr);
  const QStringList Names = ChildNames(Profiles);
  ASSERT_EQ(Names.size(), 3) << Names.join("|").toStdString();
  EXPECT_EQ(Names[2], QString("second 2(.mp4)"));
  const TProfile* Third = Float->ProfileAt(2);
  ASSERT_NE(Third, nullptr);
  EXPECT_FALSE(Third->Description.empty());
  EXPECT_EQ(Profiles->child(2)->text(QAccessible::Description),
            QString::fromStdString(Third->Description));
  EXPECT_FALSE(Profiles->child(2)->rect().isEmpty());
  Press(Profiles->child(2));

  EXPECT_FALSE(Float->isVisible());
  ASSERT_NE(PfDataAdapter->CurrentProfile, nullptr);
  EXPECT_EQ(PfDataAdapter->CurrentProfile->FullName, "second 2");
  for (int I = 0; I < VideoListFrm->RowCount(); ++I) {
    const TMediaInfo& Item = VideoListFrm->RowAt(I)->Info();
    ASSERT_NE(Item.Profile, nullptr) << I;
    EXPECT_EQ(Item.Profile->FullName, "second 2") << I;
  }
}

// A reader says the entry that gets the focus: after each key the focused column's focus child
// is the entry the keys moved to, focused and selected (what Qt's focus event for the column's
// row hands to AT-SPI).
TEST_F(ScreenReader, MovingWithTheKeysAnnouncesEachEntry) {
  TFloatConvertForm* Float = OpenFloat();
  ASSERT_NE(Float, nullptr);
  QStringList Announced;
  for (int Key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Right, Qt::Key_Down, Qt::Key_Down}) {
    QKeyEvent Down(QEvent::KeyPress, Key, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &Down);
    ProcessEvents();
    auto* Column = qobject_cast<QListWidget*>(QApplication::focusWidget());
    ASSERT_NE(Column, nullptr);
    QAccessibleInterface* Entry = QAccessible::queryAccessibleInterface(Column)->focusChild();
    ASSERT_NE(Entry, nullptr);
    EXPECT_TRUE(Entry->state().focused);
    EXPECT_TRUE(Entry->state().selected);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(Column)->indexOfChild(Entry),
              Column->currentRow());
    Announced << Entry->text(QAccessible::Name);
  }
  EXPECT_EQ(Announced,
            (QStringList{"First", "Second", "second 0(.mp4)", "second 1(.mp4)", "second 2(.mp4)"}));
}

TEST_F(ScreenReader, NoFocusableControlOfTheWindowsIsWithoutAName) {
  EXPECT_EQ(UnnamedUnder(Main.get()).join(", ").toStdString(), "");
  TFloatConvertForm* Float = OpenFloat();
  ASSERT_NE(Float, nullptr);
  Float->CategoryKey(Qt::Key_Down);
  EXPECT_EQ(UnnamedUnder(Float).join(", ").toStdString(), "");
  Float->hide();
  // The item details window, opened from a row.
  Main->ShowItemProperty("a.mp4");
  ASSERT_NE(Main->ItmDetailForm(), nullptr);
  EXPECT_EQ(UnnamedUnder(Main->ItmDetailForm()).join(", ").toStdString(), "");
}

// The names a reader gives the three big areas of the window.
TEST_F(ScreenReader, TheListTheDetailsAndTheVideoAreaAreNamed) {
  QAccessibleInterface* Window = QAccessible::queryAccessibleInterface(Main.get());
  QAccessibleInterface* List = QAccessible::queryAccessibleInterface(VideoListFrm->scrlbxVLContent);
  ASSERT_NE(List, nullptr);
  EXPECT_EQ(List->text(QAccessible::Name), QString("媒体列表"));
  EXPECT_NE(Find(Window, List->role(), "媒体列表"), nullptr);
  auto* Details = Main->findChild<QWidget*>("scrlbxAPContent");
  ASSERT_NE(Details, nullptr);
  QAccessibleInterface* DetailsPanel = QAccessible::queryAccessibleInterface(Details);
  EXPECT_EQ(DetailsPanel->text(QAccessible::Name), QString("详细转换参数设置"));
  EXPECT_NE(Find(Window, DetailsPanel->role(), "详细转换参数设置"), nullptr);
  // The video area says what it shows: nothing, the current item, or what plays.
  QAccessibleInterface* Screen = QAccessible::queryAccessibleInterface(PlayControlFrm->spnlPlay);
  ASSERT_NE(Screen, nullptr);
  const TVidoeItemFrm* Current = VideoListFrm->CurrentRow();
  ASSERT_NE(Current, nullptr);
  EXPECT_EQ(Screen->text(QAccessible::Name), QString::fromStdString(Current->Info().FileName));
  Main->Action(TMainAction::actClearAll)->trigger();
  ProcessEvents();
  EXPECT_EQ(Screen->text(QAccessible::Name), QString("无视频"));
  EXPECT_TRUE(Screen->state().focusable);
}

}  // namespace
