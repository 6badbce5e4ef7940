// The whole interface in each language: every text, hint and accessible name of the main window,
// the floating profile window, the parameter pages, the preview panel, the effects editor and the
// message boxes is English under English (only the user's data may be anything) and the
// interface's own Chinese under Chinese; the language menu remembers the user's pick.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

#include "AppFixture.h"
#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "app/UnitLanguage.h"
#include "app/UnitMainCommands.h"
#include "app/UnitUserSettings.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/InterfaceLanguage.h"
#include "views/FMEffects.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

using A = TMainAction;

// Matches a single character from any of three ranges: CJK punctuation, the unified ideographs,
// and the full-width forms. A full-width colon (U+FF1A) left in an otherwise English text is
// therefore caught, even with no ideograph beside it.
bool HasChinese(const QString& Text) {
  static const QRegularExpression Han(
      QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
  return Text.contains(Han);
}

// One text a user can meet, and where.
struct TSeen {
  QString Text;
  QString Where;
};

// Empty texts are dropped here, so callers pass whatever a getter returns and the size of Seen
// counts only real texts. An owner without an object name goes by its class name: the title of the
// menu "mnuLanguage" is noted as "mnuLanguage.title", that of an unnamed QMenu as "QMenu.title".
void Note(std::vector<TSeen>& Seen, const QString& Text, const QObject* Owner, const char* What) {
  if (Text.isEmpty()) return;
  const QString Name =
      Owner->objectName().isEmpty() ? Owner->metaObject()->className() : Owner->objectName();
  Seen.push_back({Text, Name + "." + What});
}

// The language menu shows each language's own name in every interface.
bool IsLanguageName(const QAction* Action) {
  // An action without this property yields an invalid QVariant, which reads as false, so only
  // actions marked on purpose are left out of the walk.
  return Action->property("mevranoLanguageName").toBool();
}

// Follows submenus by calling itself. The language check comes first, so a marked action's hints
// are skipped along with its text. One action may be noted several times, once for each widget or
// menu that holds it.
void NoteAction(std::vector<TSeen>& Seen, const QAction* Action) {
  if (IsLanguageName(Action)) return;
  Note(Seen, Action->text(), Action, "text");
  Note(Seen, Action->toolTip(), Action, "toolTip");
  Note(Seen, Action->statusTip(), Action, "statusTip");
  Note(Seen, Action->whatsThis(), Action, "whatsThis");
  if (const QMenu* Menu = Action->menu()) {
    Note(Seen, Menu->title(), Menu, "title");
    for (const QAction* Each : Menu->actions()) NoteAction(Seen, Each);
  }
}

// Every text of Root's widgets and actions.
void Walk(QWidget* Root, std::vector<TSeen>& Seen) {
  QList<QWidget*> Widgets = Root->findChildren<QWidget*>();
  // findChildren goes down through all levels, hidden widgets included, but leaves out Root
  // itself, whose window title would otherwise be missed.
  Widgets.prepend(Root);
  for (QWidget* W : Widgets) {
    Note(Seen, W->windowTitle(), W, "windowTitle");
    Note(Seen, W->toolTip(), W, "toolTip");
    Note(Seen, W->statusTip(), W, "statusTip");
    Note(Seen, W->whatsThis(), W, "whatsThis");
    Note(Seen, W->accessibleName(), W, "accessibleName");
    Note(Seen, W->accessibleDescription(), W, "accessibleDescription");
    if (auto* L = qobject_cast<QLabel*>(W)) Note(Seen, L->text(), W, "text");
    if (auto* B = qobject_cast<QAbstractButton*>(W)) Note(Seen, B->text(), W, "text");
    if (auto* E = qobject_cast<QLineEdit*>(W)) {
      Note(Seen, E->text(), W, "text");
      Note(Seen, E->placeholderText(), W, "placeholderText");
    }
    if (auto* E = qobject_cast<QPlainTextEdit*>(W)) Note(Seen, E->toPlainText(), W, "text");
    if (auto* C = qobject_cast<QComboBox*>(W))
      for (int I = 0; I < C->count(); ++I) Note(Seen, C->itemText(I), W, "item");
    // Tab texts are drawn by the tab bar and belong to no child widget, so the walk over widgets
    // alone would not meet them. The same holds for the header sections and list items below.
    if (auto* T = qobject_cast<QTabWidget*>(W))
      for (int I = 0; I < T->count(); ++I) {
        Note(Seen, T->tabText(I), W, "tabText");
        Note(Seen, T->tabToolTip(I), W, "tabToolTip");
      }
    // A header has no model until its view is given one, and headerData could not be asked without
    // it.
    if (auto* H = qobject_cast<QHeaderView*>(W); H && H->model())
      for (int I = 0; I < H->count(); ++I)
        Note(Seen, H->model()->headerData(I, H->orientation()).toString(), W, "section");
    // List items are not QObjects, so findChildren cannot find them and each is read role by role.
    // A role that was never set gives an empty string, which Note drops.
    if (auto* List = qobject_cast<QListWidget*>(W))
      for (int I = 0; I < List->count(); ++I)
        for (int Role : {int(Qt::DisplayRole), int(Qt::ToolTipRole), int(Qt::AccessibleTextRole),
                         int(Qt::AccessibleDescriptionRole), EntryTextRole})
          Note(Seen, List->item(I)->data(Role).toString(), W, "item");
    for (const QAction* Action : W->actions()) NoteAction(Seen, Action);
    if (auto* Bar = qobject_cast<QMenuBar*>(W))
      for (const QAction* Action : Bar->actions()) NoteAction(Seen, Action);
  }
}

class Languages : public testing::Test {
 protected:
  void SetUp() override {
    Program = std::make_unique<TProgramFolder>(
        std::vector<TTestCatalogue>{CatalogueOf("apple", "0", "Apple", 2)});
    Catcher = std::make_unique<TMessageCatcher>();
    // The clip has both a picture and a sound stream, one second each. As this is a fatal
    // assertion in SetUp, a failing ffmpeg keeps the test body from running, while TearDown still
    // runs and must cope with an empty Main.
    ASSERT_TRUE(
        RunFfmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i "
                  "sine=frequency=440:duration=1 -pix_fmt yuv420p -shortest",
                  Media.File("clip.mp4")));
  }
  // The window goes before the catcher and the program folder it was built on. The interface
  // language belongs to the application object, which outlives this fixture, so Chinese is put
  // back for whatever test runs next.
  void TearDown() override {
    Main.reset();
    Catcher.reset();
    Program.reset();
    InstallInterfaceLanguage(*qApp, TTextLanguage::Chinese, MEVRANO_BUILD_DIR);
  }

  // Opens the program in Language and walks every window it has: the main window with a clip,
  // its profile picked (the parameter pages and the preview panel filled), the floating profile
  // window, the effects editor, and the message boxes of a few commands.
  std::vector<TSeen> WalkEverything(TTextLanguage Language) {
    // Installed before the window is made, so that texts set during construction are already in
    // Language. The call returns an error text, empty on success.
    EXPECT_EQ(InstallInterfaceLanguage(*qApp, Language, MEVRANO_BUILD_DIR), QString());
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
    Main->AddChosenFiles({QString::fromStdString(Media.File("clip.mp4"))});
    Main->Action(A::actSelectAll)->trigger();
    const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles("apple");
    EXPECT_TRUE(Profiles && !Profiles->empty());
    // The EXPECT above does not stop the function, and an ASSERT cannot be used in one that
    // returns a value, so the condition is repeated to keep front() off a null or empty list.
    if (Profiles && !Profiles->empty()) PfDataAdapter->SetCurrentProfile(Profiles->front().get());
    ProcessEvents();
    std::vector<TSeen> Seen;
    Walk(Main.get(), Seen);

    Main->PopupCvtWndFromPanel();
    ProcessEvents();
    EXPECT_TRUE(Main->FloatConvertForm() && Main->FloatConvertForm()->isVisible());
    if (Main->FloatConvertForm()) {
      Walk(Main->FloatConvertForm(), Seen);
      Main->FloatConvertForm()->hide();
    }

    // The editor is modal: walked from inside its own loop once it is up, then closed.
    bool Walked = false;
    // Triggering actClip does not return while the editor is open, so the timer, firing every 10
    // ms inside the editor's loop, does the walking. It waits until the form is visible, stops
    // itself, and closes the form, which lets the trigger return. The form has to be a descendant
    // of Main for findChild to see it.
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
      TEffectForm* Form = Main->findChild<TEffectForm*>();
      if (Walked || !Form || !Form->isVisible()) return;
      Walked = true;
      Poll.stop();
      Walk(Form, Seen);
      Form->close();
    });
    Poll.start(10);
    Main->Action(A::actClip)->trigger();
    // Stays false when the command returned without ever showing the editor; without this check
    // its texts would be missing unnoticed.
    EXPECT_TRUE(Walked);

    Main->Action(A::actAboutUs)->trigger();
    ProcessEvents();
    for (const TMessageCatcher::TMessage& M : Catcher->Messages)
      Seen.push_back({M.Text, QStringLiteral("message box")});
    EXPECT_FALSE(Catcher->Messages.empty());
    return Seen;
  }

  // Repeats collapse into one entry, so count() on the result is 0 or 1 however often a text was
  // seen; the tests below compare with 1 for that reason.
  static std::set<QString> Texts(const std::vector<TSeen>& Seen) {
    std::set<QString> All;
    for (const TSeen& S : Seen) All.insert(S.Text);
    return All;
  }

  TTempFolder Media;
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMessageCatcher> Catcher;
  std::unique_ptr<TMainApp> Main;
};

