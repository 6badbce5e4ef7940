// The main window's commands: their states at start, after an item or a profile is announced,
// after adding files with either command, and during a conversion run; the menus and the close
// check. Both the plain enabling table and the window's real actions are checked.

#include <gtest/gtest.h>

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <functional>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMFloatConvert.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitMainCommands.h"
#include "app/UnitMessages.h"
#include "app/UnitUserSettings.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FMItmDetail.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

using A = TMainAction;

// The commands that work on the current row. The table test below switches and checks all five as
// one group; the window tests check them without actEffect, which the window hides.
const A RowCommands[] = {A::actRmvItem, A::actClip, A::actEffect, A::actItemProperty,
                         A::actUnSelect};

// Works on the plain table alone, so no window or program folder is needed. Select-all and
// unselect start enabled even though no row exists yet; only a later announcement of an item, or
// of none, changes unselect.
TEST(CommandEnabling, StartStatesFollowTheActionList) {
  const TCommandEnabling C;
  struct {
    A Action;
    bool Enabled;
  } const Cases[] = {
      {A::actAddFile, true},   {A::actAddDic, true},        {A::actRmvItem, false},
      {A::actClearAll, false}, {A::actItemProperty, false}, {A::actSelectAll, true},
      {A::actUnSelect, true},  {A::actConvert, false},      {A::actCvtPause, false},
      {A::actCvtStop, false},  {A::actClip, false},         {A::actChain, false},
      {A::actEffect, false},   {A::actAddClone, false},     {A::actPopupCvtWnd, true},
      {A::actExit, true},      {A::actHelpOnline, true},    {A::actContactUs, true},
  };
  for (const auto& Case : Cases)
    EXPECT_EQ(C.Enabled(Case.Action), Case.Enabled) << MainActionInfo(Case.Action).Name;
}

// The rule has two levels. Row commands need an item that is not itself converting. Convert needs
// that too, plus a profile on the item and no run in the list: the same item with a profile gives
// row commands on in both cases, but convert only while ListConverting is false.
TEST(CommandEnabling, AnnouncedItemEnablesRowCommandsUnlessConverting) {
  TProfile Profile;
  TMediaInfo Plain, WithProfile, Converting;
  // An address that is not null is enough here; the profile's contents play no part in the cases.
  WithProfile.Profile = &Profile;
  Converting.Profile = &Profile;
  Converting.Converting = true;
  struct {
    const char* What;
    const TMediaInfo* Item;
    bool ListConverting;
    bool RowCommandsOn;
    bool ConvertOn;
  } const Cases[] = {
      {"no item", nullptr, false, false, false},
      {"item without profile", &Plain, false, true, false},
      {"item with profile", &WithProfile, false, true, true},
      {"item with profile during a run", &WithProfile, true, true, false},
      {"converting item", &Converting, false, false, false},
  };
  for (const auto& Case : Cases) {
    // A fresh table for each case keeps the switches of one announcement from leaking into the
    // next.
    TCommandEnabling C;
    // start from everything on, so that a rule that forgets to switch off shows
    for (A Each : RowCommands) C.SetEnabled(Each, true);
    C.SetEnabled(A::actConvert, true);
    C.CurrentItemChanged(Case.Item, Case.ListConverting);
    for (A Each : RowCommands)
      EXPECT_EQ(C.Enabled(Each), Case.RowCommandsOn)
          << Case.What << " " << MainActionInfo(Each).Name;
    EXPECT_EQ(C.Enabled(A::actConvert), Case.ConvertOn) << Case.What;
  }
}

