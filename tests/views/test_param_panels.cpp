// The quick parameter panel and the page bar with their pages, over a small catalogue of their
// own and real clips: what they show for the current item, what the user's picks write, and how
// the two views and the item rows follow each other.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <QWheelEvent>

#include "ParamsFixture.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamAudio.h"
#include "views/FRMParamCommen.h"
#include "views/FRMParamFrameBar.h"
#include "views/FRMParamRows.h"
#include "views/FRMParamVideo.h"
#include "views/FRMQuickParams.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/UnitSubtitleChoice.h"

namespace {

using TStrings = std::vector<std::string>;

// Each test gets its own TParamsWorld with two rows, so a pick made in one test cannot reach the
// next. The clips take an encoder run to make and are only read, so the whole suite shares one set
// of them.
class ParamPanels : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Media = new TTempFolder;
    ASSERT_TRUE(MakeClip(Media->File("a.mp4"), 64, 48));
    ASSERT_TRUE(MakeClip(Media->File("b.mp4"), 64, 48));
  }
  // The folder is held by a raw static pointer so that it ends here, with the suite, and not
  // during static destruction at program exit.
  static void TearDownTestSuite() {
    delete Media;
    Media = nullptr;
  }
  void SetUp() override {
    W = std::make_unique<TParamsWorld>();
    Rows = W->Add({Media->File("a.mp4"), Media->File("b.mp4")});
    // A fatal failure in SetUp keeps the test body from running. The bodies rely on that, since
    // they index Rows[0] and Rows[1] without a check of their own.
    ASSERT_EQ(Rows.size(), 2u);
  }
  void TearDown() override { W.reset(); }

  // Selects the row and gives it profile Index, as the user does through the floating window.
  TMediaInfo& WithProfile(TVidoeItemFrm* Row, int Index = 0) {
    // The row has to be selected first: a chosen profile goes to the current item, and with no
    // current item it changes nothing. The reference returned is the row's own data, so a test
    // sees later picks through it without fetching it again.
    W->Select(Row);
    W->ChooseProfile(Index);
    return Row->Info();
  }

  // These accessors dereference at once, which holds for the three pages that exist from the
  // start, open or closed. The tag page has no accessor here because it stays null until its title
  // is first opened.
  TQuickParamsFrm& Quick() { return *W->Quick; }
  TParamVideoFrm& Video() { return *W->Pages->VideoPage(); }
  TParamAudioFrm& Audio() { return *W->Pages->AudioPage(); }
  TParamCommenFrm& Commen() { return *W->Pages->CommenPage(); }
  // The pages' setting lists are made from the settings table; they keep the lists' names.
  QComboBox* VList(const char* Name) { return Video().findChild<QComboBox*>(Name); }
  // findChild gives null when no combo box below the page has this object name, so a renamed list
  // shows up as a null dereference in the tests and not as a failed comparison.
  QComboBox* AList(const char* Name) { return Audio().findChild<QComboBox*>(Name); }
  // The lists that are enabled and disabled together with the item's profile. The subtitle list is
  // left out on purpose: it also needs the item to have tracks, so the loops that expect every
  // list enabled would fail on it.
  std::vector<QComboBox*> PageLists() {
    return {Commen().cbbExtName, Video().cbbVCdec,  VList("cbbFrmSize"),  VList("cbbBitrate"),
            VList("cbbFRate"),   VList("cbbZoom"),  VList("cbbScreen"),   Audio().cbbATrack,
            Audio().cbbACdc,     AList("cbbSRate"), AList("cbbABitrate"), AList("cbbAChanel"),
            Audio().cbbVolumn};
  }
  std::vector<QComboBox*> QuickLists() {
    return {Quick().cbbScreen, Quick().cbbFrmSize, Quick().cbbVQuality, Quick().cbbAQuality};
  }

  static TTempFolder* Media;
  std::unique_ptr<TParamsWorld> W;
  std::vector<TVidoeItemFrm*> Rows;
};

TTempFolder* ParamPanels::Media = nullptr;

