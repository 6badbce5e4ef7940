// The rules of the parameter panel and pages, without a window: choice-list lookups, quality
// words and what their picks store, the memo, the start-time check, what an announcement does,
// and the bands of the striped background.

#include <gtest/gtest.h>

#include "conversion/MediaItemData.h"
#include "views/UnitParamRules.h"

namespace {

// A setting's lists of a codec choice, as the rules see them.
struct TOwnLists {
  TOptStringList Items, Data;
  // Hands out the addresses of the members, not copies, so the TOwnLists must outlive the
  // TSettingLists made from it. The tests keep it in a named local for that reason.
  operator TSettingLists() const { return {&Items, &Data}; }
};

// Leaving Data out gives nullopt, which means the setting has no stored list. That is a different
// case from a list that is present but empty.
TOwnLists Setting(const TOptStringList& Items, const TOptStringList& Data = std::nullopt) {
  return {Items, Data};
}

const TOptStringList Bitrates = TStringList{"256K", "512K", "768K"};

// One row of the table. Label becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores. A List of nullopt stands for a codec that offers no bit rates,
// where Expected is -1 and no quality word.
struct TQualityCase {
  const char* Label;
  TOptStringList List;
  std::string Value;
  int Expected;
};

class QualityWord : public testing::TestWithParam<TQualityCase> {};

TEST_P(QualityWord, FollowsThePositionInTheListAndTheCodecsBitrate) {
  const TQualityCase& C = GetParam();
  // The codec's own bit rate is 512K in every row, so only the list and the value vary. The place
  // in the list wins over equality with the codec's rate: 512K as the sole entry is low, in the
  // middle it is normal. 600K is neither listed nor the codec's, hence custom.
  EXPECT_EQ(QualityIndexFor(C.List, C.Value, "512K"), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, QualityWord,
    testing::Values(TQualityCase{"First", Bitrates, "256K", qiLow},
                    TQualityCase{"Last", Bitrates, "768K", qiHigh},
                    TQualityCase{"CodecsOwn", Bitrates, "512K", qiNormal},
                    TQualityCase{"NotListed", Bitrates, "600K", qiCustom},
                    TQualityCase{"FoundWithoutCase", Bitrates, "768k", qiHigh},
                    // Absent from the list and equal to the codec's: normal.
                    TQualityCase{"CodecsOwnUnlisted", TStringList{"256K", "768K"}, "512K",
                                 qiNormal},
                    // A one-entry list is low whatever the codec's bit rate.
                    TQualityCase{"OneEntry", TStringList{"512K"}, "512K", qiLow},
                    TQualityCase{"NoList", std::nullopt, "512K", -1}),
    [](const testing::TestParamInfo<TQualityCase>& I) { return std::string(I.param.Label); });

TEST(QualityPick, StoresTheListsEndsTheWordDefaultOrNothing) {
  EXPECT_EQ(BitrateForQuality(Bitrates, qiHigh), "768K");
  EXPECT_EQ(BitrateForQuality(Bitrates, qiLow), "256K");
  // Normal stores the word itself, not the 512K in the middle of the list.
  EXPECT_EQ(BitrateForQuality(Bitrates, qiNormal), "default");
  EXPECT_EQ(BitrateForQuality(Bitrates, qiCustom), std::nullopt);
  EXPECT_EQ(BitrateForQuality(std::nullopt, qiHigh), std::nullopt);
  // A missing list gives nothing even for normal, although that word needs no entry from it.
  EXPECT_EQ(BitrateForQuality(std::nullopt, qiNormal), std::nullopt);
  // An empty list is present but has no ends to take, so it must be handled before its first or
  // last entry is read.
  EXPECT_EQ(BitrateForQuality(TStringList{}, qiLow), std::nullopt);
  EXPECT_EQ(QualityWords(),
            (std::vector<std::string>{"高(输出文件大)", "普通", "低(输出文件小)", "自定义"}));
}

TEST(ChoiceList, SearchIgnoresCaseAndTakesTheFirstOccurrence) {
  // "Small" and "small" differ only in case while "VGA" repeats exactly. All four values differ,
  // so the value returned shows which entry was hit.
  const TOwnLists Size = Setting(TStringList{"Small", "VGA", "small", "VGA"},
                                 TStringList{"176x144", "640x480", "320x240", "800x600"});
  EXPECT_EQ(FindChoice(Size.Items, "SMALL"), 0);
  EXPECT_EQ(FindChoice(Size.Items, "Large"), -1);
  EXPECT_EQ(FindChoice(std::nullopt, "Small"), -1);
  // A caption that occurs twice stores its first occurrence's value.
  EXPECT_EQ(ValueForChoice(Size, "VGA"), "640x480");
  // An exact match at index 2 gets no preference: index 0 already matches when case is ignored, so
  // the result is 176x144 and not 320x240.
  EXPECT_EQ(ValueForChoice(Size, "small"), "176x144");
  EXPECT_EQ(ValueForChoice(Size, "Large"), std::nullopt);
  // The selection is found among the stored values, not the captions.
  EXPECT_EQ(ChoiceIndexForValue(Size, "320X240"), 2);
  // Once a stored list exists, there is no falling back to the captions.
  EXPECT_EQ(ChoiceIndexForValue(Size, "VGA"), -1);
  // Without a stored list the caption is the value.
  const TOwnLists Rates = Setting(TStringList{"44100", "48000"});
  EXPECT_EQ(ValueForChoice(Rates, "48000"), "48000");
  EXPECT_EQ(ChoiceIndexForValue(Rates, "48000"), 1);
}

TEST(ChoiceList, AnEmptyAspectShowsTheFirstEntryAndAnUnknownOneNone) {
  const TOwnLists Aspect = Setting(TStringList{"4:3", "16:9"}, TStringList{"1.33", "1.78"});
  // Only the empty value falls back to entry 0; it is not itself among the stored values.
  EXPECT_EQ(AspectChoiceIndex(Aspect, ""), 0);
  EXPECT_EQ(AspectChoiceIndex(Aspect, "1.78"), 1);
  EXPECT_EQ(AspectChoiceIndex(Aspect, "2.35"), -1);
}

TEST(ProfileMemo, NameWithExtensionARuleAndTheDescription) {
  TProfile P;
  P.FullName = "iPhone 视频";
  P.DefaultExt = "mp4";
  P.Description = "适合 iPhone";
  // DefaultExt is held without its dot, which the memo text adds.
  EXPECT_EQ(ProfileMemoText(P), "iPhone 视频(.mp4)\n-------------------------------\n适合 iPhone");
  EXPECT_EQ(std::string(NoProfileMemoText), "未选择方案");
}

TEST(StartTime, IsTakenOnlyBeforeTheEndTime) {
  EXPECT_TRUE(StartTimeAccepted("00:00:00", "00:00:01"));
  EXPECT_TRUE(StartTimeAccepted("00:59:59", "01:00:00"));
  // The comparison is strict: equal times would leave nothing to convert.
  EXPECT_FALSE(StartTimeAccepted("00:00:05", "00:00:05"));
  EXPECT_FALSE(StartTimeAccepted("00:00:06", "00:00:05"));
  EXPECT_FALSE(StartTimeAccepted("00:00:00", ""));  // an unknown length
  EXPECT_FALSE(StartTimeAccepted("later", "00:00:05"));
  // Refused for its minutes, not its order: 61 minutes would be 3660 s, well before the end at
  // 7200 s.
  EXPECT_FALSE(StartTimeAccepted("00:61:00", "02:00:00"));
}

TEST(Volume, FixedChoicesAndTheirPercentages) {
  // Asserted, not just expected, because the next line indexes the list.
  ASSERT_EQ(VolumeChoices().size(), 7u);
  EXPECT_EQ(VolumeChoices()[DefaultVolumeIndex], "100%");
  EXPECT_EQ(VolumeFromText("150%"), 150);
  // Text without digits yields 100, the same as the default choice.
  EXPECT_EQ(VolumeFromText("%"), 100);
}

TEST(Announcements, TheDecisionTable) {
  TProfile WithTags, Plain;
  // An empty TMetadata is enough: its presence alone makes the tag entry visible below.
  WithTags.Metadata = std::make_unique<TMetadata>();
  TMediaInfo NoProfile, Editable, Converting;
  Editable.Profile = &Plain;
  Converting.Profile = &WithTags;
  Converting.Converting = true;

  EXPECT_EQ(ActionOnProfile(&Editable, &Plain), TPanelAction::EnableAndFill);
  // A converting item's lists are shown but not editable, whatever announced them.
  EXPECT_EQ(ActionOnProfile(&Converting, &Plain), TPanelAction::DisableAndFill);
  EXPECT_EQ(ActionOnProfile(nullptr, &Plain), TPanelAction::Unchanged);
  // Either pointer missing leaves the panel as it is. An item announcement differs: a null item
  // there clears and disables it.
  EXPECT_EQ(ActionOnProfile(&Editable, nullptr), TPanelAction::Unchanged);
  EXPECT_EQ(ActionOnItem(&Editable), TPanelAction::EnableAndFill);
  EXPECT_EQ(ActionOnItem(&Converting), TPanelAction::DisableAndFill);
  EXPECT_EQ(ActionOnItem(&NoProfile), TPanelAction::ClearAndDisable);
  EXPECT_EQ(ActionOnItem(nullptr), TPanelAction::ClearAndDisable);

  EXPECT_EQ(TagDataItemVisible(&Converting), true);
  EXPECT_EQ(TagDataItemVisible(&Editable), false);
  // Three answers are possible: nullopt means there is no profile to judge by, which callers must
  // not read as false.
  EXPECT_EQ(TagDataItemVisible(&NoProfile), std::nullopt);
  EXPECT_EQ(TagDataItemVisible(nullptr), std::nullopt);
}

TEST(Announcements, EachActionResetsThenFillsAsItSays) {
  const std::pair<TPanelAction, const char*> Cases[] = {
      {TPanelAction::Unchanged, ""},
      {TPanelAction::EnableAndFill, "reset(keep,enabled) fill"},
      {TPanelAction::DisableAndFill, "reset(keep,disabled) fill"},
      {TPanelAction::ClearAndDisable, "reset(clear,disabled)"}};
  for (const auto& [Action, Expected] : Cases) {
    std::string Calls;
    // Both callbacks append to one string, so it pins their order as well as their arguments. For
    // EnableAndFill, Clear is false and Enabled true, giving "reset(keep,enabled)" and then "
    // fill".
    RunPanelAction(
        Action,
        [&](bool Clear, bool Enabled) {
          Calls += std::string("reset(") + (Clear ? "clear" : "keep") + "," +
                   (Enabled ? "enabled" : "disabled") + ")";
        },
        [&] { Calls += " fill"; });
    EXPECT_EQ(Calls, Expected);
  }
}

TEST(Stripes, ABoxOf168PixelsHasSixBandsInsideAndASeventhBelow) {
  const std::vector<TStripeBand> Bands = StripeBands(168);
  // Bands start every 28 pixels, and one starting exactly at the box's height still counts: 168 /
  // 28 + 1 = 7. Likewise 27 gives one band and 28 gives two.
  ASSERT_EQ(Bands.size(), 7u);
  for (size_t I = 0; I < Bands.size(); ++I) {
    SCOPED_TRACE(I);
    EXPECT_EQ(Bands[I].Top, static_cast<int>(28 * I));
    EXPECT_EQ(Bands[I].Left, 1);
    EXPECT_EQ(Bands[I].Right, 206);
    // Every band reaches down to 240 whatever its top, so the bands overlap. Painted in list
    // order, each covers the lower part of the one before and leaves a 28-pixel stripe of it.
    EXPECT_EQ(Bands[I].Bottom, 240);
    EXPECT_EQ(Bands[I].Even, I % 2 == 0);
  }
  EXPECT_EQ(Bands.back().Top, 168);
  EXPECT_EQ(StripeBands(27).size(), 1u);
  EXPECT_EQ(StripeBands(28).size(), 2u);
}

}  // namespace