// Convert follows a comparison of pointers: the announced profile must be the one the item holds.
// Item keeps Chosen throughout, so announcing Chosen turns convert on and announcing Other turns
// it off.
TEST(CommandEnabling, AnnouncedProfileEnablesConvertOnlyForTheCurrentItemsProfile) {
  TProfile Chosen, Other;
  TMediaInfo Item;
  Item.Profile = &Chosen;
  TCommandEnabling C;
  C.CurrentProfileChanged(&Chosen, &Item, false);
  EXPECT_TRUE(C.Enabled(A::actConvert));
  // the current item did not get the announced profile (it was converting, or not selected)
  C.CurrentProfileChanged(&Other, &Item, false);
  EXPECT_FALSE(C.Enabled(A::actConvert));
  // during a run and without a current item nothing changes
  C.SetEnabled(A::actConvert, true);
  // Other does not match the item's profile, so outside a run this call would switch convert off,
  // as the step before showed. Convert staying on therefore proves that the call left it alone.
  C.CurrentProfileChanged(&Other, &Item, true);
  EXPECT_TRUE(C.Enabled(A::actConvert));
  C.CurrentProfileChanged(&Other, nullptr, false);
  EXPECT_TRUE(C.Enabled(A::actConvert));
}

// Walks the table through a run in its order: started, stopping, ended. Clear-all, convert and
// remove are switched on first, so that finding them off after RunStarted is that call's own work.
TEST(CommandEnabling, ConversionRunSwitchesCommands) {
  TCommandEnabling C;
  C.FilesAddedByFileCommand();
  C.SetEnabled(A::actConvert, true);
  C.SetEnabled(A::actRmvItem, true);
  C.RunStarted();
  EXPECT_FALSE(C.Enabled(A::actConvert));
  EXPECT_FALSE(C.Enabled(A::actRmvItem));
  EXPECT_FALSE(C.Enabled(A::actClearAll));
  EXPECT_TRUE(C.Enabled(A::actCvtPause));
  EXPECT_TRUE(C.Enabled(A::actCvtStop));
  // Stopping is a state of its own: pause and stop are already off, but clear-all must wait for
  // RunEnded, because the run has not finished yet.
  C.RunStopping();
  EXPECT_FALSE(C.Enabled(A::actCvtPause));
  EXPECT_FALSE(C.Enabled(A::actCvtStop));
  EXPECT_FALSE(C.Enabled(A::actClearAll));
  C.RunEnded();
  EXPECT_TRUE(C.Enabled(A::actClearAll));
  EXPECT_FALSE(C.Enabled(A::actConvert));
  // only an announced item brings remove back
  EXPECT_FALSE(C.Enabled(A::actRmvItem));
}

// The real window over a small catalogue, shown so that its frames exist.
class MainWindow : public testing::Test {
 protected:
  // The program folder and the message catcher are in place before the window is built. The
  // assertions at the end are fatal, and GoogleTest skips a test's body after a fatal failure in
  // SetUp, so the tests can use VideoListFrm and CtrlPanelFrm without checking them again.
  void SetUp() override {
    Program = std::make_unique<TProgramFolder>(
        std::vector<TTestCatalogue>{CatalogueOf("apple", "0", "Apple", 2)});
    Catcher = std::make_unique<TMessageCatcher>();
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
    ASSERT_TRUE(VideoListFrm);
    ASSERT_TRUE(CtrlPanelFrm);
  }
  // Takes things down in the reverse order of SetUp, so the window is destroyed while the catcher
  // and the program folder still exist. It also runs after a failed SetUp, where resetting an
  // empty pointer does nothing.
  void TearDown() override {
    Main.reset();
    Catcher.reset();
    Program.reset();
  }
  bool On(A Which) const { return Main->Action(Which)->isEnabled(); }

  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMessageCatcher> Catcher;
  std::unique_ptr<TMainApp> Main;
};