TEST_F(ParamPanels, AChosenProfileFillsTheQuickPanelAndThePages) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  EXPECT_EQ(Quick().mmoProDescrip->toPlainText(),
            QStringLiteral("测试 MP4(.mp4)\n-------------------------------\n小测试方案 MP4"));
  EXPECT_EQ(Entries(Quick().cbbFrmSize), (TStrings{"QCIF", "CIF"}));
  // The item starts with the codec's own frame size, 176x144, which is the list's first entry.
  EXPECT_EQ(Quick().cbbFrmSize->currentIndex(), 0);
  EXPECT_EQ(Quick().cbbVQuality->currentText(), QStringLiteral("普通"));
  EXPECT_EQ(Quick().cbbAQuality->currentText(), QStringLiteral("高(输出文件大)"));  // 128K: last
  for (QComboBox* L : QuickLists()) EXPECT_TRUE(L->isEnabled()) << L->objectName().toStdString();
  for (QComboBox* L : PageLists()) EXPECT_TRUE(L->isEnabled()) << L->objectName().toStdString();

  EXPECT_EQ(Entries(Video().cbbVCdec), (TStrings{"H264", "MPEG4"}));
  EXPECT_EQ(Video().cbbVCdec->currentText(), QStringLiteral("H264"));
  EXPECT_EQ(VList("cbbBitrate")->currentText(), QStringLiteral("512K"));
  EXPECT_EQ(VList("cbbFRate")->currentText(), QStringLiteral("25"));
  EXPECT_EQ(VList("cbbZoom")->currentText(), QStringLiteral("适应"));
  EXPECT_EQ(Audio().cbbACdc->currentText(), QStringLiteral("AAC"));
  EXPECT_EQ(AList("cbbSRate")->currentText(), QStringLiteral("44100"));
  EXPECT_EQ(AList("cbbAChanel")->currentText(), QStringLiteral("立体声"));
  EXPECT_EQ(Audio().cbbVolumn->currentText(), QStringLiteral("100%"));
  EXPECT_EQ(Entries(Commen().cbbExtName), (TStrings{"mp4", "m4v", "mov"}));
  EXPECT_EQ(Commen().cbbExtName->currentText(), QStringLiteral("mp4"));
  // With no trim on the item the end time is the whole length of the source.
  EXPECT_EQ(Commen().sTimePickerEnd->text().toStdString(), Item.Duration);
  EXPECT_EQ(Item.Duration, "00:00:01");
}

TEST_F(ParamPanels, TheQualityWordsFollowTheItemsBitrate) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  // The words come from where the bit rate stands in the codec's list: 256K is the first entry,
  // 768K the last, 512K the codec's own default, and 600K is none of these and so counts as
  // custom.
  const std::pair<const char*, const char*> Cases[] = {
      {"256K", "低(输出文件小)"}, {"768K", "高(输出文件大)"}, {"512K", "普通"}, {"600K", "自定义"}};
  for (const auto& [Bitrate, Word] : Cases) {
    Item.VideoBitrate = Bitrate;
    // The bit rate was written straight into the item, which tells no view, so the panel is
    // refilled by hand before it is read.
    Quick().FillControlData();
    EXPECT_EQ(Quick().cbbVQuality->currentText(), QString::fromUtf8(Word)) << Bitrate;
  }
}

TEST_F(ParamPanels, QualityPicksStoreTheListsEndsOrTheCodecsOwnAndReachTheRowAndPage) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  const TPFTools Tools;
  auto RowSize = [&] { return Rows[0]->lblSize_C->text().toStdString(); };
  // The duration is in microseconds; the integer division drops the fraction, so the expected
  // sizes below count whole seconds only.
  const int64_t Seconds = Rows[0]->Item().SourceDuration() / 1000000;

  ASSERT_TRUE(Pick(Quick().cbbVQuality, QStringLiteral("高(输出文件大)")));
  EXPECT_EQ(Item.VideoBitrate, "768K");
  EXPECT_EQ(VList("cbbBitrate")->currentText(), QStringLiteral("768K"));
  // Bit rates become kilobytes per second by dividing by 8: 768K of video gives 96 and 128K of
  // audio gives 16, together 112 * 1024 = 114688 bytes for each second.
  EXPECT_EQ(RowSize(), Tools.SizeText((96 + 16) * Seconds * 1024));
  ASSERT_TRUE(Pick(Quick().cbbVQuality, QStringLiteral("低(输出文件小)")));
  EXPECT_EQ(Item.VideoBitrate, "256K");
  EXPECT_EQ(VList("cbbBitrate")->currentText(), QStringLiteral("256K"));
  // "普通" stores "default", which the row's refresh turns into the codec's own bit rate.
  ASSERT_TRUE(Pick(Quick().cbbVQuality, QStringLiteral("普通")));
  EXPECT_EQ(Item.VideoBitrate, "512K");
  EXPECT_EQ(VList("cbbBitrate")->currentText(), QStringLiteral("512K"));
  // Sets a value outside the list, then picks the custom entry: that pick has no bit rate of its
  // own to store, so 600K must still be there afterwards.
  Item.VideoBitrate = "600K";
  ASSERT_TRUE(Pick(Quick().cbbVQuality, QStringLiteral("自定义")));
  EXPECT_EQ(Item.VideoBitrate, "600K");

  ASSERT_TRUE(Pick(Quick().cbbAQuality, QStringLiteral("低(输出文件小)")));
  EXPECT_EQ(Item.AudioBitrate, "64K");
  EXPECT_EQ(AList("cbbABitrate")->currentText(), QStringLiteral("64K"));
  // The video is still at the custom 600K, which is 75 kilobytes per second, and the audio is now
  // at 64K, which is 8.
  EXPECT_EQ(RowSize(), Tools.SizeText((75 + 8) * Seconds * 1024));
  // The other row was not touched.
  EXPECT_EQ(Rows[1]->Info().VideoBitrate, "");
}

