// The floating convert window: its text rules (category lines, the description cut with the
// two-bytes-per-wide-character rule, the 8/9 rule of the scroll buttons, the timers' steps) and the
// window itself over a small catalogue (hover selection, the shared hover memory, the click).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "AppFixture.h"
#include "app/FMFloatConvert.h"
#include "app/UnitFloatConvertRules.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/Globals.h"

namespace {

TEST(FloatConvertRules, ScrollButtonsFromNineProfiles) {
  const struct {
    int Count;
    bool Enabled;
  } Cases[] = {{0, false}, {1, false}, {8, false}, {9, true}, {40, true}};
  for (const auto& C : Cases) EXPECT_EQ(ScrollButtonsEnabled(C.Count), C.Enabled) << C.Count;
}

TEST(FloatConvertRules, TimersStepWithinTheList) {
  const struct {
    int Count, Index, Up, Down;
  } Cases[] = {
      {0, -1, -1, -1},                              // empty list: nothing moves
      {5, -1, -1, 0},                               // no selection: down selects the first entry
      {5, 0, 0, 1},    {5, 3, 2, 4}, {5, 4, 3, 4},  // the last entry stays
  };
  for (const auto& C : Cases) {
    EXPECT_EQ(ScrollUpIndex(C.Count, C.Index), C.Up) << C.Count << "/" << C.Index;
    EXPECT_EQ(ScrollDownIndex(C.Count, C.Index), C.Down) << C.Count << "/" << C.Index;
  }
}

TEST(FloatConvertRules, CutCountsWideCharactersAsTwoBytesAndNeverSplitsOne) {
  const struct {
    const char* Text;
    int Max;
    const char* Cut;
  } Cases[] = {
      {"abcdef", 4, "abcd"},
      {"abc", 48, "abc"},
      {"苹果视频", 4, "苹果"},  // each character counts two
      {"a苹果", 4, "a苹"},      // 1 + 2 fits, the next would need 5
      {"ab苹果", 3, "ab"},      // the wide character would cross the limit: left out
      {"é1", 2, "é"},           // a two-byte UTF-8 letter also counts two
      {"😀x", 2, "😀"},           // four bytes of UTF-8, still one wide character
      {"", 48, ""},
  };
  for (const auto& C : Cases) EXPECT_EQ(CutToAnsiBytes(C.Text, C.Max), C.Cut) << C.Text;
}

TEST(FloatConvertRules, DescriptionWiderThan450OrItsRoomIsCutAtACharacterWithAnEllipsis) {
  // 15 pixels per character, whatever its script.
  auto Measure = [](const std::string& T) {
    int Chars = 0;
    for (unsigned char C : T) Chars += (C & 0xC0) != 0x80;
    return 15 * Chars;
  };
  auto Times = [](const std::string& Piece, int N) {
    std::string Out;
    for (int I = 0; I < N; ++I) Out += Piece;
    return Out;
  };
  const std::string Ellipsis = "\u2026";
  const struct {
    std::string Description;
    int Room;
    std::string Line;
  } Cases[] = {
      {Times("视", 30), 600, Times("视", 30)},             // 450 pixels: whole
      {Times("视", 31), 600, Times("视", 24) + Ellipsis},  // 48 bytes, then "…"
      {Times("x", 60), 600, Times("x", 29) + Ellipsis},    // 48 letters do not fit 450
      {Times("视", 31), 200, Times("视", 12) + Ellipsis},  // a narrow list cuts further
      {Times("视", 10), 120, Times("视", 7) + Ellipsis},   // under 450 but wider than its room
      {Times("视", 8), 120, Times("视", 8)},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(DescriptionLine(C.Description, C.Room, Measure), C.Line) << C.Room;
}

TEST(FloatConvertRules, CategoryLinesSplitByTheCommaTextRule) {
  TCategoryLine L = SplitCategoryLine("iphone,0,苹果iPhone");
  EXPECT_EQ(L.Name, "iphone");
  EXPECT_EQ(L.Icon, "0");
  EXPECT_EQ(L.ViewName, "苹果iPhone");
  // a blank outside quotes ends a part: only the word before it is shown
  L = SplitCategoryLine("video,2,Common video");
  EXPECT_EQ(L.ViewName, "Common");
  const struct {
    const char* Icon;
    int Index;
  } Icons[] = {{"0", 0}, {"8", 8}, {"9", -1}, {"-1", -1}, {"x", -1}, {"2a", -1}, {"", -1}};
  for (const auto& I : Icons) EXPECT_EQ(CategoryIconIndex(I.Icon, 9), I.Index) << I.Icon;
  TProfile P;
  P.FullName = "iPhone 720p";
  P.DefaultExt = "mp4";
  EXPECT_EQ(ProfileEntryTitle(P), "iPhone 720p(.mp4)");
  EXPECT_EQ(ProfileEntryText(3), "Profile3");
}

// The window over two categories, one with 8 profiles and one with 9.
class FloatWindow : public testing::Test {
 protected:
  void SetUp() override {
    Program = std::make_unique<TProgramFolder>(std::vector<TTestCatalogue>{
        CatalogueOf("eight", "1", "Eight", 8), CatalogueOf("nine", "2", "Nine", 9),
        CatalogueOf("odd", "x", "Odd", 1)});
    Hub = std::make_unique<TPfDataAdapter>(std::string(), Program->DocumentsFolder());
    ASSERT_TRUE(Hub->Loaded) << Hub->LoadErrorText;
    PfDataAdapter = Hub.get();
    TFloatConvertForm::LastCatalogueLine.Forget();
    TFloatConvertForm::LastProfileEntry.Forget();
    Form = std::make_unique<TFloatConvertForm>(nullptr);
    Form->FormShow();
  }
  void TearDown() override {
    Form.reset();
    PfDataAdapter = nullptr;
    Hub.reset();
    Program.reset();
  }
  QPoint CategoryPoint(int Row) const {
    return Form->lstCatelog->visualItemRect(Form->lstCatelog->item(Row)).center();
  }
  QPoint ProfilePoint(int Row) const {
    return Form->lstProfiles->visualItemRect(Form->lstProfiles->item(Row)).center();
  }
  void Resize() {
    Form->lstCatelog->resize(150, 380);
    Form->lstProfiles->resize(330, 350);
    ProcessEvents();
  }

  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TPfDataAdapter> Hub;
  std::unique_ptr<TFloatConvertForm> Form;
};

TEST_F(FloatWindow, HoveringACategoryFillsItsProfilesAndSetsTheScrollButtons) {
  Resize();
  ASSERT_EQ(Form->lstCatelog->count(), 3);
  Form->lstCatelogMouseMove(CategoryPoint(0));
  EXPECT_EQ(Form->lstCatelog->currentRow(), 0);
  EXPECT_EQ(Form->lstProfiles->count(), 8);
  EXPECT_FALSE(Form->btnScrollUP->isEnabled());
  EXPECT_FALSE(Form->btnScrollDown->isEnabled());
  EXPECT_EQ(Form->ProfileAt(7)->FullName, "eight 7");

  Form->lstCatelogMouseMove(CategoryPoint(1));
  EXPECT_EQ(Form->lstProfiles->count(), 9);
  EXPECT_TRUE(Form->btnScrollUP->isEnabled());
  EXPECT_TRUE(Form->btnScrollDown->isEnabled());
  // a point below the last entry takes nothing
  Form->lstCatelogMouseMove(QPoint(10, 370));
  EXPECT_EQ(Form->lstProfiles->count(), 9);
}

TEST_F(FloatWindow, ShowingAgainResetsCategoriesButHoverMemoryKeepsTheProfiles) {
  Resize();
  Form->lstCatelogMouseMove(CategoryPoint(1));
  Form->lstProfilesMouseMove(ProfilePoint(2));
  ASSERT_EQ(Form->lstProfiles->currentRow(), 2);
  Form->FormShow();
  EXPECT_EQ(Form->lstCatelog->currentRow(), -1);
  EXPECT_EQ(Form->lstProfiles->count(), 9);
  // the category last filled is not filled again: the profile selection stays
  Form->lstCatelogMouseMove(CategoryPoint(1));
  EXPECT_EQ(Form->lstProfiles->currentRow(), 2);
  // the memory is shared by every window
  TFloatConvertForm Second(nullptr);
  Second.FormShow();
  Second.lstCatelog->resize(150, 380);
  Second.lstCatelogMouseMove(CategoryPoint(1));
  EXPECT_EQ(Second.lstProfiles->count(), 0);
}

TEST_F(FloatWindow, SamePositionInAnotherCategoryNeedsAnotherEntryFirst) {
  Resize();
  Form->lstCatelogMouseMove(CategoryPoint(0));
  Form->lstProfilesMouseMove(ProfilePoint(3));
  EXPECT_EQ(Form->lstProfiles->currentRow(), 3);
  Form->lstCatelogMouseMove(CategoryPoint(1));
  EXPECT_EQ(Form->lstProfiles->currentRow(), -1);
  Form->lstProfilesMouseMove(ProfilePoint(3));  // "Profile3" again: not taken
  EXPECT_EQ(Form->lstProfiles->currentRow(), -1);
  Form->lstProfilesMouseMove(ProfilePoint(4));
  Form->lstProfilesMouseMove(ProfilePoint(3));
  EXPECT_EQ(Form->lstProfiles->currentRow(), 3);
}

TEST_F(FloatWindow, DownTimerWalksFromTheFirstToTheLastEntry) {
  Resize();
  Form->lstCatelogMouseMove(CategoryPoint(1));
  QEvent Enter(QEvent::Enter);
  QCoreApplication::sendEvent(Form->btnScrollDown, &Enter);
  EXPECT_TRUE(Form->tmrSrollDown->isActive());
  EXPECT_EQ(Form->tmrSrollDown->interval(), 100);
  Form->tmrSrollDownTimer();
  EXPECT_EQ(Form->lstProfiles->currentRow(), 0);
  for (int I = 0; I < 20; ++I) Form->tmrSrollDownTimer();
  EXPECT_EQ(Form->lstProfiles->currentRow(), 8);
  QEvent Leave(QEvent::Leave);
  QCoreApplication::sendEvent(Form->btnScrollDown, &Leave);
  EXPECT_FALSE(Form->tmrSrollDown->isActive());
  Form->tmrScrolUPTimer();
  EXPECT_EQ(Form->lstProfiles->currentRow(), 7);
}

TEST_F(FloatWindow, DownTimerStartsAtTheFirstEntryWhenTheShownColumnHasNoSelection) {
  // Shown, so that hovering the column really moves the keyboard focus: the focus must not
  // give the list a row of its own that the timers would start from.
  Form->show();
  Form->activateWindow();
  ProcessEvents();
  Resize();
  Form->lstCatelogMouseMove(CategoryPoint(0));
  Form->lstProfilesMouseMove(ProfilePoint(3));
  Form->lstCatelogMouseMove(CategoryPoint(1));
  Form->lstCatelog->setFocus();  // as after the window was shown again
  ProcessEvents();
  Form->lstProfilesMouseMove(ProfilePoint(3));  // "Profile3" again: not taken
  ProcessEvents();
  ASSERT_TRUE(Form->lstProfiles->selectedItems().isEmpty());
  EXPECT_TRUE(Form->scrlbxProList->hasFocus());
  // even a list that has the focus and a current row of its own starts from no selection
  Form->lstProfiles->setFocus();
  ProcessEvents();
  Form->tmrSrollDownTimer();
  ASSERT_EQ(Form->lstProfiles->selectedItems().size(), 1);
  EXPECT_EQ(Form->lstProfiles->row(Form->lstProfiles->selectedItems().first()), 0);
  Form->tmrScrolUPTimer();
  EXPECT_EQ(Form->lstProfiles->row(Form->lstProfiles->selectedItems().first()), 0);
}

TEST_F(FloatWindow, ClickMakesTheSelectedProfileCurrentAndHides) {
  Resize();
  std::vector<TProfile*> Announced;
  Hub->AddProfileListener("test", [&](TProfile* P) { Announced.push_back(P); });
  Form->show();
  Form->lstProfilesClick();  // nothing selected yet: nothing happens
  EXPECT_TRUE(Announced.empty());
  EXPECT_TRUE(Form->isVisible());
  Form->lstCatelogMouseMove(CategoryPoint(0));
  Form->lstProfilesMouseMove(ProfilePoint(5));
  // hovering announces nothing
  EXPECT_TRUE(Announced.empty());
  Form->lstProfilesClick();
  ASSERT_EQ(Announced.size(), 1u);
  EXPECT_EQ(Announced[0]->FullName, "eight 5");
  EXPECT_EQ(Hub->CurrentProfile, Announced[0]);
  EXPECT_FALSE(Form->isVisible());
}

TEST_F(FloatWindow, PointerEventsReachTheHoverRules) {
  Resize();
  const QPoint P = CategoryPoint(1);
  QMouseEvent Move(QEvent::MouseMove, P, Form->lstCatelog->viewport()->mapToGlobal(P), Qt::NoButton,
                   Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(Form->lstCatelog->viewport(), &Move);
  EXPECT_EQ(Form->lstProfiles->count(), 9);
  // shown again, the category last taken is not taken by a press or a double click either
  Form->FormShow();
  const QPointF Global = Form->lstCatelog->viewport()->mapToGlobal(P);
  for (QEvent::Type T : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                         QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
    QMouseEvent Press(T, P, Global, Qt::LeftButton,
                      T == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(Form->lstCatelog->viewport(), &Press);
  }
  EXPECT_TRUE(Form->lstCatelog->selectedItems().isEmpty());
  EXPECT_EQ(Form->lstProfiles->count(), 9);
}

}  // namespace
