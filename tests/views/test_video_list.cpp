// The media list with real files: adding (order, rows' facts and thumbnails, files that do not
// open), presses with the keyboard state, removing, moving, and profiles given to the selection.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollArea>
#include <QToolButton>
#include <QUrl>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "common/qt/PictureChecks.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/MainWindowLink.h"
#include "views/ViewsFixture.h"

namespace {

// A row as the run shows it converting: the item's flags, then the row's look.
void ShowConverting(TVidoeItemFrm* Row, int Percent) {
  SetItemFlags(Row->Info(), TItemState::Converting);
  Row->SetState(TItemState::Converting, Percent);
}

// Takes the main window's place and records what the rows and the list ask of it. A test puts its
// address in MainLink and then reads the fields; with MainLink null the list behaves as one on its
// own.
class TFakeLink : public TMainWindowLink {
 public:
  bool PopupFromItem() const override { return FromItem; }
  void PopupCvtWndFromItem(int Left, int Top) override {
    // Nothing here sets this back, so after the first pop-up PopupFromItem answers true for the
    // rest of the test, as if the pop-up were still open for that row.
    FromItem = true;
    PopupLeft = Left;
    PopupTop = Top;
    // The current item is noted during the call itself: a check made afterwards could not tell
    // whether the row became current before the pop-up opened or only later.
    CurrentAtPopup = PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr;
    ++Popups;
  }
  void ShowItemProperty(const std::string& Text) override { DetailText = Text; }
  void RunClip() override { ++Clips; }
  void AddDroppedPaths(const std::vector<std::string>& Paths) override { Dropped = Paths; }

  bool FromItem = false;
  int PopupLeft = 0, PopupTop = 0, Popups = 0, Clips = 0;
  TMediaInfo* CurrentAtPopup = nullptr;
  std::string DetailText;
  std::vector<std::string> Dropped;
};

// Whole seconds of a file's duration as ffprobe reports it, for checking the size estimate
// independently of our own prober.
int64_t FfprobeSeconds(const std::string& Path) {
  // nw and nk strip the section wrapper and the key from ffprobe's output, so a bare number is
  // left for fscanf to read.
  const std::string Command =
      "ffprobe -v error -show_entries format=duration -of default=nw=1:nk=1 '" + Path + "'";
  FILE* P = popen(Command.c_str(), "r");
  if (!P) return -1;
  double D = -1;
  // Output that does not start with a number, or none at all, gives -1, the same answer as a
  // command that could not be started. The caller asserts that the result is not negative before
  // using it.
  if (fscanf(P, "%lf", &D) != 1) D = -1;
  pclose(P);
  // The cast cuts the fraction off and does not round: 1.9 gives 1.
  return static_cast<int64_t>(D);
}

// The media files are made once for the whole suite, while the hub and the list are new for each
// test, so rows, selection and log lines do not carry over. Tests therefore read the shared files
// but must leave them unchanged; a test that needs a special file makes it in a folder of its own.
class VideoList : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Media = new TTempFolder;
    ASSERT_TRUE(MakeClip(Media->File("a.mp4"), 64, 48));
    ASSERT_TRUE(MakeClip(Media->File("b.b.mp4"), 320, 180));
    // Two seconds long, so that its row shows another length than the other clips do.
    ASSERT_TRUE(MakeClip(Media->File("c.mkv"), 64, 48, 2.0));
    ASSERT_TRUE(MakeAudio(Media->File("tone.wav")));
    ASSERT_TRUE(MakePicture(Media->File("pic.png"), 80, 60));
    MakeGarbage(Media->File("broken.mp4"));
    // The same bytes as a.mp4 under a name without an extension: it must still open, with an empty
    // extension label.
    std::filesystem::copy_file(Media->File("a.mp4"), Media->File("noext"));
  }
  static void TearDownTestSuite() {
    delete Media;
    Media = nullptr;
  }

  // The hub comes first because the list works through it: a press on a row sets the hub's
  // CurrentItem, and a profile set on the hub reaches the rows.
  void SetUp() override {
    Hub = std::make_unique<THubFixture>();
    List = std::make_unique<TVideoListFrm>(nullptr);
    List->resize(730, 400);
  }
  // The reverse of SetUp: the list goes while the hub still exists. MainLink is cleared because
  // tests point it at a fake of their own, and the next test must start without a main window.
  void TearDown() override {
    List.reset();
    Hub.reset();
    MainLink = nullptr;
  }

  static std::string F(const char* Name) { return Media->File(Name); }

  // Rows c, b.b, a from the top.
  void AddThree() {
    List->AddFiles(std::vector<std::string>{F("c.mkv"), F("b.b.mp4"), F("a.mp4")});
  }

  // Read from the items through the rows, top to bottom, so a comparison checks the order of the
  // rows as well as which files are there.
  std::vector<std::string> FileNames() const {
    std::vector<std::string> N;
    for (int I = 0; I < List->RowCount(); ++I) N.push_back(List->RowAt(I)->Info().FileName);
    return N;
  }

  // Sends a press and its release straight to a child of the row, the name label unless On names
  // another, so the test also covers the way from the child to the row. sendEvent returns after
  // the event has been handled; no event loop is needed in between. The release has NoButton as
  // its button state, since Qt reports there what is still held down.
  static void Press(TVidoeItemFrm* Row, Qt::KeyboardModifiers Keys = Qt::NoModifier,
                    QWidget* On = nullptr) {
    QWidget* W = On ? On : Row->lblSourceName;
    QMouseEvent Down(QEvent::MouseButtonPress, QPointF(3, 3), W->mapToGlobal(QPointF(3, 3)),
                     Qt::LeftButton, Qt::LeftButton, Keys);
    QApplication::sendEvent(W, &Down);
    QMouseEvent Up(QEvent::MouseButtonRelease, QPointF(3, 3), W->mapToGlobal(QPointF(3, 3)),
                   Qt::LeftButton, Qt::NoButton, Keys);
    QApplication::sendEvent(W, &Up);
  }

  // Reads the look from the skin property on the row's panel and not from the list's selection, so
  // that tests can check the two against each other.
  static bool LooksSelected(TVidoeItemFrm* Row) {
    return Row->spnlVideoItem->property("skinSection").toString() == QStringLiteral("DRAGBAR");
  }

  // The names come in the order of the selection's entries, which need not be the order of the
  // rows. The last entry matters most: it is the anchor for a Shift press.
  std::vector<std::string> SelectedFiles() const {
    std::vector<std::string> N;
    for (const auto& E : List->Selection().Entries()) N.push_back(E.second->FileName);
    return N;
  }

  // Carries out pending deleteLater calls now. They normally wait for control to return to an
  // event loop, which does not happen inside a test; asking for this event type by name delivers
  // them here, and the null receiver means for all objects of this thread.
  static void FlushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  static TTempFolder* Media;
  std::unique_ptr<THubFixture> Hub;
  std::unique_ptr<TVideoListFrm> List;
};