TEST_F(ParamPanels, AnEmptyAspectShowsTheFirstEntryUntilItIsPicked) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  EXPECT_EQ(Item.Aspect, "");
  EXPECT_EQ(Quick().cbbScreen->currentText(), QStringLiteral("4:3"));
  EXPECT_EQ(VList("cbbScreen")->currentText(), QStringLiteral("4:3"));
  EXPECT_EQ(Item.Aspect, "");
  // The entry picked is the one already on show, yet the pick has to be stored: an empty aspect
  // and "4:3" are different values on the item, even though both views show them alike.
  ASSERT_TRUE(Pick(Quick().cbbScreen, QStringLiteral("4:3")));
  EXPECT_EQ(Item.Aspect, "4:3");
  ASSERT_TRUE(Pick(VList("cbbScreen"), QStringLiteral("16:9")));
  EXPECT_EQ(Item.Aspect, "16:9");
  EXPECT_EQ(Quick().cbbScreen->currentText(), QStringLiteral("16:9"));
}

TEST_F(ParamPanels, FrameSizePicksInEitherViewReachTheOther) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  ASSERT_TRUE(Pick(Quick().cbbFrmSize, QStringLiteral("CIF")));
  // The lists show the size's name while the item keeps its dimensions, so CIF is stored as
  // 320x240 and QCIF as 176x144 in this catalogue.
  EXPECT_EQ(Item.FrameSize, "320x240");
  EXPECT_EQ(VList("cbbFrmSize")->currentText(), QStringLiteral("CIF"));
  ASSERT_TRUE(Pick(VList("cbbFrmSize"), QStringLiteral("QCIF")));
  EXPECT_EQ(Item.FrameSize, "176x144");
  EXPECT_EQ(Quick().cbbFrmSize->currentText(), QStringLiteral("QCIF"));
  // A frame size the codec does not list shows no selection.
  Item.FrameSize = "100x100";
  // Both views need a refill, because the size was set on the item directly and not through a pick
  // that would have told them.
  Quick().FillControlData();
  W->Pages->FillVideoSubItemData();
  EXPECT_EQ(Quick().cbbFrmSize->currentIndex(), -1);
  EXPECT_EQ(VList("cbbFrmSize")->currentIndex(), -1);
}

TEST_F(ParamPanels, ASecondVideoCodecCopiesItsValuesAndEmptiesTheAspect) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  // Gives the item an aspect first, so that the empty one expected after the codec change proves
  // that it was cleared.
  ASSERT_TRUE(Pick(VList("cbbScreen"), QStringLiteral("16:9")));
  ASSERT_TRUE(Pick(Video().cbbVCdec, QStringLiteral("MPEG4")));
  // Compared by address: the item points at the codec object inside its profile, so the profile
  // has to outlive the item's use of it.
  EXPECT_EQ(Item.VideoCodec, W->Profile(0)->VideoCodecs[1].get());
  EXPECT_EQ(Item.VideoCodecId, "mpeg4");
  EXPECT_EQ(Item.FrameSize, "640x480");
  EXPECT_EQ(Item.VideoBitrate, "1000K");
  EXPECT_EQ(Item.FrameRate, "15");
  EXPECT_EQ(Item.Zoom, "full");
  EXPECT_EQ(Item.Aspect, "");
  EXPECT_EQ(Entries(VList("cbbFrmSize")), (TStrings{"VGA"}));
  EXPECT_EQ(VList("cbbFrmSize")->currentIndex(), 0);
  EXPECT_EQ(VList("cbbBitrate")->count(), 0);  // the codec has no bit-rate list
  EXPECT_EQ(VList("cbbZoom")->currentText(), QStringLiteral("全屏"));
  EXPECT_EQ(VList("cbbScreen")->currentText(), QStringLiteral("16:9"));  // entry 0, aspect empty
  EXPECT_EQ(Entries(Quick().cbbFrmSize), (TStrings{"VGA"}));
  // Without a bit-rate list the quality list keeps its words, shows none, and ignores picks.
  EXPECT_EQ(Quick().cbbVQuality->count(), 4);
  // An index of -1 with four entries still present separates "no quality applies" from an empty
  // list.
  EXPECT_EQ(Quick().cbbVQuality->currentIndex(), -1);
  ASSERT_TRUE(Pick(Quick().cbbVQuality, QStringLiteral("高(输出文件大)")));
  EXPECT_EQ(Item.VideoBitrate, "1000K");
}