TEST_F(MainWindow, EmptyListAtStart) {
  for (A Off : {A::actRmvItem, A::actClearAll, A::actItemProperty, A::actClip, A::actConvert,
                A::actCvtPause, A::actCvtStop})
    EXPECT_FALSE(On(Off)) << MainActionInfo(Off).Name;
  for (A Each : {A::actAddFile, A::actAddDic, A::actSelectAll, A::actUnSelect})
    EXPECT_TRUE(On(Each)) << MainActionInfo(Each).Name;
  // These three are checked for visibility, not only for being disabled: they must not appear at
  // all.
  for (A Hidden : {A::actChain, A::actEffect, A::actAddClone})
    EXPECT_FALSE(Main->Action(Hidden)->isVisible()) << MainActionInfo(Hidden).Name;
  EXPECT_EQ(Main->windowTitle(), QString("Mevrano苹果iPhone视频转换器 2.0.1"));
  EXPECT_EQ(Main->centralWidget()->size(), QSize(1199, 650));
  EXPECT_EQ(Main->panelPlay->width(), 236);
  EXPECT_EQ(Main->panelParams->width(), 224);
  EXPECT_EQ(Main->Action(A::actAddFile)->toolTip(), QString("添加文件(s)"));
  EXPECT_EQ(Main->Action(A::actChain)->toolTip(), QString("链接所选文件[暂未开放]"));
}

TEST_F(MainWindow, MenusShowTheirCommandsAndHideTheToolsMenu) {
  QStringList Top;
  // Hidden menus are left out of the list, so the exact comparison fails both when the tools menu
  // shows and when an expected menu is missing or out of place.
  for (QAction* M : Main->menuBar()->actions())
    if (M->isVisible()) Top << M->text();
  EXPECT_EQ(Top, QStringList({"   文件(&F)   ", "   编辑(&E)   ", "   转换(&C)   ",
                              "   帮助(&H)   ", "语言 / Language"}));
  QStringList File;
  for (QAction* Entry : Main->mnuFile->actions())
    if (Entry->isVisible() && !Entry->isSeparator()) File << Entry->text();
  EXPECT_EQ(File, QStringList({"添加文件...", "添加文件目录...", "退出"}));
  QStringList Remove;
  // No filter here, unlike for the file menu: a hidden entry or a separator in the pop-up would
  // also break the comparison.
  for (QAction* Entry : Main->pmMainRmv->actions()) Remove << Entry->text();
  EXPECT_EQ(Remove, QStringList({"移除", "清空列表"}));
  // the pop-up's own entry follows the command it runs
  QAction* PopupRemove = Main->pmMainRmv->actions().first();
  EXPECT_FALSE(PopupRemove->isEnabled());
  Main->Action(A::actRmvItem)->setEnabled(true);
  EXPECT_TRUE(PopupRemove->isEnabled());
}

// Three files from the folder command leave clear-all off; one more from the file command makes
// four rows and turns it on. The switch thus depends on the command used, not on the number of
// rows.
TEST_F(MainWindow, FileCommandEnablesClearButFolderCommandDoesNot) {
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("a.mp4"), 64, 48));
  ASSERT_TRUE(MakeClip(Media.File("b.mkv"), 64, 48));
  ASSERT_TRUE(MakeAudio(Media.File("c.mp3")));
  TTempFolder Other;
  ASSERT_TRUE(MakeClip(Other.File("d.mp4"), 64, 48));

  Main->AddChosenFolder(Media.Path());
  EXPECT_EQ(VideoListFrm->RowCount(), 3);
  EXPECT_FALSE(On(A::actClearAll));

  // Takes the place of the open dialog: the command asks this function for the paths, so nothing
  // waits for a user. It captures Other by reference, and Other is gone before TearDown, so it
  // must not be called after the body ends.
  Main->dlgOpenMain = [&](QWidget*, const QString& Filter) {
    EXPECT_TRUE(Filter.contains("*.MP4 *.mp4"));
    return QStringList{QString::fromStdString(Other.File("d.mp4"))};
  };
  Main->Action(A::actAddFile)->trigger();
  EXPECT_EQ(VideoListFrm->RowCount(), 4);
  EXPECT_TRUE(On(A::actClearAll));
  EXPECT_TRUE(On(A::actSelectAll));
  // nothing is selected yet, so the row commands stay off
  EXPECT_FALSE(On(A::actRmvItem));
}