TTempFolder* VideoList::Media = nullptr;

TEST_F(VideoList, OneAddShowsItsFilesInTheOrderGivenAndSkipsFilesThatDoNotOpen) {
  // isHidden tells whether the widget itself was hidden. isVisible would be false here in either
  // case, because the list has not been shown.
  EXPECT_FALSE(List->imgGuideInfo->isHidden());
  EXPECT_FALSE(List->imgIdxpic->isHidden());
  List->AddFiles(std::vector<std::string>{F("a.mp4"), F("broken.mp4"), F("b.b.mp4"),
                                          F("missing.mp4"), F("c.mkv")});
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.mp4", "b.b.mp4", "c.mkv"}));
  EXPECT_TRUE(List->imgGuideInfo->isHidden());
  EXPECT_TRUE(List->imgIdxpic->isHidden());
  // The streamed front() is evaluated only when the check fails, that is when the log has at least
  // one line, so it does not run on an empty log.
  EXPECT_TRUE(Hub->Log.empty()) << Hub->Log.front();

  // Item names: 16 letters and the file's position in the list it was added with.
  const std::string Positions[] = {"0", "2", "4"};
  for (int I = 0; I < 3; ++I) {
    // The two files that did not open still count for the position: of the five paths, those at 0,
    // 2 and 4 got rows, so the names end in 0, 2 and 4 and not in 0, 1 and 2. Sixteen letters and
    // one digit make 17 characters.
    const std::string Name = List->RowAt(I)->Info().ItemName;
    ASSERT_EQ(Name.size(), 17u);
    EXPECT_EQ(Name.substr(16), Positions[I]);
    for (char C : Name.substr(0, 16)) EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(C)));
    EXPECT_EQ(List->RowAt(I)->objectName().toStdString(), Name);
    EXPECT_EQ(List->FindRow(Name), List->RowAt(I));
    // Stacked without gaps.
    EXPECT_EQ(List->RowAt(I)->geometry().top(), I * 52);
    EXPECT_EQ(List->RowAt(I)->height(), 52);
  }

  // A second add goes below, and the same file twice gets two rows.
  List->AddFiles(std::vector<std::string>{F("a.mp4")});
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.mp4", "b.b.mp4", "c.mkv", "a.mp4"}));
  EXPECT_NE(List->RowAt(2)->Info().ItemName, List->RowAt(3)->Info().ItemName);
}

TEST_F(VideoList, GuidePicturesGoWithTheFirstAddEvenWhenNothingOpened) {
  List->AddFiles(std::vector<std::string>{F("broken.mp4")});
  // No row came of it, yet the guide is gone: adding hides it, whatever the number of rows. It
  // returns when a list that had rows is emptied.
  EXPECT_EQ(List->RowCount(), 0);
  EXPECT_TRUE(List->imgGuideInfo->isHidden());
  EXPECT_TRUE(List->imgIdxpic->isHidden());
}