TEST_F(ParamPanels, ReselectingAnItemShowsTheDefaultCodecNameOverItsOwnCodecsLists) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  ASSERT_TRUE(Pick(Video().cbbVCdec, QStringLiteral("MPEG4")));
  ASSERT_TRUE(Pick(Audio().cbbACdc, QStringLiteral("MP3")));
  // Moving to the other row fills the pages with H264's lists. Without this step the VGA entry
  // found after coming back could simply be left over from the earlier pick.
  WithProfile(Rows[1]);
  EXPECT_EQ(Entries(VList("cbbFrmSize")), (TStrings{"QCIF", "CIF"}));
  W->Select(Rows[0]);
  EXPECT_EQ(Video().cbbVCdec->currentText(), QStringLiteral("H264"));
  // The size and bit-rate lists follow the codec stored on the item, here MPEG4 and MP3, while the
  // two codec lists name the profile's first codecs.
  EXPECT_EQ(Entries(VList("cbbFrmSize")), (TStrings{"VGA"}));
  EXPECT_EQ(Audio().cbbACdc->currentText(), QStringLiteral("AAC"));
  EXPECT_EQ(Entries(AList("cbbABitrate")), (TStrings{"96K", "192K"}));
  EXPECT_EQ(Item.AudioCodecId, "libmp3lame");
  EXPECT_EQ(Item.AudioBitrate, "192K");
  // 192K is the last entry of the MP3 codec's list of 96K and 192K, hence the high word.
  EXPECT_EQ(Quick().cbbAQuality->currentText(), QStringLiteral("高(输出文件大)"));
}

TEST_F(ParamPanels, VolumePicksStoreThePercentageAndStayUntilAClear) {
  // The second row is given its profile before the first, so that the first one is the current
  // item when the volume is picked.
  WithProfile(Rows[1]);
  TMediaInfo& Item = WithProfile(Rows[0]);
  ASSERT_TRUE(Pick(Audio().cbbVolumn, QStringLiteral("150%")));
  EXPECT_EQ(Item.Volume, 150);
  ASSERT_TRUE(Pick(Audio().cbbVolumn, QStringLiteral("0%")));
  EXPECT_EQ(Item.Volume, 0);
  ASSERT_TRUE(Pick(Audio().cbbVolumn, QStringLiteral("150%")));
  // A fill leaves the volume list alone, also for another item with a profile.
  W->Select(Rows[1]);
  EXPECT_EQ(Audio().cbbVolumn->currentText(), QStringLiteral("150%"));
  EXPECT_EQ(Rows[1]->Info().Volume, 100);
  W->Hub().SetCurrentItem(nullptr);
  EXPECT_EQ(Audio().cbbVolumn->currentText(), QStringLiteral("100%"));
}

// The task has its options already: nothing on the panels may change it, whatever is announced,
// until it is no longer converting.
TEST_F(ParamPanels, AConvertingItemIsShownReadOnlyEvenWhenAProfileIsAnnounced) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  ASSERT_TRUE(Pick(Quick().cbbFrmSize, QStringLiteral("CIF")));
  // The flag is set directly, so the panels learn of it only when the item is announced again on
  // the next line. Announcing the item that is already current still refills them.
  Item.Converting = true;
  W->Hub().SetCurrentItem(&Item);
  EXPECT_EQ(Quick().cbbFrmSize->currentText(), QStringLiteral("CIF"));
  EXPECT_EQ(VList("cbbFrmSize")->currentText(), QStringLiteral("CIF"));
  EXPECT_TRUE(Quick().mmoProDescrip->toPlainText().startsWith(QStringLiteral("测试 MP4(.mp4)")));
  for (QComboBox* L : QuickLists()) EXPECT_FALSE(L->isEnabled()) << L->objectName().toStdString();
  for (QComboBox* L : PageLists()) EXPECT_FALSE(L->isEnabled()) << L->objectName().toStdString();
  // A pick on a disabled list is refused and reported as false, so this also shows that the page
  // cannot write to the item while it converts.
  EXPECT_FALSE(Pick(VList("cbbFrmSize"), QStringLiteral("QCIF")));

  // Announcing a profile normally fills and enables the lists, so this path has to look at the
  // converting flag as well as the path for a new current item.
  W->Hub().SetCurrentProfile(W->Profile(0));
  for (QComboBox* L : QuickLists()) EXPECT_FALSE(L->isEnabled()) << L->objectName().toStdString();
  for (QComboBox* L : PageLists()) EXPECT_FALSE(L->isEnabled()) << L->objectName().toStdString();

  Item.Converting = false;
  W->Hub().SetCurrentItem(&Item);
  for (QComboBox* L : QuickLists()) EXPECT_TRUE(L->isEnabled()) << L->objectName().toStdString();
  for (QComboBox* L : PageLists()) EXPECT_TRUE(L->isEnabled()) << L->objectName().toStdString();
}