// A folder's files arrive in the natural order of their names, the dialog's in the order picked.
TEST_F(MainWindow, FilesArriveInTheirNaturalOrFormerOrder) {
  // Comparing the names as plain text would put clip10 before clip2; natural order compares the
  // numbers and gives 1, 2, 10. The picked pair is z before m, so sorting it by mistake would show
  // as well.
  TTempFolder Media;
  for (const char* N : {"clip10.mp4", "clip2.mp4", "clip1.mp4"})
    ASSERT_TRUE(MakeClip(Media.File(N), 64, 48));
  TTempFolder Picked;
  for (const char* N : {"z.mp4", "m.mp4"}) ASSERT_TRUE(MakeClip(Picked.File(N), 64, 48));
  Main->AddChosenFolder(Media.Path());
  Main->AddChosenFiles(
      {QString::fromStdString(Picked.File("z.mp4")), QString::fromStdString(Picked.File("m.mp4"))});
  std::vector<std::string> Names;
  for (int I = 0; I < VideoListFrm->RowCount(); ++I)
    Names.push_back(VideoListFrm->RowAt(I)->Info().FileName);
  EXPECT_EQ(Names,
            (std::vector<std::string>{"clip1.mp4", "clip2.mp4", "clip10.mp4", "z.mp4", "m.mp4"}));
}

// Clearing and removing several rows ask first; one row goes without a word. A "不再询问" ticked
// with a yes is kept; with a no it is not.
TEST_F(MainWindow, ClearingOrRemovingSeveralRowsAsksFirst) {
  TTempFolder Media;
  for (const char* N : {"a.mp4", "b.mp4", "c.mp4"}) ASSERT_TRUE(MakeClip(Media.File(N), 64, 48));
  // The assertion inside only leaves the lambda when it fails, not the test, so the case that
  // called it would still go on.
  auto Fill = [&] {
    Main->AddChosenFolder(Media.Path());
    ASSERT_EQ(VideoListFrm->RowCount(), 3);
  };
  auto SelectAll = [&] { Main->Action(A::actSelectAll)->trigger(); };
  auto SelectFirst = [&] { VideoListFrm->RowAt(0)->spnlVideoItemMouseDown(Qt::NoModifier); };
  auto Remove = [&] { Main->actRmvItemExecute(); };
  // Calls the method directly. The rows come from the folder command, which leaves actClearAll
  // disabled, and triggering a disabled action does nothing.
  auto Clear = [&] { Main->actClearAllExecute(); };
  // The cases build on each other, so their order matters: each starts with the rows the one
  // before left, and an empty list is filled again with three. The rows left run 3, 3, 2, 2, 0,
  // then 0 and 0 after two refills. In the last case the answer would be no, yet the list is
  // cleared, because the remembered tick means nothing is asked.
  const struct {
    const char* What;
    std::function<void()> Select, Command;
    bool Answer, Tick;
    int Questions, RowsLeft;
    bool RememberedAfter;
  } Cases[] = {
      {"clear, no", [] {}, Clear, false, false, 1, 3, false},
      {"remove three, no", SelectAll, Remove, false, false, 1, 3, false},
      {"remove one", SelectFirst, Remove, false, false, 0, 2, false},
      {"remove the two left, no with the tick", SelectAll, Remove, false, true, 1, 2, false},
      {"clear, yes", [] {}, Clear, true, false, 1, 0, false},
      {"remove three, yes with the tick", SelectAll, Remove, true, true, 1, 0, true},
      {"clear after the tick", [] {}, Clear, false, false, 0, 0, true},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.What);
    if (VideoListFrm->RowCount() == 0) Fill();
    C.Select();
    // One catcher for each case, so that its answer and its message count belong to this case
    // alone.
    TMessageCatcher Asked(C.Answer);
    SetSinkDontAsk(C.Tick);
    C.Command();
    // Carries out pending deleteLater calls at once, since no event loop is running between the
    // command and the row count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(static_cast<int>(Asked.Messages.size()), C.Questions);
    for (const auto& M : Asked.Messages) EXPECT_EQ(M.Icon, QMessageBox::Question);
    EXPECT_EQ(VideoListFrm->RowCount(), C.RowsLeft);
    EXPECT_EQ(RemovalQuestionOff(), C.RememberedAfter);
  }
}

