// The effects editor's window over a small clip: what it loads from the item's records, what
// "完成" and "清除所有特效" leave on the item, the watermark page's font, text and position
// boxes, the page it opens at, and a window without an item or with a file that will not open.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/MediaItemData.h"
#include "conversion/QtDispatcher.h"
#include "conversion/WaterMarkPainter.h"
#include "engine/FFDecoder.h"
#include "engine/FFPlayer.h"
#include "engine/MediaLibraries.h"
#include "views/FMEffects.h"
#include "views/FMEffectsParts.h"
#include "views/ViewsFixture.h"

namespace {

// Times in the trim record are counted in microseconds, so this is one second of them.
constexpr std::int64_t Second = 1000000;

// Pumps the event loop in turns of up to 20 ms until Done holds, because queued work reaches the
// window only while events are processed. There is no time limit: a condition that never comes
// true hangs the test.
void WaitUntil(const std::function<bool()>& Done) {
  while (!Done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Each test gets its own clip, item data and hub. Open puts the item in the hub and shows a form,
// the test works the widgets directly, and Finish closes the form. What was stored is then read
// from the item itself.
class EffectsWindow : public testing::Test {
 protected:
  void SetUp() override {
    InstallDispatcher(&Dispatcher);
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
    ASSERT_TRUE(MakeClip(Dir.File("clip.mkv"), 64, 48, 3));
    TFFDecoder Decoder;
    ASSERT_TRUE(Decoder.LoadFile(Dir.File("clip.mkv"), ""));
    Data.LoadMedia(Decoder);
  }
  void TearDown() override {
    // The form goes first, while the dispatcher is still installed and the hub and item data it
    // was opened on still exist.
    Form.reset();
    InstallDispatcher(nullptr);
  }

  // Opens the editor on the item (or on none) and waits until it has shown it.
  TEffectForm& Open(TMediaInfo* Item, int StartPage = 0) {
    // The form's constructor is given no item, so the hub must hold it before the form is shown.
    Hub.Hub().SetCurrentItem(Item);
    Form = std::make_unique<TEffectForm>(nullptr);
    // Set between construction and show, so that the first showing already uses this page.
    Form->StartPage = StartPage;
    Form->show();
    // The form takes its item only once events run, and does so even when the file will not open.
    // Without an item this wait would never end, so one pass over the events has to do.
    if (Item)
      WaitUntil([&] { return Form->Item() != nullptr; });
    else
      QCoreApplication::processEvents();
    return *Form;
  }
  // Closing only hides the window. The form object lives on until the next Open or TearDown, so
  // tests may still read it after this.
  void Finish() {
    Form->btnAllEffect->click();
    WaitUntil([&] { return !Form->isVisible(); });
  }

  // Members are destroyed in reverse order, so the dispatcher, declared first, outlives all the
  // others.
  TQtDispatcher Dispatcher;
  THubFixture Hub;
  TTempFolder Dir;
  TMediaItemData Data;
  std::unique_ptr<TEffectForm> Form;
};

}  // namespace

TEST_F(EffectsWindow, AnAppliedTrimIsShownAndFinishKeepsItUnchanged) {
  TMediaInfo& Item = Data.Info();
  // The record holds the applied flag, start time, start mark, duration and end mark. A start of 1
  // s plus 1.5 s ends at 2.5 s, which the end box shows as 00:00:02 because fractions are dropped.
  // The marks are positions on the track bar, about 239 to the second: 2.5 s gives 598.
  Item.DurationEft = std::make_unique<TDurationEft>();
  *Item.DurationEft = {true, 1 * Second, 239, 1 * Second + 500000, 598};
  TEffectForm& F = Open(&Item);
  EXPECT_EQ(F.lTSPageEffect->currentIndex(), 0);
  EXPECT_EQ(F.strckbrProcess->SelStart(), 239);
  EXPECT_EQ(F.strckbrProcess->SelEnd(), 598);
  EXPECT_EQ(F.sTimePickerStart->text(), QStringLiteral("00:00:01"));
  EXPECT_EQ(F.sTimePickerEnd->text(), QStringLiteral("00:00:02"));
  // The trim on show is already applied and nothing has changed, so there is nothing to confirm.
  EXPECT_FALSE(F.sbtbtnDuraOK->isEnabled());
  Finish();
  ASSERT_TRUE(Item.DurationEft);
  EXPECT_TRUE(Item.DurationEft->Applied);
  EXPECT_EQ(Item.DurationEft->StartTime, 1 * Second);
  EXPECT_EQ(Item.DurationEft->DurationTime, 1 * Second + 500000);
  EXPECT_EQ(Item.DurationEft->StartMark, 239);
  EXPECT_FALSE(Item.CropEft);
  EXPECT_FALSE(Item.WaterMarkEft);  // the mark's box is checked, but nothing was typed
  EXPECT_EQ(F.Player(), nullptr);   // released when the window closed
}

TEST_F(EffectsWindow, TheWatermarkPageStartsCheckedWithTheTextBoxOpenAndThePositionsShut) {
  TEffectForm& F = Open(&Data.Info(), 2);
  EXPECT_EQ(F.lTSPageEffect->currentIndex(), 2);
  EXPECT_TRUE(F.chkAlowWM->isChecked());
  EXPECT_TRUE(F.editWMContent->isEnabled());
  EXPECT_TRUE(F.btnWMFont->isEnabled());
  // The position boxes and the OK button stay shut until there is a text to place.
  EXPECT_FALSE(F.editWRTop->isEnabled());
  EXPECT_FALSE(F.sbtbtnWMOK->isEnabled());
  EXPECT_TRUE(F.lblWMInfo->isVisible());
  EXPECT_EQ(F.lblWMInfo->text(), QStringLiteral("示例水印文字"));
  EXPECT_EQ(F.lblWMInfo->pos(), QPoint(0, 0));

  // Blanks alone count as no text, so the sample wording stays and OK remains shut.
  F.editWMContent->setText(QStringLiteral("   "));
  EXPECT_FALSE(F.sbtbtnWMOK->isEnabled());
  EXPECT_EQ(F.lblWMInfo->text(), QStringLiteral("示例水印文字"));
  F.editWMContent->setText(QStringLiteral("Tom & Jerry"));
  EXPECT_TRUE(F.sbtbtnWMOK->isEnabled());
  EXPECT_TRUE(F.editWRTop->isEnabled());
  EXPECT_EQ(F.lblWMInfo->text(), QStringLiteral("Tom & Jerry"));  // "&" as it is
  // Unchecking hides the sample and locks the box but keeps the typed text, which Finish stores
  // below after the box is checked again.
  F.chkAlowWM->setChecked(false);
  EXPECT_FALSE(F.editWMContent->isEnabled());
  EXPECT_FALSE(F.lblWMInfo->isVisible());
  F.chkAlowWM->setChecked(true);
  // Return in the text box presses no button of the window.
  QKeyEvent Return(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // Sending through QApplication lets a key the box does not accept travel up to its parents, as a
  // real key press would.
  QApplication::sendEvent(F.editWMContent, &Return);
  EXPECT_TRUE(F.isVisible());
  // Typing alone writes no record. Finish stores the text below although the page's OK was never
  // pressed.
  EXPECT_FALSE(Data.Info().WaterMarkEft);
  EXPECT_FALSE(Data.Info().DurationEft);
  Finish();
  ASSERT_TRUE(Data.Info().WaterMarkEft);
  EXPECT_EQ(Data.Info().WaterMarkEft->Text, "Tom & Jerry");
}

// A text over the bound, typed or pasted in one piece, is cut to the bound (never inside a
// character of two UTF-16 units) and the user is told; a text within it says nothing.
TEST_F(EffectsWindow, AWatermarkTextOverTheBoundIsCutAndTheUserIsTold) {
  TEffectForm& F = Open(&Data.Info(), 2);
  QStringList Warnings;
  F.ShowWarning = [&](const QString& Text) { Warnings << Text; };
  const QString Wide = QString::fromUtf8("\xF0\x9F\x98\x80");  // one character, two units
  struct TCase {
    const char* Label;
    QString Text;
    bool Told;
    QString Kept;
  };
  const QString Within = QString(MaxWaterMarkChars, QChar('a'));
  const TCase Cases[] = {
      {"AtTheBound", Within, false, Within},
      {"OneOver", Within + "b", true, Within},
      {"FarOver", QString(100000, QChar('x')), true, QString(MaxWaterMarkChars, QChar('x'))},
      {"WideCharacters", Wide.repeated(MaxWaterMarkChars + 5), true,
       Wide.repeated(MaxWaterMarkChars)},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Label);
    Warnings.clear();
    F.editWMContent->clear();
    F.editWMContent->insert(C.Text);  // as a paste arrives
    EXPECT_EQ(F.editWMContent->text(), C.Kept);
    EXPECT_EQ(F.lblWMInfo->text(), C.Kept);
    ASSERT_EQ(Warnings.size(), C.Told ? 1 : 0);
    if (C.Told) EXPECT_TRUE(Warnings.front().contains(QString::number(MaxWaterMarkChars)));
  }
  Finish();
  ASSERT_TRUE(Data.Info().WaterMarkEft);
  EXPECT_EQ(QString::fromStdString(Data.Info().WaterMarkEft->Text), Wide.repeated(MaxWaterMarkChars));
}

TEST_F(EffectsWindow, AnEmptiedPositionBoxReadsZeroAndTheSampleGoesBackToTheFramesEdge) {
  TEffectForm& F = Open(&Data.Info(), 2);
  F.editWMContent->setText(QStringLiteral("Mevrano"));
  F.editWRTop->setValue(50);
  const TCropRect Kept = F.CropPage().Geometry.KeptRect();
  // The position is a percentage of the kept picture's height, counted from its top edge: 50 puts
  // the sample half the height down, 0 on the edge itself.
  EXPECT_EQ(F.lblWMInfo->y(), Kept.Top + Kept.Height / 2);
  // The spin box's inner line edit is reached as its child, since setValue could not leave the
  // text empty.
  QLineEdit* Edit = F.editWRTop->findChild<QLineEdit*>();
  ASSERT_TRUE(Edit);
  Edit->setText(QString());
  EXPECT_EQ(Edit->text(), QStringLiteral("0"));
  EXPECT_EQ(F.editWRTop->value(), 0);
  EXPECT_EQ(F.lblWMInfo->y(), Kept.Top);
}

TEST_F(EffectsWindow, AFontConfirmedBeforeAResetIsStoredAndAColourComesFromItsOwnDialog) {
  TEffectForm& F = Open(&Data.Info(), 2);
  QFont Chosen(QStringLiteral("DejaVu Serif"), 20);
  Chosen.setItalic(true);
  // These hooks stand in for the modal dialogs. A returned value means confirmed, and nullopt
  // means cancelled.
  F.ChooseFont = [&](const QFont&) { return std::optional<QFont>(Chosen); };
  F.ChooseColor = [](const QColor&) { return std::optional<QColor>(QColor(255, 0, 0)); };
  F.btnWMFont->click();
  F.btnWMColor->click();
  EXPECT_EQ(F.lblWMInfo->font().family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(F.lblWMInfo->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  F.sbtbtnWMCancel->click();
  EXPECT_FALSE(F.chkAlowWM->isChecked());
  // The reset returns the sample to 9 points but does not forget the confirmed choice: the record
  // written by OK below has size 20 and the red colour.
  EXPECT_EQ(F.lblWMInfo->font().pointSize(), 9);
  F.chkAlowWM->setChecked(true);
  F.editWMContent->setText(QStringLiteral("second"));
  F.sbtbtnWMOK->click();
  ASSERT_TRUE(Data.Info().WaterMarkEft);
  const TWarterMarkEft& R = *Data.Info().WaterMarkEft;
  EXPECT_EQ(R.FontName, "DejaVu Serif");
  EXPECT_EQ(R.FontSize, 20);
  EXPECT_EQ(R.FontColor, 0x0000FFu);  // red in the 0x00BBGGRR order
  EXPECT_TRUE(R.FontStyle.Contains(TFontStyle::Italic));
  EXPECT_FALSE(R.FontStyle.Contains(TFontStyle::Bold));

  // The next opening presets the font dialog from the record and keeps its font without it.
  Finish();
  // Open replaces the form, so F refers to a destroyed window from here on.
  TEffectForm& Again = Open(&Data.Info(), 2);
  QFont Offered;
  // Records the font the dialog would start from, then cancels, so the record's font has to
  // survive without a new choice.
  Again.ChooseFont = [&](const QFont& Start) {
    Offered = Start;
    return std::nullopt;
  };
  Again.btnWMFont->click();
  EXPECT_EQ(Offered.family(), QStringLiteral("DejaVu Serif"));
  EXPECT_EQ(Offered.pointSize(), 20);
  EXPECT_EQ(Again.editWMContent->text(), QStringLiteral("second"));
  Again.editWMContent->setText(QStringLiteral("third"));
  Finish();
  EXPECT_EQ(Data.Info().WaterMarkEft->Text, "third");
  EXPECT_EQ(Data.Info().WaterMarkEft->FontName, "DejaVu Serif");
}

TEST_F(EffectsWindow, ClearAllRemovesEveryRecordAndResetsThePages) {
  TMediaInfo& Item = Data.Info();
  // After the applied flag come left 10 and top 20, as the two edit boxes below confirm.
  Item.CropEft = std::make_unique<TCropEft>();
  *Item.CropEft = {true, 10, 20, 10, 0};
  Item.WaterMarkEft = std::make_unique<TWarterMarkEft>();
  Item.WaterMarkEft->Applied = true;
  Item.WaterMarkEft->Text = "mark";
  TEffectForm& F = Open(&Item, 1);
  EXPECT_EQ(F.lTSPageEffect->currentIndex(), 1);
  EXPECT_EQ(F.editTop->text(), QStringLiteral("20"));
  EXPECT_EQ(F.editLeft->text(), QStringLiteral("10"));
  EXPECT_TRUE(F.sbtbtnMarOK->isEnabled());
  // This panel covers the strip cut off at the top, so its height is zero exactly when nothing is
  // cropped there.
  EXPECT_GT(F.spnlhideTop->height(), 0);
  F.btnSetBegin->click();
  ASSERT_TRUE(Item.DurationEft);  // unapplied, with the mark
  // Clearing acts on the item at once, without waiting for Finish, and takes the unapplied trim
  // along with the applied records.
  F.btnClearall->click();
  EXPECT_FALSE(Item.DurationEft);
  EXPECT_FALSE(Item.CropEft);
  EXPECT_FALSE(Item.WaterMarkEft);
  EXPECT_EQ(F.editTop->text(), QStringLiteral("0%"));
  EXPECT_EQ(F.spnlhideTop->height(), 0);
  EXPECT_FALSE(F.sbtbtnMarOK->isEnabled());
  EXPECT_FALSE(F.chkAlowWM->isChecked());
  EXPECT_EQ(F.sTimePickerStart->text(), QStringLiteral("00:00:00"));
  // Closing after a clear must not write the reset pages back as new records.
  Finish();
  EXPECT_FALSE(Item.CropEft);
}

TEST_F(EffectsWindow, AStartPageOutsideThePagesShowsTheTrimPage) {
  // The pages are numbered from 0, and 7 lies beyond the last of them.
  TEffectForm& F = Open(&Data.Info(), 7);
  EXPECT_EQ(F.lTSPageEffect->currentIndex(), 0);
}

TEST_F(EffectsWindow, WithoutAnItemNothingPlaysAndPlayOpensNothing) {
  TEffectForm& F = Open(nullptr);
  EXPECT_EQ(F.Item(), nullptr);
  EXPECT_TRUE(F.btnPlayPause->isEnabled());
  EXPECT_FALSE(F.btnStop->isEnabled());
  F.btnPlayPause->click();
  // The player object exists even without an item, and psPlay is also its state before any file is
  // opened, so it does not mean that something is playing.
  EXPECT_EQ(F.Player()->PlayState(), TPlayState::psPlay);  // never opened
  EXPECT_EQ(F.lblDuration->text(), QStringLiteral("00:00:00"));
  F.btnClearall->click();  // nothing to clear, nothing breaks
  Finish();
}

TEST_F(EffectsWindow, AFileThatWillNotOpenIsLoggedAndOnlyPlayStaysEnabled) {
  MakeGarbage(Dir.File("broken.mkv"));
  TMediaInfo Broken;
  Broken.FilePath = Dir.File("broken.mkv");
  TEffectForm& F = Open(&Broken);
  // Stops the test here when nothing was logged, since back() on an empty log is undefined.
  ASSERT_FALSE(Hub.Log.empty());
  EXPECT_FALSE(Hub.Log.back().empty());
  EXPECT_FALSE(F.btnSetBegin->isEnabled());
  EXPECT_FALSE(F.strckbrProcess->isEnabled());
  EXPECT_TRUE(F.btnPlayPause->isEnabled());
  // Play retries the open and then enables the playing controls whatever came of it.
  const size_t Lines = Hub.Log.size();
  F.btnPlayPause->click();
  // The second attempt fails too and adds exactly one line of its own.
  EXPECT_EQ(Hub.Log.size(), Lines + 1);
  EXPECT_TRUE(F.btnSetBegin->isEnabled());
  // The crop frame is measured against the whole area when no picture is known.
  EXPECT_EQ(F.CropPage().Geometry.Picture(), (TCropRect{0, 0, 345, 260}));
}
