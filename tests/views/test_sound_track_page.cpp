// The audio page's sound track list: the tracks of the current item's source in the file's
// order, the item's choice shown and a pick stored on the item, each item keeping its own.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleOptionComboBox>

#include "ParamsFixture.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "common/TrackFixtures.h"
#include "conversion/InterfaceLanguage.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamAudio.h"
#include "views/FRMVideoItem.h"
#include "views/UnitSoundTrackList.h"

namespace {

using TStrings = std::vector<std::string>;

// Notes the text a list's label is drawn with.
class TLabelCatcher : public QProxyStyle {
 public:
  QString Text;
  void drawControl(ControlElement Element, const QStyleOption* Opt, QPainter* Painter,
                   const QWidget* Widget) const override {
    if (Element == CE_ComboBoxLabel)
      if (const auto* Combo = qstyleoption_cast<const QStyleOptionComboBox*>(Opt))
        const_cast<TLabelCatcher*>(this)->Text = Combo->currentText;
    QProxyStyle::drawControl(Element, Opt, Painter, Widget);
  }
};

// The text the closed list shows, as it paints it.
QString ClosedText(QComboBox* List) {
  TLabelCatcher Catcher;
  QStyle* Was = List->style();
  List->setStyle(&Catcher);
  List->grab();
  List->setStyle(Was == QApplication::style() ? nullptr : Was);
  return Catcher.Text;
}

class SoundTrackPage : public testing::Test {
 protected:
  void SetUp() override {
    // The entries' words and the interface's language are Chinese here.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    ASSERT_TRUE(MakeTwoTrackFilm(Media.File("film.mkv")));
    ASSERT_TRUE(MakeClip(Media.File("clip.mp4"), 64, 48));
    W = std::make_unique<TParamsWorld>();
    // The list adds the files in their order: the film is the top row.
    Rows = W->Add({Media.File("film.mkv"), Media.File("clip.mp4")});
    ASSERT_EQ(Rows.size(), 2u);
  }
  void TearDown() override {
    W.reset();
    QLocale::setDefault(QLocale::c());
  }
  TParamAudioFrm& Audio() { return *W->Pages->AudioPage(); }
  void Show(TVidoeItemFrm* Row) {
    W->Select(Row);
    W->ChooseProfile(0);
  }

  TTempFolder Media;
  std::unique_ptr<TParamsWorld> W;
  std::vector<TVidoeItemFrm*> Rows;
};

}  // namespace

TEST_F(SoundTrackPage, ListsTheSourcesTracksAndStoresThePick) {
  EXPECT_EQ(InterfaceLanguage().substr(0, 2), "zh");
  Show(Rows[0]);
  EXPECT_EQ(Audio().lblATrack->text(), QStringLiteral("音轨:"));
  EXPECT_EQ(Audio().lblATrack->buddy(), Audio().cbbATrack);
  EXPECT_EQ(Entries(Audio().cbbATrack),
            (TStrings{"1: eng, aac, 1 声道", "2: chi, aac, 2 声道, Second"}));
  // The file marks track 1 as default; its language is known, so the interface's does not win.
  EXPECT_EQ(Audio().cbbATrack->currentIndex(), 0);
  EXPECT_EQ(Rows[0]->Info().AudioTrack, 0);

  ASSERT_TRUE(Pick(Audio().cbbATrack, QStringLiteral("2: chi, aac, 2 声道, Second")));
  EXPECT_EQ(Rows[0]->Info().AudioTrack, 1);

  // Another item shows its own single track (the MP4 muxer tags it undetermined).
  Show(Rows[1]);
  EXPECT_EQ(Entries(Audio().cbbATrack), (TStrings{"1: 未定, aac, 1 声道"}));
  EXPECT_EQ(Rows[1]->Info().AudioTrack, -1);
  EXPECT_EQ(Audio().cbbATrack->currentIndex(), 0);

  Show(Rows[0]);
  EXPECT_EQ(Audio().cbbATrack->currentIndex(), 1);
  EXPECT_EQ(Rows[0]->Info().AudioTrack, 1);

  // No current item: the list empties and is disabled with the others.
  W->Hub().SetCurrentItem(nullptr);
  EXPECT_EQ(Audio().cbbATrack->count(), 0);
  EXPECT_FALSE(Audio().cbbATrack->isEnabled());
}