TEST_F(ParamPanels, TheGeneralPageShowsTheTrimmedSpan) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  W->Hub().SetCurrentItem(&Item);
  EXPECT_EQ(Commen().sTimePickerStart->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(Commen().sTimePickerEnd->text(), QString::fromStdString(Item.Duration));
  Item.DurationEft = std::make_unique<TDurationEft>();
  Item.DurationEft->Applied = true;
  // Trim times are in microseconds, and the second value is a length, not an end: 62 seconds shows
  // as 00:01:02, and 62 + 3 = 65 seconds gives the end 00:01:05.
  Item.DurationEft->StartTime = 62000000;
  Item.DurationEft->DurationTime = 3000000;
  // Going through no item empties the page first, so the times read next can only come from a new
  // fill.
  W->Hub().SetCurrentItem(nullptr);
  W->Hub().SetCurrentItem(&Item);
  EXPECT_EQ(Commen().sTimePickerStart->text(), QStringLiteral("00:01:02"));
  EXPECT_EQ(Commen().sTimePickerEnd->text(), QStringLiteral("00:01:05"));
  // A trim that is not applied leaves the whole length.
  Item.DurationEft->Applied = false;
  // The trim keeps its start and length while it is switched off; the page has to go by the
  // Applied flag and not by whether a trim exists.
  W->Hub().SetCurrentItem(nullptr);
  W->Hub().SetCurrentItem(&Item);
  EXPECT_EQ(Commen().sTimePickerStart->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(Commen().sTimePickerEnd->text(), QString::fromStdString(Item.Duration));
}

TEST_F(ParamPanels, NoCurrentItemClearsAndDisablesEverything) {
  WithProfile(Rows[0]);
  W->Hub().SetCurrentItem(nullptr);
  EXPECT_EQ(Quick().mmoProDescrip->toPlainText(), QStringLiteral("未选择方案"));
  EXPECT_EQ(Quick().cbbFrmSize->count(), 0);
  EXPECT_EQ(Quick().cbbScreen->count(), 0);
  // The quality lists hold fixed words and not entries of the profile, so a clear puts them back
  // to the normal word instead of emptying them.
  EXPECT_EQ(Quick().cbbVQuality->currentText(), QStringLiteral("普通"));
  EXPECT_EQ(Quick().cbbAQuality->currentText(), QStringLiteral("普通"));
  EXPECT_EQ(Commen().cbbExtName->count(), 0);
  EXPECT_EQ(Commen().sTimePickerStart->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(Commen().sTimePickerEnd->text(), QStringLiteral("00:00:00"));
  for (QComboBox* L : PageLists()) {
    EXPECT_FALSE(L->isEnabled()) << L->objectName().toStdString();
    // The volume list keeps its percentages for the same reason: they do not depend on an item or
    // a profile.
    if (L != Audio().cbbVolumn) EXPECT_EQ(L->count(), 0) << L->objectName().toStdString();
  }
  for (QComboBox* L : QuickLists()) EXPECT_FALSE(L->isEnabled());
  // A profile announced without a current item changes nothing.
  W->Hub().SetCurrentProfile(W->Profile(0));
  EXPECT_EQ(Commen().cbbExtName->count(), 0);
  EXPECT_FALSE(Quick().cbbFrmSize->isEnabled());
}

TEST_F(ParamPanels, AProfileWithoutVideoLeavesTheVideoPageClearedAndDisabled) {
  TMediaInfo& Item = WithProfile(Rows[0], 2);
  // A profile without video leaves a null codec on the item, so code that reads the codec has to
  // allow for that.
  EXPECT_EQ(Item.VideoCodec, nullptr);
  EXPECT_EQ(Video().cbbVCdec->count(), 0);
  for (QComboBox* L : {Video().cbbVCdec, VList("cbbFrmSize"), VList("cbbScreen")})
    EXPECT_FALSE(L->isEnabled());
  EXPECT_EQ(Audio().cbbACdc->currentText(), QStringLiteral("AAC"));
  EXPECT_TRUE(Audio().cbbACdc->isEnabled());
  EXPECT_EQ(Commen().cbbExtName->currentText(), QStringLiteral("m4a"));
}

TEST_F(ParamPanels, TheTagPageIsShownForProfilesWithMetadata) {
  TFrameBar& Bar = *W->Pages->sfrmbrParams;
  EXPECT_FALSE(Bar.ItemVisible(TAllParamsFrm::ItemTagData));
  WithProfile(Rows[0], 0);
  EXPECT_FALSE(Bar.ItemVisible(TAllParamsFrm::ItemTagData));
  WithProfile(Rows[0], 1);
  EXPECT_TRUE(Bar.ItemVisible(TAllParamsFrm::ItemTagData));
  // Its page is made when the user first opens it.
  EXPECT_EQ(Bar.ItemFrame(TAllParamsFrm::ItemTagData), nullptr);
  // The click on the title both opens the item and makes its page. Code that wants the page has to
  // open the item first or be ready for null.
  Bar.ItemTitle(TAllParamsFrm::ItemTagData)->click();
  EXPECT_NE(Bar.ItemFrame(TAllParamsFrm::ItemTagData), nullptr);
  // The one-entry bit-rate list of that profile shows "低" whatever the bit rate.
  EXPECT_EQ(Quick().cbbVQuality->currentText(), QStringLiteral("低(输出文件小)"));
  WithProfile(Rows[0], 0);
  EXPECT_FALSE(Bar.ItemVisible(TAllParamsFrm::ItemTagData));
  // No item: the tag item stays as it was.
  WithProfile(Rows[1], 1);
  W->Hub().SetCurrentItem(nullptr);
  EXPECT_TRUE(Bar.ItemVisible(TAllParamsFrm::ItemTagData));
}

TEST_F(ParamPanels, PagesOpenAndCloseEachOnItsOwnAndAllMayBeClosed) {
  TFrameBar& Bar = *W->Pages->sfrmbrParams;
  // Items 0 to 2 are the general, video and audio pages, all open at the start. The tag item comes
  // after them and is hidden until a profile with metadata is chosen.
  for (int I = 0; I < 3; ++I) EXPECT_TRUE(Bar.ItemOpen(I));
  for (int I = 0; I < 3; ++I) Bar.ItemTitle(I)->click();
  for (int I = 0; I < 3; ++I) EXPECT_FALSE(Bar.ItemOpen(I));
  // Closed pages still exist and are still filled.
  WithProfile(Rows[0]);
  EXPECT_EQ(Video().cbbVCdec->currentText(), QStringLiteral("H264"));
  Bar.ItemTitle(TAllParamsFrm::ItemAudio)->click();
  EXPECT_TRUE(Bar.ItemOpen(TAllParamsFrm::ItemAudio));
  // Opening one page must not open another: the video page closed above stays closed when the
  // audio page opens.
  EXPECT_FALSE(Bar.ItemOpen(TAllParamsFrm::ItemVideo));
}

TEST_F(ParamPanels, AnExtensionPickStaysOnTheItemWhileTheListShowsTheDefault) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  // After the other row has been current, the list shows the profile's first extension again,
  // while the picked one is still on the item. The item's field, not the list, tells which
  // extension was chosen.
  ASSERT_TRUE(Pick(Commen().cbbExtName, QStringLiteral("m4v")));
  EXPECT_EQ(Item.OutputExt, "m4v");
  WithProfile(Rows[1]);
  W->Select(Rows[0]);
  EXPECT_EQ(Commen().cbbExtName->currentText(), QStringLiteral("mp4"));
  EXPECT_EQ(Item.OutputExt, "m4v");
}

// "总是重新编码" is off for a new item, kept per item, and shown again when the item comes back.
TEST_F(ParamPanels, AlwaysEncodeIsKeptPerItem) {
  TMediaInfo& First = WithProfile(Rows[0]);
  EXPECT_TRUE(Commen().chkAlwaysEncode->isEnabled());
  EXPECT_FALSE(Commen().chkAlwaysEncode->isChecked());
  // click() acts as the user does and emits clicked; setChecked() would change the box without
  // that signal.
  Commen().chkAlwaysEncode->click();
  EXPECT_TRUE(First.AlwaysEncode);
  TMediaInfo& Second = WithProfile(Rows[1]);
  EXPECT_FALSE(Commen().chkAlwaysEncode->isChecked());
  EXPECT_FALSE(Second.AlwaysEncode);
  W->Select(Rows[0]);
  EXPECT_TRUE(Commen().chkAlwaysEncode->isChecked());
  Commen().chkAlwaysEncode->click();
  EXPECT_FALSE(First.AlwaysEncode);
}

// "字幕:" lists none, each track and all; a pick keeps tracks as streams, "烧录字幕" burns the
// picked one in instead; the choice stays with its item.
TEST_F(ParamPanels, TheSubtitleListKeepsOrBurnsInTheItemsTracks) {
  // The tracks have to be on the item before the profile is chosen, because the list is made from
  // them when the page is filled.
  Rows[0]->Info().Subtitles.resize(2);
  Rows[0]->Info().Subtitles[1].FileName = "/films/a.zh.srt";
  TMediaInfo& Item = WithProfile(Rows[0]);
  QComboBox* List = Commen().cbbSubtitles;
  ASSERT_EQ(List->count(), 4);  // none, two tracks, all
  EXPECT_TRUE(List->isEnabled());
  EXPECT_TRUE(List->itemText(2).contains("a.zh.srt"));
  List->setCurrentIndex(3);
  // setCurrentIndex does not emit activated, the signal for a user's choice, so the test emits it
  // itself after moving the index.
  List->activated(3);
  EXPECT_EQ(Item.SubtitleChoice.Kept, (std::vector<int>{0, 1}));
  List->setCurrentIndex(2);
  List->activated(2);
  // Row 0 is "none", so row 2 stands for track 1.
  EXPECT_EQ(Item.SubtitleChoice.Kept, (std::vector<int>{1}));
  Commen().chkBurnSubtitles->click();
  // Ticking the box moves the track from kept to burnt: a track drawn into the picture is not kept
  // as a stream too.
  EXPECT_TRUE(Item.SubtitleChoice.Kept.empty());
  EXPECT_EQ(Item.SubtitleChoice.Burnt, 1);
  ASSERT_TRUE(PreviewSubtitleOf(Item));
  EXPECT_EQ(PreviewSubtitleOf(Item)->FileName, "/films/a.zh.srt");
  // The other item has no tracks: nothing to pick.
  WithProfile(Rows[1]);
  EXPECT_FALSE(Commen().cbbSubtitles->isEnabled());
  EXPECT_FALSE(Commen().chkBurnSubtitles->isEnabled());
  W->Select(Rows[0]);
  // The row is worked out from the stored choice: burnt track 1 gives row 2, and a burnt track
  // ticks the box.
  EXPECT_EQ(Commen().cbbSubtitles->currentIndex(), 2);
  EXPECT_TRUE(Commen().chkBurnSubtitles->isChecked());
  // "全部" with the box: the first track drawn in, the other kept; the page shows that choice
  // as it was made.
  List->setCurrentIndex(3);
  List->activated(3);
  EXPECT_EQ(Item.SubtitleChoice.Burnt, 0);
  EXPECT_EQ(Item.SubtitleChoice.Kept, (std::vector<int>{1}));
  EXPECT_EQ(List->currentIndex(), 3);
  EXPECT_TRUE(Commen().chkBurnSubtitles->isChecked());
}

TEST(SubtitleChoice, RowsAndTheBurnBoxMapToTheChoiceAndBack) {
  // With two tracks, row 0 is none, rows 1 and 2 are tracks 0 and 1, and row 3 is all. Soft says
  // whether the output can carry tracks as streams; without it even an unticked box gives a burnt
  // track. A Burnt of -1 means that no track is drawn in.
  struct TCase {
    int Row;
    bool Burn, Soft;
    std::vector<int> Kept;
    int Burnt;
  } Cases[] = {
      {0, false, true, {}, -1},  {1, false, true, {0}, -1}, {3, false, true, {0, 1}, -1},
      {3, true, true, {1}, 0},   {2, true, true, {}, 1},    {2, false, false, {}, 1},
      {3, false, false, {}, -1},  // no "all" where tracks can only be burnt in
  };
  for (const TCase& C : Cases) {
    const TSubtitleChoice Got = SubtitleChoiceOf(C.Row, C.Burn, 2, C.Soft);
    EXPECT_EQ(Got.Kept, C.Kept) << C.Row << C.Burn << C.Soft;
    EXPECT_EQ(Got.Burnt, C.Burnt) << C.Row << C.Burn << C.Soft;
    // Only outputs that can keep tracks are mapped back, because "all" without them gives an empty
    // choice, which cannot lead back to row 3.
    if (C.Soft) EXPECT_EQ(SubtitleRowOf(Got, 2), C.Row);
  }
  // Over three tracks "全部" with the box keeps the two others; a burnt track beside some other
  // pick shows as that burnt track.
  EXPECT_EQ(SubtitleChoiceOf(4, true, 3, true).Kept, (std::vector<int>{1, 2}));
  // Track 0 burnt and both others kept reads as "all", row 3 + 1 = 4. In the next check track 1 is
  // missing from the kept ones, so the same burnt track reads as its own row 1.
  EXPECT_EQ(SubtitleRowOf(SubtitleChoiceOf(4, true, 3, true), 3), 4);
  EXPECT_EQ(SubtitleRowOf(TSubtitleChoice{{2}, 0}, 3), 1);
  // The only other track is kept here, but the burnt one is track 1. "All" burns the first track,
  // so this choice shows as row 2.
  EXPECT_EQ(SubtitleRowOf(TSubtitleChoice{{0}, 1}, 2), 2);
  TMediaInfo Item;
  Item.Subtitles.resize(2);
  // None, two tracks and all make four entries; where tracks can only be burnt in, the "all" entry
  // drops out and three remain.
  EXPECT_EQ(SubtitleEntries(Item, true).size(), 4);
  EXPECT_EQ(SubtitleEntries(Item, false).size(), 3);
  // A picture track says whether the output can keep it.
  Item.Subtitles[1].Text = false;
  for (const char* Ext : {"mkv", "mp4"}) {
    Item.OutputExt = Ext;
    const QString Row = SubtitleEntries(Item, true)[2];
    EXPECT_TRUE(Row.contains(QStringLiteral(" - 图形字幕"))) << Ext;
    EXPECT_EQ(Row.endsWith(QStringLiteral(" - 此格式只能烧录")), Item.OutputExt != "mkv") << Ext;
  }
}

TEST_F(ParamPanels, AStartTimeNotBeforeTheEndIsRefusedWithAWarning) {
  TMediaInfo& Item = WithProfile(Rows[0]);
  std::vector<QString> Warnings;
  // Collects the text in place of the page's own warning, so the test can count the warnings and
  // read them.
  Commen().ShowWarning = [&](QWidget*, const QString& Text) { Warnings.push_back(Text); };
  Commen().sTimePickerStart->setText(QStringLiteral("00:00:05"));
  // Setting the text from code does not stand for a user's edit, so the change handler is called
  // directly. Five seconds lies past the end of the one-second clip and has to be refused.
  Commen().sTimePickerStartChange();
  ASSERT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Warnings[0], QStringLiteral("开始时间不能大于或等于结束时间"));
  EXPECT_EQ(Commen().sTimePickerStart->text(), QStringLiteral("00:00:00"));
  // A refused time resets the field but must not reach the item, whose start stays empty until a
  // valid one is accepted.
  EXPECT_EQ(Item.StartTime, "");
  Commen().sTimePickerStartChange();  // 00:00:00 before the end 00:00:01
  EXPECT_EQ(Warnings.size(), 1u);
  EXPECT_EQ(Item.StartTime, "00:00:00");
}