// An empty list of paths means the dialog was cancelled. It must not count as files added, which
// would turn clear-all on.
TEST_F(MainWindow, CancelledOpenDialogChangesNothing) {
  Main->dlgOpenMain = [](QWidget*, const QString&) { return QStringList(); };
  Main->Action(A::actAddFile)->trigger();
  EXPECT_FALSE(On(A::actClearAll));
  EXPECT_EQ(VideoListFrm->RowCount(), 0);
}

// Follows one item through the hub: selecting announces it, setting a profile stores that profile
// in it and turns convert on, and unselecting announces no item and turns the row commands off.
TEST_F(MainWindow, SelectingAndProfilesDriveTheRowCommandsAndConvert) {
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("a.mp4"), 64, 48));
  Main->AddChosenFiles({QString::fromStdString(Media.File("a.mp4"))});
  ASSERT_EQ(VideoListFrm->RowCount(), 1);

  Main->Action(A::actSelectAll)->trigger();
  TMediaInfo* Item = PfDataAdapter->CurrentItem;
  ASSERT_TRUE(Item);
  for (A Each : {A::actRmvItem, A::actClip, A::actItemProperty, A::actUnSelect})
    EXPECT_TRUE(On(Each)) << MainActionInfo(Each).Name;
  EXPECT_FALSE(On(A::actConvert));  // no profile yet

  const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles("apple");
  ASSERT_TRUE(Profiles && Profiles->size() == 2);
  // Index 1 is the second of the two profiles, so the panel's "apple 1" cannot come from a default
  // first choice.
  PfDataAdapter->SetCurrentProfile((*Profiles)[1].get());
  EXPECT_EQ(Item->Profile, (*Profiles)[1].get());
  EXPECT_TRUE(On(A::actConvert));
  EXPECT_EQ(CtrlPanelFrm->edtProfileName->text(), QString("apple 1"));

  Main->Action(A::actUnSelect)->trigger();
  EXPECT_EQ(PfDataAdapter->CurrentItem, nullptr);
  for (A Each : {A::actRmvItem, A::actClip, A::actItemProperty, A::actUnSelect, A::actConvert})
    EXPECT_FALSE(On(Each)) << MainActionInfo(Each).Name;

  // an item that is being converted is not for the row commands
  Item->Converting = true;
  PfDataAdapter->SetCurrentItem(Item);
  for (A Each : {A::actRmvItem, A::actClip, A::actItemProperty, A::actUnSelect, A::actConvert})
    EXPECT_FALSE(On(Each)) << MainActionInfo(Each).Name;
  Item->Converting = false;
}

// A dropped folder behaves like the folder command and leaves clear-all off; a dropped file
// behaves like the file command and turns it on. Of the three files in sub, the clip and the
// picture become rows.
TEST_F(MainWindow, DroppedFilesAndFoldersAreAddedLikeTheCommands) {
  TTempFolder Media;
  Media.Write("sub/notes.txt", "not media");
  ASSERT_TRUE(MakeClip(Media.File("sub/a.mp4"), 64, 48));
  ASSERT_TRUE(MakePicture(Media.File("sub/b.png"), 64, 48));
  ASSERT_TRUE(MakeClip(Media.File("loose.mkv"), 64, 48));

  Main->AddDroppedPaths({Media.File("sub")});
  EXPECT_EQ(VideoListFrm->RowCount(), 2);  // the text file is not a media file
  EXPECT_FALSE(On(A::actClearAll));
  Main->AddDroppedPaths({Media.File("loose.mkv")});
  EXPECT_EQ(VideoListFrm->RowCount(), 3);
  EXPECT_TRUE(On(A::actClearAll));
}