// The list shares its row with its label (the page keeps one row per band) and is as wide as
// the rest of the row; an entry too wide for it is cut in the middle, so both its number and its
// end show, and its whole text is the list's tooltip and shows in the opened list, which is as
// wide as its longest entry; in either language, the undetermined track included.
TEST_F(SoundTrackPage, AnEntryFitsTheListInBothLanguages) {
  for (const TTextLanguage Language : {TTextLanguage::English, TTextLanguage::Chinese}) {
    const char* Name = Language == TTextLanguage::English ? "English" : "Chinese";
    // The page takes its texts when it is made.
    W.reset();
    ASSERT_EQ(InstallInterfaceLanguage(*qApp, Language, MEVRANO_BUILD_DIR), QString()) << Name;
    W = std::make_unique<TParamsWorld>();
    Rows = W->Add({Media.File("film.mkv"), Media.File("clip.mp4")});
    ASSERT_EQ(Rows.size(), 2u);
    W->Pages->show();
    W->Pages->layout()->activate();
    Audio().layout()->activate();
    QComboBox* List = Audio().cbbATrack;
    QStringList Seen;
    int Cut = 0;
    for (TVidoeItemFrm* Row : Rows) {
      Show(Row);
      QStyleOptionComboBox Opt;
      Opt.initFrom(List);
      Opt.rect = List->rect();
      const int Room =
          List->style()
              ->subControlRect(QStyle::CC_ComboBox, &Opt, QStyle::SC_ComboBoxEditField, List)
              .width();
      int Widest = 0;
      for (int I = 0; I < List->count(); ++I) {
        const QString Text = List->itemText(I);
        Seen << Text;
        Widest = std::max(Widest, List->fontMetrics().horizontalAdvance(Text));
      }
      EXPECT_GE(List->view()->minimumWidth(), Widest) << Name;
      EXPECT_EQ(List->toolTip(), List->currentText()) << Name;
      // What the closed list draws: the whole text where it fits, else its two ends.
      const QString Drawn = ClosedText(List);
      const QString Whole = List->currentText();
      if (List->fontMetrics().horizontalAdvance(Whole) <= Room) {
        EXPECT_EQ(Drawn, Whole) << Name;
      } else {
        const QString Head = Drawn.section(QChar(0x2026), 0, 0);
        const QString Tail = Drawn.section(QChar(0x2026), 1);
        EXPECT_TRUE(Drawn.contains(QChar(0x2026))) << Name << ": " << Drawn.toStdString();
        EXPECT_TRUE(!Head.isEmpty() && Whole.startsWith(Head))
            << Name << ": " << Drawn.toStdString();
        EXPECT_TRUE(!Tail.isEmpty() && Whole.endsWith(Tail)) << Name << ": " << Drawn.toStdString();
        ++Cut;
      }
      // Beside its label on one row, reaching the row's right end.
      EXPECT_EQ(List->geometry().center().y(), Audio().lblATrack->geometry().center().y()) << Name;
      EXPECT_GE(List->width(), 96) << Name;
      EXPECT_LE(List->mapTo(&Audio(), List->rect().bottomRight()).x(), Audio().width()) << Name;
    }
    // The English undetermined entry is wider than the list: cut.
    if (Language == TTextLanguage::English) EXPECT_GE(Cut, 1);
    const QString Undetermined = Language == TTextLanguage::English
                                     ? QStringLiteral("1: undetermined, aac, 1-channel")
                                     : QStringLiteral("1: 未定, aac, 1 声道");
    EXPECT_TRUE(Seen.contains(Undetermined)) << Name << ": " << Seen.join(" | ").toStdString();
  }
}
