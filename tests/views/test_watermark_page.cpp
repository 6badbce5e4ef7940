// The watermark page's rules: which texts can be applied, what apply and reset leave on the
// item's record, which font is stored, and where the sample sits inside the crop frame.

#include <gtest/gtest.h>

#include "catalogue/EntyMediaInfo.h"
#include "views/UnitCropPage.h"
#include "views/UnitWaterMarkPage.h"

namespace {

const TCropRect Whole{0, 0, 345, 260};

TWaterMarkFont Bold20() {
  TWaterMarkFont F{"DejaVu Serif", 20, 0x0000FF, {}};
  F.Style.Include(TFontStyle::Bold);
  return F;
}

}  // namespace

TEST(WaterMarkPage, BlanksOnlyCannotBeAppliedAndKeepThePreviousCaption) {
  const std::pair<const char*, bool> Cases[] = {{"", false},   {"   ", false}, {"\t \t", false},
                                                {" a ", true}, {"水印", true}, {"&", true}};
  for (auto [Text, Usable] : Cases) EXPECT_EQ(TWaterMarkPage::Applicable(Text), Usable) << Text;

  TWaterMarkPage Page;
  Page.SetChecked(true);
  Page.SetText("Mevrano", Whole);
  EXPECT_TRUE(Page.ApplyEnabled());
  EXPECT_TRUE(Page.PositionsEnabled());
  Page.SetText("   ", Whole);
  EXPECT_FALSE(Page.ApplyEnabled());
  EXPECT_FALSE(Page.PositionsEnabled());
  EXPECT_EQ(Page.Caption(), "Mevrano");
}

TEST(WaterMarkPage, NothingIsStoredUntilApplyAndTheTextIsStoredAsTyped) {
  TMediaInfo Item;
  TWaterMarkPage Page;
  Page.SetChecked(true);
  EXPECT_FALSE(Page.ApplyEnabled());  // "完成" would not apply: the item keeps no record
  EXPECT_FALSE(Item.WaterMarkEft);
  Page.SetText(" Tom & Jerry ", Whole);
  Page.SetTop(10, Whole);
  Page.SetLeft(20, Whole);
  Page.Apply(Item);
  ASSERT_TRUE(Item.WaterMarkEft);
  EXPECT_TRUE(Item.WaterMarkEft->Applied);
  EXPECT_EQ(Item.WaterMarkEft->Text, " Tom & Jerry ");
  EXPECT_EQ(Page.Caption(), " Tom & Jerry ");
  EXPECT_EQ(Item.WaterMarkEft->TopPercent, 10);
  EXPECT_EQ(Item.WaterMarkEft->LeftPercent, 20);
  EXPECT_TRUE(Item.WaterMarkEft->FontName.empty());  // no font confirmed: the painter's own
  EXPECT_TRUE(Page.ApplyEnabled());                  // apply stays enabled
}

TEST(WaterMarkPage, AFontConfirmedBeforeAResetIsStoredByTheNextApply) {
  TMediaInfo Item;
  TWaterMarkPage Page;
  Page.SetChecked(true);
  Page.FontConfirmed(Bold20());
  Page.SetText("first", Whole);
  Page.Apply(Item);
  Page.Reset(Item, Whole);
  EXPECT_FALSE(Item.WaterMarkEft);
  EXPECT_FALSE(Page.Checked());
  EXPECT_EQ(Page.Caption(), TWaterMarkPage::SampleText);
  EXPECT_EQ(Page.SampleFont().Color, 0xFFFFFFu);
  EXPECT_EQ(Page.SampleFont().Size, 9);
  EXPECT_FALSE(Page.ApplyEnabled());
  Page.SetChecked(true);
  Page.SetText("second", Whole);
  Page.Apply(Item);
  ASSERT_TRUE(Item.WaterMarkEft);
  EXPECT_EQ(Item.WaterMarkEft->FontName, "DejaVu Serif");
  EXPECT_EQ(Item.WaterMarkEft->FontSize, 20);
  EXPECT_EQ(Item.WaterMarkEft->FontColor, 0x0000FFu);
  EXPECT_TRUE(Item.WaterMarkEft->FontStyle.Contains(TFontStyle::Bold));
}

TEST(WaterMarkPage, ApplyingWithoutTheDialogKeepsTheRecordsFontAndLoadShowsIt) {
  TMediaInfo Item;
  Item.WaterMarkEft = std::make_unique<TWarterMarkEft>();
  TWarterMarkEft& R = *Item.WaterMarkEft;
  R.Applied = true;
  R.Text = "old";
  R.TopPercent = 50;
  R.LeftPercent = 10;
  R.FontName = "DejaVu Sans";
  R.FontSize = 14;
  R.FontColor = 0x00FF00;
  TWaterMarkPage Page;
  Page.SetChecked(true);
  Page.Load(Item, Whole);
  EXPECT_EQ(Page.Text(), "old");
  EXPECT_EQ(Page.Top(), 50);
  EXPECT_EQ(Page.SampleTop(), 130);
  EXPECT_EQ(Page.SampleLeft(), 34);
  EXPECT_EQ(Page.SampleFont().Name, "DejaVu Sans");
  EXPECT_TRUE(Page.ApplyEnabled());
  Page.SetText("new", Whole);
  Page.Apply(Item);
  EXPECT_EQ(R.Text, "new");
  EXPECT_EQ(R.FontName, "DejaVu Sans");
  EXPECT_EQ(R.FontSize, 14);
  EXPECT_EQ(R.FontColor, 0x00FF00u);
  // A record without a size has no font.
  R.FontSize = 0;
  EXPECT_FALSE(TWaterMarkPage::RecordFont(R));
}

TEST(WaterMarkPage, TheSampleFollowsTheCropFrameWhenTheMarkIsOnAndHasAText) {
  TCropPage Crop;
  TWaterMarkPage Page;
  Page.SetChecked(true);
  Page.SetText("Mevrano", Crop.Geometry.KeptRect());
  Page.SetTop(50, Crop.Geometry.KeptRect());
  EXPECT_EQ(Page.SampleTop(), 130);
  // The frame shrinks to top 40, height 100 (its top edge dragged down, then its bottom up).
  Crop.Geometry.Frame = {0, 40, 345, 100};
  Crop.Released();
  Page.FrameReleased(Crop.Geometry.KeptRect());
  EXPECT_EQ(Page.SampleTop(), 90);
  Page.SetLeft(50, Crop.Geometry.KeptRect());
  EXPECT_EQ(Page.SampleLeft(), 172);

  // Unchecked, or with blanks only, a release leaves the sample where it was.
  Crop.Geometry.Frame = {0, 0, 345, 260};
  Page.SetChecked(false);
  Page.FrameReleased(Crop.Geometry.KeptRect());
  EXPECT_EQ(Page.SampleTop(), 90);

  // On a picture with bands the sample is placed inside the picture, not the area.
  TCropRect Kept{0, 33, 345, 194};
  int Left = 0, Top = 0;
  TWaterMarkPage::SamplePosition(Kept, 50, 0, Left, Top);
  EXPECT_EQ(Top, 33 + 97);
}