TEST_F(VideoList, AFileThatRefersToOtherFilesGetsNoRowAndTheLogSaysWhy) {
  // An HLS playlist under a video's name: it would make the prober read what it names.
  TTempFolder Dir;
  const std::string Playlist = Dir.File("playlist.avi");
  {
    std::ofstream Out(Playlist);
    Out << "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nsegment.ts\n#EXT-X-ENDLIST\n";
  }
  // The logger's lines reach the log through the event queue, as in the program.
  TQtDispatcher Dispatcher;
  // Without a dispatcher that posts to Qt's event queue, the processEvents calls below would have
  // no log line to deliver.
  InstallDispatcher(&Dispatcher);
  List->AddFiles(std::vector<std::string>{Playlist});
  EXPECT_EQ(List->RowCount(), 0);
  // Looks through the whole log and not just its last line, since other lines may be logged around
  // the expected one.
  auto Logged = [&] {
    for (const std::string& L : Hub->Log)
      if (L.find("playlist.avi: this file refers to other files, which is not allowed") !=
          std::string::npos)
        return true;
    return false;
  };
  // Stops as soon as the line is there. Each of the 100 rounds handles events for at most 20 ms,
  // so the wait ends after about two seconds even if the line never comes.
  for (int I = 0; I < 100 && !Logged(); ++I) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // The dispatcher is a local object, so it is taken out before the test ends and it is destroyed.
  InstallDispatcher(nullptr);
  EXPECT_TRUE(Logged()) << (Hub->Log.empty() ? std::string("(no log)") : Hub->Log.back());
}

TEST_F(VideoList, RowsShowTheFactsOfTheirFiles) {
  struct TCase {
    const char* File;
    const char* Ext;
    const char* Length;
    bool Thumbnail;
    const char* SourceFrameSize;
    QRect Drawn;  // where the thumbnail sits in the 62 x 41 picture
  };
  // The thumbnail keeps its shape and is centred in the 62 x 41 picture. The 4:3 sources fill the
  // height: 54 wide leaves 8 columns, 4 on each side. The 16:9 source fills the width: 35 high
  // leaves 6 rows, 3 above and 3 below. The sound file has no thumbnail, hence the null rectangle
  // and the empty frame size.
  const TCase Cases[] = {
      {"a.mp4", "mp4", "00:00:01", true, "64x48", QRect(4, 0, 54, 41)},
      {"b.b.mp4", "mp4", "00:00:01", true, "320x180", QRect(0, 3, 62, 35)},
      {"c.mkv", "mkv", "00:00:02", true, "64x48", QRect(4, 0, 54, 41)},
      {"tone.wav", "wav", "00:00:01", false, "", QRect()},
      {"pic.png", "png", "00:00:00", true, "80x60", QRect(4, 0, 54, 41)},
      {"noext", "", "00:00:01", true, "64x48", QRect(4, 0, 54, 41)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.File);
    // Each case starts from an empty list, so row 0 is the file under test.
    List->ClearAll();
    List->AddFiles(std::vector<std::string>{F(C.File)});
    ASSERT_EQ(List->RowCount(), 1);
    TVidoeItemFrm* Row = List->RowAt(0);
    const TMediaInfo& I = Row->Info();
    EXPECT_EQ(I.FileName, C.File);
    EXPECT_EQ(I.FilePath, F(C.File));
    EXPECT_EQ(Row->lblSourceName->text().toStdString(), C.File);
    EXPECT_EQ(Row->lblSourceName->toolTip().toStdString(), C.File);
    EXPECT_EQ(Row->lblExt->text().toStdString(), C.Ext);
    EXPECT_EQ(Row->lblLength->text().toStdString(), C.Length);
    EXPECT_EQ(I.Duration, C.Length);
    EXPECT_EQ(I.SourceFrameSize, C.SourceFrameSize);
    EXPECT_EQ(Row->lblProfileName->text(), QStringLiteral("请选择转换方案"));
    EXPECT_EQ(Row->imgProfile->toolTip(), QStringLiteral("选择转换方案"));
    // The size is that of the converted file, so it stays unknown until a profile has been chosen.
    EXPECT_EQ(Row->lblSize_C->text(), QStringLiteral("未知"));
    EXPECT_EQ(Row->lblStatu->text(), QStringLiteral("未转换"));
    EXPECT_TRUE(Row->sprgrsbrCvt->isHidden());
    EXPECT_EQ(!Row->Thumbnail().isNull(), C.Thumbnail);
    EXPECT_EQ(Row->ThumbnailRect(), C.Drawn);
    // A file without pictures shows the audio picture, never an empty box.
    EXPECT_FALSE(Row->imgSlit->pixmap().isNull());
    EXPECT_NE(I.InfoText.find("Format Name:"), std::string::npos);
    EXPECT_EQ(I.FormatName.substr(0, 1), " ");  // the blank after the colon is kept
  }
  EXPECT_TRUE(Hub->Log.empty());
}

