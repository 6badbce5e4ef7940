// The keyboard shortcuts: the window's commands carry the keys of the one shortcut table, shown
// in the menus, no key runs two commands, the manual page lists every entry of the table, and the
// toolbar's and the player's buttons are reached by Tab.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <map>
#include <set>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMMain.h"
#include "app/FRMToolBar.h"
#include "app/UnitShortcuts.h"
#include "views/FRMPlayControl.h"
#include "views/Globals.h"

namespace {

using A = TMainAction;

// Each test gets a freshly built and shown main window over a catalogue folder of its own. SetUp
// runs after the members are constructed, so the folder and the message catcher are in place
// before the window is made, and TearDown destroys the window while both still exist.
class Shortcuts : public testing::Test {
 protected:
  void SetUp() override {
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
  }
  void TearDown() override { Main.reset(); }
  // The menu actions of the menu bar, submenus included.
  std::set<QAction*> MenuActions() const {
    std::set<QAction*> Found;
    std::vector<QMenu*> Menus;
    for (QAction* Top : Main->menuBar()->actions())
      if (Top->menu()) Menus.push_back(Top->menu());
    // Works off a stack instead of recursing: each popped menu adds its entries to the result and
    // pushes its submenus. An entry that opens a submenu is itself in the result, but the menu
    // bar's own top entries are not. Visited menus aren't tracked, so the loop ends only as long
    // as no menu contains itself.
    while (!Menus.empty()) {
      QMenu* M = Menus.back();
      Menus.pop_back();
      for (QAction* E : M->actions()) {
        Found.insert(E);
        if (E->menu()) Menus.push_back(E->menu());
      }
    }
    return Found;
  }

  TProgramFolder Program{{CatalogueOf("apple", "0", "Apple", 1)}};
  TMessageCatcher Catcher;
  std::unique_ptr<TMainApp> Main;
};

TEST_F(Shortcuts, TheKeysOfTheCommandsAreThoseAskedForAndShownInTheMenus) {
  const std::pair<const char*, A> Wanted[] = {
      {"Ctrl+O", A::actAddFile},   {"Ctrl+Shift+O", A::actAddDic}, {"Del", A::actRmvItem},
      {"Ctrl+A", A::actSelectAll}, {"Ctrl+Return", A::actConvert}, {"Ctrl+P", A::actCvtPause},
      {"Esc", A::actCvtStop},      {"Ctrl+.", A::actCvtStop},      {"F1", A::actHelpOnline},
      {"Ctrl+Q", A::actExit},      {"Ctrl+E", A::actClip},
  };
  const std::set<QAction*> InMenus = MenuActions();
  for (const auto& [Key, Which] : Wanted) {
    SCOPED_TRACE(Key);
    QAction* Act = Main->Action(Which);
    // Contains rather than equals, because a command can have several keys: Esc and Ctrl+. both
    // belong to actCvtStop.
    EXPECT_TRUE(Act->shortcuts().contains(QKeySequence(Key)));
    // A menu shows the first key beside the entry.
    EXPECT_TRUE(InMenus.count(Act)) << Act->objectName().toStdString() << " is in no menu";
    EXPECT_TRUE(Act->isVisible());
  }
  // Compares the whole key list, so an extra, missing or reordered key fails too. Table entries
  // without an action have no command to compare and are passed over.
  for (const TShortcutInfo& Info : ShortcutTable())
    if (Info.Action) EXPECT_EQ(Main->Action(*Info.Action)->shortcuts(), ShortcutsOf(*Info.Action));
}

TEST_F(Shortcuts, NoKeyRunsTwoCommands) {
  std::map<QString, QString> Owner;
  for (QAction* Act : Main->findChildren<QAction*>())
    for (const QKeySequence& Key : Act->shortcuts()) {
      const QString Text = Key.toString(QKeySequence::PortableText);
      // emplace never overwrites: for a key already in the map, New is false and At points to the
      // first owner, so the message can name both commands. An action listing the same key twice
      // fails as well.
      const auto [At, New] = Owner.emplace(Text, Act->objectName());
      EXPECT_TRUE(New) << Text.toStdString() << ": " << At->second.toStdString() << " and "
                       << Act->objectName().toStdString();
    }
}

TEST_F(Shortcuts, TheManualPageListsEveryEntryOfTheTable) {
  const std::filesystem::path Page = MEVRANO_BUILD_DIR "/man/mevrano.1.gz";
  if (!std::filesystem::exists(Page)) GTEST_SKIP() << "no manual page built (help2man missing)";
  QProcess Man;
  Man.start("gzip", {"-dc", QString::fromStdString(Page.string())});
  ASSERT_TRUE(Man.waitForFinished(30000));
  const QString Text = QString::fromUtf8(Man.readAllStandardOutput());
  ASSERT_TRUE(Text.contains("KEYBOARD SHORTCUTS"));
  for (const TShortcutInfo& Info : ShortcutTable()) {
    // Searches the page's roff source, not its rendered text. The closing newline keeps a key text
    // from matching as the mere beginning of a longer one.
    EXPECT_TRUE(Text.contains(".B " + ManualKeys(Info) + "\n")) << Info.Keys;
    EXPECT_TRUE(Text.contains(QString::fromUtf8(Info.Manual))) << Info.Manual;
  }
}

TEST_F(Shortcuts, ToolbarAndPlayerButtonsAreReachedByTab) {
  std::vector<QToolButton*> Buttons = {ToolBarFrm->tbtnAddFile,      ToolBarFrm->tbtnRmvFile,
                                       ToolBarFrm->tbtnClip,         ToolBarFrm->tbtnConvert,
                                       ToolBarFrm->tbtnPause,        ToolBarFrm->tbtnStop,
                                       PlayControlFrm->btnPlayPause, PlayControlFrm->btnStop,
                                       PlayControlFrm->btnSilent,    PlayControlFrm->btnSnap};
  for (QToolButton* B : Buttons) {
    // Disabled buttons are passed over; they are reached once their command is possible.
    B->setEnabled(true);
    EXPECT_TRUE(B->focusPolicy() & Qt::TabFocus) << B->objectName().toStdString();
  }
  Main->activateWindow();
  // Without an active window focusWidget() is null, and the loop below would end before its first
  // step.
  ASSERT_TRUE(QTest::qWaitForWindowActive(Main.get()));
  std::set<QWidget*> Reached;
  // Tab goes round in a circle, so the walk is bounded by 120 steps instead of looking for an end.
  // The focused widget is recorded before the key press, which also counts the one that had the
  // focus at the start.
  for (int I = 0; I < 120 && QApplication::focusWidget(); ++I) {
    Reached.insert(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  for (QToolButton* B : Buttons) EXPECT_TRUE(Reached.count(B)) << B->objectName().toStdString();
}

}  // namespace