TEST_F(ParamPanels, EveryListIsNamedByItsLabelAndTheMemoAndTitlesByTheirTexts) {
  QList<QLabel*> Labels = W->Quick->findChildren<QLabel*>();
  for (QLabel* L : W->Pages->findChildren<QLabel*>()) Labels.push_back(L);
  int Buddies = 0;
  for (QLabel* L : Labels) {
    // A label without a buddy is passed over, so a lost link would go unnoticed in this loop; the
    // total checked after it catches that. A new labelled control on these pages has to be added
    // to that sum.
    if (!L->buddy()) continue;
    ++Buddies;
    QAccessibleInterface* A = QAccessible::queryAccessibleInterface(L->buddy());
    ASSERT_NE(A, nullptr);
    // Assistive tools read a control's label through this relation (a drop-down list's own
    // name on Linux is its current entry).
    QStringList LabelTexts;
    for (const auto& [Other, Relation] : A->relations(QAccessible::Label))
      LabelTexts << Other->text(QAccessible::Name);
    EXPECT_EQ(LabelTexts, QStringList{L->text()}) << L->objectName().toStdString();
    L->buddy()->setEnabled(true);
    EXPECT_TRUE(L->buddy()->focusPolicy() & Qt::TabFocus) << L->objectName().toStdString();
  }
  EXPECT_EQ(Buddies, 5 + 4 + 6 + 6);  // memo and four lists; general, video, audio pages
  QAccessibleInterface* Memo = QAccessible::queryAccessibleInterface(Quick().mmoProDescrip);
  EXPECT_EQ(Memo->text(QAccessible::Value), QStringLiteral("未选择方案"));
  const TFrameBar& Bar = *W->Pages->sfrmbrParams;
  // Needs one title for each item of the bar, in the bar's order and with the hidden tag item
  // included, since the loop runs to ItemCount().
  const char* Titles[] = {" 一般设置", " 视频设置", " 音频设置", " 标签数据设置"};
  for (int I = 0; I < Bar.ItemCount(); ++I) {
    QAccessibleInterface* T = QAccessible::queryAccessibleInterface(Bar.ItemTitle(I));
    EXPECT_EQ(T->text(QAccessible::Name), QString::fromUtf8(Titles[I]));
  }
}