TEST_F(VideoList, ThumbnailShowsTheFirstPicture) {
  List->AddFiles(std::vector<std::string>{F("a.mp4")});
  const QImage& T = List->RowAt(0)->Thumbnail();
  // The image is only as large as the scaled picture; the 4 empty columns on each side belong to
  // ThumbnailRect and not to it.
  ASSERT_EQ(T.size(), QSize(54, 41));
  // An image of one colour would have the right size too, so the colours must change across it.
  EXPECT_GT(ColourChangesAcross(T), 3);
}

TEST_F(VideoList, PressesSelectThroughTheRows) {
  List->AddFiles(
      std::vector<std::string>{F("tone.wav"), F("pic.png"), F("c.mkv"), F("b.b.mp4"), F("a.mp4")});
  // Rows top to bottom: tone, pic, c, b.b, a.
  TVidoeItemFrm* R[5];
  for (int I = 0; I < 5; ++I) R[I] = List->RowAt(I);

  Press(R[1]);
  EXPECT_EQ(Hub->Hub().CurrentItem, &R[1]->Info());
  EXPECT_TRUE(LooksSelected(R[1]));

  Press(R[3], Qt::ShiftModifier);
  EXPECT_EQ(SelectedFiles(), (std::vector<std::string>{"pic.png", "c.mkv", "b.b.mp4"}));
  EXPECT_EQ(Hub->Hub().CurrentItem, &R[3]->Info());
  // Checks the look of all five rows: those outside the range, 0 and 4, must not look selected.
  for (int I = 0; I < 5; ++I) EXPECT_EQ(LooksSelected(R[I]), I >= 1 && I <= 3) << I;

  // The anchor is now b.b (the last entry); Shift on the top row takes rows 0 to 3.
  Press(R[0], Qt::ShiftModifier);
  EXPECT_EQ(SelectedFiles(), (std::vector<std::string>{"tone.wav", "pic.png", "c.mkv", "b.b.mp4"}));

  // Ctrl on a selected row: unselected, and no current item though others stay selected.
  Press(R[2], Qt::ControlModifier, R[2]->imgSlit);
  EXPECT_FALSE(LooksSelected(R[2]));
  EXPECT_EQ(Hub->Hub().CurrentItem, nullptr);
  EXPECT_EQ(SelectedFiles(), (std::vector<std::string>{"tone.wav", "pic.png", "b.b.mp4"}));

  // A plain press on the effects button selects that row alone first.
  Press(R[4], Qt::NoModifier, R[4]->btnPopupEffect);
  EXPECT_EQ(SelectedFiles(), std::vector<std::string>{"a.mp4"});
  for (int I = 0; I < 4; ++I) EXPECT_FALSE(LooksSelected(R[I])) << I;
  EXPECT_TRUE(LooksSelected(R[4]));

  // The second press of a double click is a press too, on a label as on the effects button:
  // with Ctrl each one takes its row out of the selection again.
  Press(R[3], Qt::ControlModifier);
  for (QWidget* On :
       {static_cast<QWidget*>(R[3]->lblExt), static_cast<QWidget*>(R[4]->btnPopupEffect)}) {
    QMouseEvent Again(QEvent::MouseButtonDblClick, QPointF(3, 3), On->mapToGlobal(QPointF(3, 3)),
                      Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    QApplication::sendEvent(On, &Again);
  }
  EXPECT_TRUE(List->Selection().Empty());
  EXPECT_FALSE(LooksSelected(R[3]));
  EXPECT_FALSE(LooksSelected(R[4]));
  // Puts a known selection back, so that the press on the small button below has something it
  // could wrongly change.
  Press(R[4]);

  // The small buttons do not select.
  QMouseEvent Down(QEvent::MouseButtonPress, QPointF(3, 3), QPointF(3, 3), Qt::LeftButton,
                   Qt::LeftButton, Qt::NoModifier);
  // Only a press is sent, without a release, so the button is not clicked and no row moves; the
  // check is about the selection alone.
  QApplication::sendEvent(R[0]->btnUp, &Down);
  EXPECT_EQ(SelectedFiles(), std::vector<std::string>{"a.mp4"});
}

TEST_F(VideoList, SelectAllAndUnselectAll) {
  AddThree();
  List->SelectAll();
  // Selecting all runs from the bottom row to the top one: the rows are c, b.b, a and the entries
  // a, b.b, c. The top row is therefore the last entry, and the current item.
  EXPECT_EQ(SelectedFiles(), (std::vector<std::string>{"a.mp4", "b.b.mp4", "c.mkv"}));
  EXPECT_EQ(Hub->Hub().CurrentItem, &List->RowAt(0)->Info());
  for (int I = 0; I < 3; ++I) EXPECT_TRUE(LooksSelected(List->RowAt(I)));
  List->UnselectAll();
  EXPECT_TRUE(List->Selection().Empty());
  EXPECT_EQ(Hub->Hub().CurrentItem, nullptr);
  for (int I = 0; I < 3; ++I) EXPECT_FALSE(LooksSelected(List->RowAt(I)));
}

TEST_F(VideoList, RemovingTheCurrentItemLeavesNoneAndTheRowsBelowMoveUp) {
  AddThree();
  std::vector<TMediaInfo*> Announced;
  // Records null as well, so that the announcement of having no current item can be counted.
  Hub->Hub().AddItemListener("test", [&](TMediaInfo* I) { Announced.push_back(I); });
  Press(List->RowAt(2));
  Press(List->RowAt(0), Qt::ControlModifier);
  ASSERT_EQ(Hub->Hub().CurrentItem, &List->RowAt(0)->Info());
  // The two presses above were announced too; only what the removal announces is to be counted.
  Announced.clear();

  // The row's own remove button: the row goes while its click is being handled.
  List->RowAt(0)->btnDel->click();
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"b.b.mp4", "a.mp4"}));
  EXPECT_EQ(Hub->Hub().CurrentItem, nullptr);
  // Exactly one announcement, and it is null: a.mp4 is still selected, but it is not made current
  // in place of the removed item.
  ASSERT_EQ(Announced.size(), 1u);
  EXPECT_EQ(Announced[0], nullptr);
  EXPECT_EQ(SelectedFiles(), std::vector<std::string>{"a.mp4"});
  FlushDeletes();
  EXPECT_EQ(List->RowAt(0)->geometry().top(), 0);
  EXPECT_EQ(List->RowAt(1)->geometry().top(), 52);

  // Removing a row that is neither current nor the last selected one announces nothing.
  Press(List->RowAt(1));
  Announced.clear();
  List->RemoveItem(List->RowAt(0));
  EXPECT_TRUE(Announced.empty());
  EXPECT_EQ(FileNames(), std::vector<std::string>{"a.mp4"});
}