TEST_F(Languages, EnglishInterfaceHasNoChineseBesideTheUsersData) {
  const std::vector<TSeen> Seen = WalkEverything(TTextLanguage::English);
  // Guards the loop below, which would pass without checking anything if the walk came back empty.
  ASSERT_GT(Seen.size(), 150u);
  for (const TSeen& S : Seen)
    EXPECT_FALSE(HasChinese(S.Text)) << S.Where.toStdString() << ": " << S.Text.toStdString();
  const std::set<QString> All = Texts(Seen);
  // Whole texts are compared, so padding spaces and the "&" mnemonic count: "File" alone would not
  // match "   &File   ". The samples come from different windows and show that the walk reached
  // them.
  for (const char* Expected :
       {"   &File   ", "Choose a profile:", "Detailed conversion settings", "Video preview",
        "Edit video effects", "Categories", "  Trim length  ", "Video encoder:", "Not converted",
        "Takes effect at the next start", "Snapshot"})
    EXPECT_EQ(All.count(Expected), 1u) << Expected;
}

// Looks up the Chinese counterparts of the English samples, in the same order; a text added to one
// list needs its partner in the other.
TEST_F(Languages, ChineseInterfaceShowsItsOwnTexts) {
  const std::set<QString> All = Texts(WalkEverything(TTextLanguage::Chinese));
  for (const char* Expected :
       {"   文件(&F)   ", "选择转换方案:", "详细转换参数设置", "视频预览", "编辑影片效果",
        "转换分类", "  时长编辑  ", "视频编码器:", "未转换", "下次启动时生效", "视频截图"})
    EXPECT_EQ(All.count(QString::fromUtf8(Expected)), 1u) << Expected;
}