TEST_F(ParamPanels, TheWheelOverAClosedListScrollsInsteadOfPicking) {
  WithProfile(Rows[0]);
  QComboBox* List = VList("cbbFRate");
  ASSERT_EQ(List->currentIndex(), 0);
  // An angle of -120 is one wheel notch downwards, which makes a plain QComboBox step to its next
  // entry even while it is closed.
  QWheelEvent Wheel(QPointF(5, 5), List->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(List, &Wheel);
  EXPECT_EQ(List->currentIndex(), 0);
  EXPECT_EQ(Rows[0]->Info().FrameRate, "25");
}

TEST_F(ParamPanels, TheVideoPagesBackgroundIsStripedEvery28Pixels) {
  TParamVideoFrm& Page = Video();
  W->Pages->resize(234, 628);
  W->Pages->show();
  // Lets the layout and the resize take effect before the height is checked and the picture is
  // taken.
  QApplication::processEvents();
  // Six bands of 28 pixels make 168, which is the range the loop below covers.
  ASSERT_EQ(Page.pb1->height(), 168);
  // The coordinates below are pixels of this image and match the widget's own only at a device
  // pixel ratio of 1.
  const QImage Shot = Page.pb1->grab().toImage();
  const QColor Even(220, 233, 242), Odd(245, 250, 255), Line(198, 198, 198);
  // Away from the lists and labels: the gap between the label column and the line.
  for (int Band = 0; Band < 6; ++Band) {
    // One pixel below each band's top edge, at 1, 29, 57, 85, 113 and 141, so bands shifted down
    // by two pixels or of another height would show the wrong colour.
    const int Y = Band * 28 + 1;
    EXPECT_EQ(Shot.pixelColor(76, Y), Band % 2 == 0 ? Even : Odd) << "band " << Band;
  }
  EXPECT_EQ(Shot.pixelColor(78, 100), Line);
  EXPECT_NE(Shot.pixelColor(0, 14), Even);  // the bands start at x = 1
}

}  // namespace