TEST_F(VideoList, MovingRows) {
  AddThree();
  TVidoeItemFrm* Top = List->RowAt(0);
  TVidoeItemFrm* Bottom = List->RowAt(2);
  // The top row cannot go up and the bottom row cannot go down: both calls leave the order as it
  // was.
  List->MoveItemUp(Top);
  List->MoveItemDown(Bottom);
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"c.mkv", "b.b.mp4", "a.mp4"}));

  // Top and Bottom stay with their rows, c.mkv and a.mp4, wherever these move. From c, b.b, a the
  // first click gives c, a, b.b, and the second, on c.mkv, gives a, c, b.b.
  Press(Bottom);
  Bottom->btnUp->click();
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"c.mkv", "a.mp4", "b.b.mp4"}));
  EXPECT_EQ(Bottom->geometry().top(), 52);
  Top->btnDown->click();
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"a.mp4", "c.mkv", "b.b.mp4"}));
  // Moving keeps the selection.
  EXPECT_EQ(SelectedFiles(), std::vector<std::string>{"a.mp4"});
}

TEST_F(VideoList, RemoveSelectedKeepsConvertingRowsAndClearAllTakesEverything) {
  AddThree();
  List->SelectAll();
  ShowConverting(List->RowAt(1), 10);
  // Row 1, b.b.mp4, is converting, so it stays and keeps its selection. The current item was the
  // top row, which goes, so there is none afterwards even though a row is still selected.
  List->RemoveSelected();
  EXPECT_EQ(FileNames(), std::vector<std::string>{"b.b.mp4"});
  EXPECT_EQ(List->RowAt(0)->geometry().top(), 0);  // moved up into the freed place
  EXPECT_EQ(SelectedFiles(), std::vector<std::string>{"b.b.mp4"});
  EXPECT_EQ(Hub->Hub().CurrentItem, nullptr);
  // Unlike RemoveSelected, this also takes the row that is converting.
  List->ClearAll();
  EXPECT_EQ(List->RowCount(), 0);
  EXPECT_TRUE(List->Selection().Empty());
  FlushDeletes();
}

TEST_F(VideoList, AFileAlreadyListedIsNotAddedAgainAndTheLogNamesIt) {
  AddThree();
  Hub->Log.clear();
  // AddFiles gives a file listed twice two rows; AddNewFiles does not. The second tone.wav is
  // refused because the first one, from the same call, is in the list by then, so there are two
  // log lines: one for a.mp4 and one for tone.wav.
  List->AddNewFiles(std::vector<std::string>{F("a.mp4"), F("tone.wav"), F("tone.wav")});
  EXPECT_EQ(FileNames(), (std::vector<std::string>{"c.mkv", "b.b.mp4", "a.mp4", "tone.wav"}));
  // An assertion that stops the test, because the next lines index into the log.
  ASSERT_EQ(Hub->Log.size(), 2u);
  EXPECT_NE(Hub->Log[0].find(F("a.mp4")), std::string::npos) << Hub->Log[0];
  EXPECT_NE(Hub->Log[1].find(F("tone.wav")), std::string::npos) << Hub->Log[1];
}