TEST_F(MainWindow, HelpAndContactAddressesAreSettingsOfTheInstallation) {
  // without mevrano.ini both lead to the shipped help page
  const QString Help = QString::fromStdString(PfDataAdapter->AppPath) + "Resource/help.html";
  const TInstallationLinks Links =
      ReadInstallationLinks(QString::fromStdString(PfDataAdapter->AppPath), TTextLanguage::Chinese);
  EXPECT_EQ(Links.HelpOnline, QUrl::fromLocalFile(Help));
  EXPECT_TRUE(QFile::exists(Help));
  EXPECT_EQ(Links.ContactUs.fragment(), QString("contact"));
  // The links are read afresh on each call, so a file written after the window was made still
  // counts.
  Program->Folder().Write("mevrano.ini", "[Links]\nHelpOnline=https://help.example.org/mevrano\n");
  const TInstallationLinks Set =
      ReadInstallationLinks(QString::fromStdString(PfDataAdapter->AppPath), TTextLanguage::Chinese);
  EXPECT_EQ(Set.HelpOnline, QUrl("https://help.example.org/mevrano"));
  EXPECT_EQ(Set.ContactUs.fragment(), QString("contact"));  // the unset key keeps its default
}

// The event is delivered directly and handled before sendEvent returns. Main still owns the window
// at that point, so the three globals are cleared by the close itself, not by the destructor,
// which runs later in TearDown with the hub already gone.
TEST_F(MainWindow, CloseWithoutRunFreesListPanelAndHub) {
  QCloseEvent Close;
  QCoreApplication::sendEvent(Main.get(), &Close);
  EXPECT_TRUE(Close.isAccepted());
  EXPECT_TRUE(Catcher->Messages.empty());
  EXPECT_EQ(PfDataAdapter, nullptr);
  EXPECT_EQ(VideoListFrm, nullptr);
  EXPECT_EQ(CtrlPanelFrm, nullptr);
}

}  // namespace

namespace {

// PopupFromItem tells which side asked last, and it changes even when the window stays where it
// is. Only a hidden window takes a new point: (40, 30) holds while it is shown, and (50, 35)
// applies after hide.
TEST_F(MainWindow, FloatingWindowOpensAtTheRowsPointAndStaysPutWhileShown) {
  Main->PopupCvtWndFromItem(40, 30);
  TFloatConvertForm* Float = Main->FloatConvertForm();
  ASSERT_TRUE(Float);
  EXPECT_TRUE(Main->PopupFromItem());
  EXPECT_TRUE(Float->isVisible());
  EXPECT_EQ(Float->pos(), QPoint(40, 30));
  // asked again from the control panel while it is up: it is not moved
  Main->PopupCvtWndFromPanel();
  EXPECT_FALSE(Main->PopupFromItem());
  EXPECT_EQ(Float->pos(), QPoint(40, 30));
  // the window is made once and kept
  Float->hide();
  Main->PopupCvtWndFromItem(50, 35);
  EXPECT_EQ(Main->FloatConvertForm(), Float);
  EXPECT_EQ(Float->pos(), QPoint(50, 35));
}

TEST_F(MainWindow, DetailsWindowShowsTheRowsTextAndIsKept) {
  // without a current item the command is off and opens nothing
  Main->ShowItemProperty("x");
  EXPECT_EQ(Main->ItmDetailForm(), nullptr);
  TTempFolder Media;
  ASSERT_TRUE(MakeClip(Media.File("a.mp4"), 64, 48));
  Main->AddChosenFiles({QString::fromStdString(Media.File("a.mp4"))});
  Main->Action(A::actSelectAll)->trigger();
  Main->ShowItemProperty("Format Name: avi\r\nDuration: 00:00:01");
  // The form is made by the first call that has a current item; until then this returns null.
  // Later calls reuse the same form and replace its text, so nothing of the first text is left in
  // the last check.
  TItmDetailFM* Details = Main->ItmDetailForm();
  ASSERT_TRUE(Details);
  EXPECT_TRUE(Details->isVisible());
  EXPECT_TRUE(Details->mmoMdInfo->toPlainText().contains("Format Name: avi"));
  Details->hide();
  Main->ShowItemProperty("");
  EXPECT_EQ(Main->ItmDetailForm(), Details);
  EXPECT_EQ(Details->mmoMdInfo->toPlainText(), QString("No Datas"));
}

}  // namespace