TEST_F(Languages, MenuPickIsRememberedForTheNextStart) {
  Main = std::make_unique<TMainApp>();
  auto* Menu = Main->findChild<QMenu*>("mnuLanguage");
  ASSERT_TRUE(Menu);
  EXPECT_TRUE(Main->menuBar()->actions().contains(Menu->menuAction()));
  EXPECT_EQ(Menu->title(), QString::fromUtf8("语言 / Language"));
  auto* Desktop = Menu->findChild<QAction*>("actLanguage_desktop");
  auto* English = Menu->findChild<QAction*>("actLanguage_en");
  auto* Chinese = Menu->findChild<QAction*>("actLanguage_zh_CN");
  ASSERT_TRUE(Desktop && English && Chinese);
  // With nothing picked yet, the entry that follows the desktop is the checked one.
  EXPECT_TRUE(Desktop->isChecked());
  // The tests run in a Chinese desktop.
  EXPECT_EQ(StartupLanguage(), TTextLanguage::Chinese);

  English->trigger();
  EXPECT_EQ(RememberedLanguage(), "en");
  // The pick is stored as soon as the action is triggered, so StartupLanguage answers for the next
  // start while the present window is still open.
  EXPECT_EQ(StartupLanguage(), TTextLanguage::English);
  // A later start's menu shows the pick.
  std::unique_ptr<QMenu> Again(MakeLanguageMenu(nullptr));
  EXPECT_TRUE(Again->findChild<QAction*>("actLanguage_en")->isChecked());
  EXPECT_FALSE(Again->findChild<QAction*>("actLanguage_desktop")->isChecked());

  Chinese->trigger();
  EXPECT_EQ(StartupLanguage(), TTextLanguage::Chinese);
  Desktop->trigger();
  // StartupLanguage gives Chinese both for an explicit Chinese pick and for a Chinese desktop, so
  // only the empty remembered value shows that the pick was really cleared.
  EXPECT_EQ(RememberedLanguage(), "");
  EXPECT_EQ(StartupLanguage(), TTextLanguage::Chinese);
}

}  // namespace