// Tries three ways of emptying the list on the same widget, one after the other, so each round
// also shows that a new add hides the guide that the previous round brought back.
TEST_F(VideoList, TheGuideComesBackWhenTheListBecomesEmpty) {
  const struct {
    const char* What;
    std::function<void(TVideoListFrm&)> Empty;
  } Ways[] = {
      {"clear", [](TVideoListFrm& L) { L.ClearAll(); }},
      {"remove the selection",
       [](TVideoListFrm& L) {
         L.SelectAll();
         L.RemoveSelected();
       }},
      {"each row's button",
       [](TVideoListFrm& L) {
         while (L.RowCount() > 0) L.RemoveItem(L.RowAt(0));
       }},
  };
  for (const auto& W : Ways) {
    AddThree();
    ASSERT_TRUE(List->imgGuideInfo->isHidden()) << W.What;
    // Takes one of the three rows first: a guide that came back at any removal, and not only at
    // the last, would fail here.
    List->RemoveItem(List->RowAt(0));
    EXPECT_TRUE(List->imgGuideInfo->isHidden()) << W.What << ": rows are left";
    W.Empty(*List);
    EXPECT_EQ(List->RowCount(), 0) << W.What;
    EXPECT_FALSE(List->imgGuideInfo->isHidden()) << W.What;
    EXPECT_FALSE(List->imgIdxpic->isHidden()) << W.What;
    FlushDeletes();
  }
}

// A profile with one video and one audio codec, whose names are the profile's defaults. Tests
// compare an item's Profile with the address of P, so it is this very object that must be set.
// FullName is what a row shows; its tooltip adds Description on a second line.
class ProfileFixture {
 public:
  ProfileFixture() {
    P.Name = "MP4";
    P.FullName = "iPhone MP4 视频";
    P.Description = "适合 iPhone 播放";
    P.DefaultExt = "mp4";
    P.DefaultVideoCodec = "h264";
    P.DefaultAudioCodec = "aac";
    auto V = std::make_unique<TVideoCodc>();
    V->Name = "h264";
    V->Codec = "libx264";
    // The size estimate expected below rests on this bit rate and the audio one: 768 / 8 = 96 and
    // 128 / 8 = 16 kilobytes for each second.
    V->Bitrate = "768K";
    V->Size = "480x320";
    P.VideoCodecs.push_back(std::move(V));
    auto A = std::make_unique<TAudioCodc>();
    A->Name = "aac";
    A->Codec = "aac";
    A->Bitrate = "128K";
    P.AudioCodecs.push_back(std::move(A));
  }
  TProfile P;
};

TEST_F(VideoList, AProfileChosenForTheSelectionStopsAtAConvertingItem) {
  AddThree();
  ProfileFixture Fx;
  // Selected in the order a, c, b.b; c is being converted.
  Press(List->RowAt(2));
  Press(List->RowAt(0), Qt::ControlModifier);
  Press(List->RowAt(1), Qt::ControlModifier);
  ShowConverting(List->RowAt(0), 5);

  // The profile is given out in the order of selection, not of the rows. a.mp4 comes first and
  // gets it, c.mkv is converting and ends the run, and b.b.mp4, though free, comes after it and
  // gets nothing.
  Hub->Hub().SetCurrentProfile(&Fx.P);
  TVidoeItemFrm* A = List->RowAt(2);
  EXPECT_EQ(A->Info().Profile, &Fx.P);
  EXPECT_EQ(A->lblProfileName->text(), QStringLiteral("iPhone MP4 视频"));
  EXPECT_EQ(A->imgProfile->toolTip(), QStringLiteral("iPhone MP4 视频\n适合 iPhone 播放"));
  const int64_t S = FfprobeSeconds(F("a.mp4"));
  ASSERT_GE(S, 0);
  // With S = 1 this is (96 + 16) * 1 * 1024 = 114688 bytes, put into words by the same SizeText
  // the program uses.
  EXPECT_EQ(A->lblSize_C->text().toStdString(), TPFTools().SizeText((96 + 16) * S * 1024));
  EXPECT_EQ(List->RowAt(0)->Info().Profile, nullptr);
  EXPECT_EQ(List->RowAt(1)->Info().Profile, nullptr);
  EXPECT_EQ(List->RowAt(1)->lblProfileName->text(), QStringLiteral("请选择转换方案"));
}

// A name wider than its column is cut with "…" on one line; the whole name stays the label's
// text and its tooltip.
TEST_F(VideoList, LongNamesAreElidedOnOneLineWithTheWholeNameAsTooltip) {
  TTempFolder Dir;
  const std::string Long = Dir.File(std::string(60, 'n') + ".mp4");
  std::filesystem::copy_file(F("a.mp4"), Long);
  List->AddFiles(std::vector<std::string>{F("a.mp4"), Long});
  // Showing the list lays it out, so the labels have their real widths when it is decided whether
  // a name must be cut.
  List->show();
  ProfileFixture Short, Wide;
  Wide.P.FullName = "iPhone 4S / iPhone 5 高清 MP4 视频 (H.264, AAC 立体声)";
  List->RowAt(0)->ApplyProfile(&Short.P);
  List->RowAt(1)->ApplyProfile(&Wide.P);
  // One label with the text it stands for and whether that text is too wide for it. Each column is
  // tried with a short name and a long one, so a label that always cuts or never cuts fails.
  struct TLook {
    const TElidedLabel* Label;
    QString Whole;
    bool Cut;
  };
  const TLook Looks[] = {
      {List->RowAt(0)->lblSourceName, "a.mp4", false},
      {List->RowAt(1)->lblSourceName, QString::fromStdString(std::string(60, 'n') + ".mp4"), true},
      {List->RowAt(0)->lblProfileName, QString::fromStdString(Short.P.FullName), false},
      {List->RowAt(1)->lblProfileName, QString::fromStdString(Wide.P.FullName), true},
  };
  for (const TLook& L : Looks) {
    EXPECT_EQ(L.Label->text(), L.Whole);
    EXPECT_EQ(L.Label->toolTip(), L.Whole);
    EXPECT_EQ(L.Label->Elided(), L.Cut) << L.Whole.toStdString();
    EXPECT_FALSE(L.Label->wordWrap());
    if (L.Cut) {
      EXPECT_TRUE(L.Label->ShownText().endsWith(QChar(0x2026)))
          << L.Label->ShownText().toStdString();
      // Ending in the ellipsis is not enough: the shortened text must also fit the label's inner
      // width.
      EXPECT_LE(L.Label->fontMetrics().horizontalAdvance(L.Label->ShownText()),
                L.Label->contentsRect().width());
    }
  }
}

// The up, down and remove buttons a pointer over the row shows stay clear of the status text.
TEST_F(VideoList, HoverButtonsNeverCoverTheStatus) {
  AddThree();
  List->show();
  TVidoeItemFrm* Row = List->RowAt(0);
  // Checked idle first and then converting, since the second state brings another status and the
  // run figures into the row.
  for (bool Running : {false, true}) {
    if (Running) {
      ShowConverting(Row, 30);
      Row->ShowRunFigures("2.0x", "00:00:10");
    }
    // Sent to the row directly, so the result does not depend on where the real pointer is.
    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(Row, &Enter);
    ASSERT_TRUE(Row->btnUp->isVisibleTo(Row));
    // The casts give the braced list a single element type; the loop could not deduce one from
    // different widget classes.
    for (QWidget* B : {static_cast<QWidget*>(Row->btnUp), static_cast<QWidget*>(Row->btnDown),
                       static_cast<QWidget*>(Row->btnDel)}) {
      EXPECT_FALSE(B->geometry().intersects(Row->lblStatu->geometry()))
          << B->objectName().toStdString() << (Running ? " running" : "");
      // The figures' place counts only while they are shown; when idle, the buttons may lie over
      // it.
      EXPECT_FALSE(B->geometry().intersects(Row->lblCvtFigures->geometry()) &&
                   Row->lblCvtFigures->isVisible());
      EXPECT_TRUE(Row->rect().contains(B->geometry()));
    }
  }
}

TEST_F(VideoList, TheProfilePictureOpensThePopupForItsOwnRow) {
  TFakeLink Link;
  MainLink = &Link;
  AddThree();
  List->show();
  // All rows are selected first, so the plain press below must narrow the selection to its own row
  // as well as open the pop-up.
  List->SelectAll();
  TVidoeItemFrm* Row = List->RowAt(1);
  Press(Row, Qt::NoModifier, Row->imgProfile);
  ASSERT_EQ(Link.Popups, 1);
  // The press selected the row and made it current before the pop-up opened.
  EXPECT_EQ(Link.CurrentAtPopup, &Row->Info());
  // The pop-up's left edge is expected at the picture's right edge, and its top 18 pixels above
  // the picture's, in screen coordinates.
  const QPoint Corner = Row->imgProfile->mapToGlobal(QPoint(0, 0));
  EXPECT_EQ(Link.PopupLeft, Corner.x() + Row->imgProfile->width());
  EXPECT_EQ(Link.PopupTop, Corner.y() - 18);

  // Chosen from the row: only its item gets the profile, and only it refreshes.
  ProfileFixture Fx;
  Press(List->RowAt(0), Qt::ControlModifier);
  // Row was selected alone and row 0 has just been added. This press takes Row out, which leaves
  // no current item; the next one adds it again as the last entry and makes it current.
  Press(Row, Qt::ControlModifier);
  Press(Row, Qt::ControlModifier);  // current again, both selected
  ASSERT_EQ(List->Selection().Count(), 2);
  // Two items are selected, but the link still reports a pop-up opened from a row, so only the
  // current item gets the profile. Without that report the profile goes through the selection, as
  // in the test with the converting item.
  Hub->Hub().SetCurrentProfile(&Fx.P);
  EXPECT_EQ(Row->Info().Profile, &Fx.P);
  EXPECT_EQ(List->RowAt(0)->Info().Profile, nullptr);

  // A converting picture opens nothing.
  ShowConverting(Row, 1);
  Press(Row, Qt::NoModifier, Row->imgProfile);
  EXPECT_EQ(Link.Popups, 1);
}

TEST_F(VideoList, ThumbnailAndEffectsButtonReachTheMainWindow) {
  TFakeLink Link;
  MainLink = &Link;
  AddThree();
  TVidoeItemFrm* Row = List->RowAt(0);
  // This press does two things: it makes the row current and hands the item's info text to the
  // main window.
  Press(Row, Qt::NoModifier, Row->imgSlit);
  EXPECT_EQ(Link.DetailText, Row->Info().InfoText);
  EXPECT_NE(Link.DetailText.find("c.mkv"), std::string::npos);
  Row->btnPopupEffect->click();
  EXPECT_EQ(Link.Clips, 1);

  EXPECT_EQ(Row->btnPopupEffect->property("ImageIndex").toInt(), 7);
  EXPECT_EQ(Row->btnPopupEffect->toolTip(), QStringLiteral("编辑特效"));
  List->SetEffectMark(true);
  EXPECT_EQ(Row->btnPopupEffect->property("ImageIndex").toInt(), 6);
  EXPECT_EQ(Row->btnPopupEffect->toolTip(), QStringLiteral("查看特效"));
  // A trim record that is not applied makes the estimate zero, shown as nothing.
  Row->Info().DurationEft = std::make_unique<TDurationEft>();
  // Called again with the same mark: the icon stays as it is, but the size text is worked out anew
  // from the item's trim record.
  List->SetEffectMark(true);
  EXPECT_EQ(Row->lblSize_C->text(), QString());

  // Not while converting.
  ShowConverting(Row, 1);
  List->SetEffectMark(false);
  // The mark was to be taken off, but a converting row ignores this, so the picture stays at 6 and
  // does not go back to 7.
  EXPECT_EQ(Row->btnPopupEffect->property("ImageIndex").toInt(), 6);
}

TEST_F(VideoList, DroppedFilesAndFoldersGoToTheAddCommands) {
  QMimeData Text;
  Text.setText("not a file");
  QDragEnterEvent EnterText(QPoint(5, 5), Qt::CopyAction, &Text, Qt::LeftButton, Qt::NoModifier);
  // Cleared beforehand, so that an accepted event can only mean that the list accepted it.
  EnterText.setAccepted(false);
  QApplication::sendEvent(List.get(), &EnterText);
  EXPECT_FALSE(EnterText.isAccepted());

  QMimeData Files;
  // One file, one folder and one web address. The drag is accepted for the local ones; the web
  // address must not turn up in what is added.
  Files.setUrls({QUrl::fromLocalFile(QString::fromStdString(F("a.mp4"))),
                 QUrl::fromLocalFile(QString::fromStdString(Media->Path())),
                 QUrl("https://example.org/clip.mp4")});
  QDragEnterEvent Enter(QPoint(5, 5), Qt::CopyAction, &Files, Qt::LeftButton, Qt::NoModifier);
  Enter.setAccepted(false);
  QApplication::sendEvent(List.get(), &Enter);
  EXPECT_TRUE(Enter.isAccepted());

  // With the main window: every local path, folders included, goes to its add commands.
  TFakeLink Link;
  MainLink = &Link;
  QDropEvent Drop(QPointF(5, 5), Qt::CopyAction, &Files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List.get(), &Drop);
  EXPECT_EQ(Link.Dropped, (std::vector<std::string>{F("a.mp4"), Media->Path()}));
  // The paths were handed over, so the list adds nothing itself; otherwise the files would be
  // added twice once the main window acts on them.
  EXPECT_EQ(List->RowCount(), 0);

  // A list on its own adds the files and leaves the folder alone.
  MainLink = nullptr;
  // Qt delivers a drop to the widget that accepted the drag's entry.
  QDragEnterEvent EnterAgain(QPoint(5, 5), Qt::CopyAction, &Files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List.get(), &EnterAgain);
  QDropEvent Again(QPointF(5, 5), Qt::CopyAction, &Files, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(List.get(), &Again);
  EXPECT_EQ(FileNames(), std::vector<std::string>{"a.mp4"});
}

}  // namespace
