// The crop frame's geometry and the crop page's boxes: handle zones, the hit test and the arming,
// moving and resizing with their limits and flips, what a release writes, loading a record, and
// the same rules measured against a picture that leaves black bands in the area.

#include <gtest/gtest.h>

#include <string>

#include "catalogue/EntyMediaInfo.h"
#include "views/UnitCropGeometry.h"
#include "views/UnitCropPage.h"

namespace {

constexpr int AW = TCropGeometry::AreaWidth;
constexpr int AH = TCropGeometry::AreaHeight;

// A press at (X, Y), moves to each point with the left button held, and the release.
void Drag(TCropPage& Page, int X, int Y, std::initializer_list<std::pair<int, int>> Path) {
  Page.Geometry.Press(X, Y, true);
  for (auto [MX, MY] : Path) Page.Geometry.Move(MX, MY, true);
  Page.Released();
}

std::string Boxes(const TCropPage& P) {
  return P.BoxText(TCropPage::bxTop) + "|" + P.BoxText(TCropPage::bxLeft) + "|" +
         P.BoxText(TCropPage::bxRight) + "|" + P.BoxText(TCropPage::bxBottom);
}

}  // namespace

TEST(CropGeometry, HandleZonesAreFourPixelSquaresAroundTheInnerCornersAndMiddles) {
  struct TCase {
    int X, Y;
    bool Hit;
    TGrabKind Kind;
  };
  // Frame 345 x 260: inner rectangle 2..343 x 2..258, middles x 172, y 130.
  const TCase Cases[] = {
      {0, 0, true, TGrabKind::DiagonalDown},
      {3, 3, true, TGrabKind::DiagonalDown},
      {4, 4, false, TGrabKind::None},
      {341, 256, true, TGrabKind::DiagonalDown},
      {344, 259, true, TGrabKind::DiagonalDown},
      {345, 259, false, TGrabKind::None},
      {341, 0, true, TGrabKind::DiagonalUp},
      {0, 256, true, TGrabKind::DiagonalUp},
      {170, 0, true, TGrabKind::Vertical},
      {173, 3, true, TGrabKind::Vertical},
      {174, 3, false, TGrabKind::None},
      {172, 257, true, TGrabKind::Vertical},
      {342, 128, true, TGrabKind::Horizontal},
      {1, 131, true, TGrabKind::Horizontal},
      {1, 132, false, TGrabKind::None},
      {100, 100, false, TGrabKind::None},
  };
  for (const TCase& C : Cases) {
    TGrabKind Kind = TGrabKind::Vertical;
    EXPECT_EQ(TCropGeometry::HitTestHandles(AW, AH, C.X, C.Y, Kind), C.Hit) << C.X << "," << C.Y;
    EXPECT_EQ(Kind, C.Kind) << C.X << "," << C.Y;
  }
  // A collapsed frame: every zone sits on the same few pixels; the first in the order wins.
  TGrabKind Kind;
  EXPECT_TRUE(TCropGeometry::HitTestHandles(4, 4, 2, 2, Kind));
  EXPECT_EQ(Kind, TGrabKind::DiagonalDown);
}

TEST(CropGeometry, HoveringBeforeTheFirstPressLeavesTheCursorAloneAnyPressArmsIt) {
  TCropGeometry G;
  G.Move(1, 1, false);
  EXPECT_EQ(G.Cursor, TGrabKind::None);
  EXPECT_FALSE(G.MouseArmed);
  G.Press(100, 100, false);  // a right press arms but grabs nothing
  EXPECT_TRUE(G.MouseArmed);
  EXPECT_FALSE(G.Resizing);
  G.Release();
  G.Move(1, 1, false);
  EXPECT_EQ(G.Cursor, TGrabKind::DiagonalDown);
  G.Move(100, 100, false);
  EXPECT_EQ(G.Cursor, TGrabKind::None);
  EXPECT_FALSE(G.BandVisible);  // hovering never shows the band
}

TEST(CropPage, AClickWithoutMovingRewritesTheBoxesAndEnablesApplyOnlyAfterAReset) {
  TMediaInfo Item;
  TCropPage Page;
  Drag(Page, 100, 100, {});
  EXPECT_EQ(Boxes(Page), "0|0|0|0");
  EXPECT_FALSE(Page.ApplyEnabled());  // the boxes already read "0": nothing changed

  Page.Reset(Item);
  EXPECT_EQ(Boxes(Page), "0%|0%|0%|0%");
  EXPECT_FALSE(Page.ApplyEnabled());
  Drag(Page, 100, 100, {});
  EXPECT_EQ(Page.Geometry.Frame, (TCropRect{0, 0, AW, AH}));
  EXPECT_EQ(Boxes(Page), "0|0|0|0");
  EXPECT_TRUE(Page.ApplyEnabled());
  Page.Apply(Item);
  ASSERT_TRUE(Item.CropEft);
  EXPECT_TRUE(Item.CropEft->Applied);
  EXPECT_EQ(Item.CropEft->LeftPercent + Item.CropEft->TopPercent + Item.CropEft->RightPercent +
                Item.CropEft->BottomPercent,
            0);
}

TEST(CropPage, MovingToTheTopLeftLimitPutsTheBandAtTheCornerAndTheMarginsAtZero) {
  TCropPage Page;
  Page.Geometry.Frame = {100, 80, 100, 100};
  Drag(Page, 50, 50, {{40, 40}, {-500, -500}});
  EXPECT_EQ(Page.Geometry.Frame, (TCropRect{-2, -2, 100, 100}));
  EXPECT_EQ(Boxes(Page), "0|0|71.5|62.3");
  const auto Masks = Page.Geometry.Masks();
  EXPECT_EQ(Masks[0].Height, 0);
  EXPECT_EQ(Masks[1].Width, 0);
  EXPECT_EQ(Masks[2], (TCropRect{98, 0, 247, AH}));
  EXPECT_EQ(Masks[3], (TCropRect{0, 98, AW, 162}));
  // And to the bottom-right limit: the band's right and bottom on the area's.
  Drag(Page, 50, 50, {{5000, 5000}});
  EXPECT_EQ(Page.Geometry.Frame, (TCropRect{AW - 98, AH - 98, 100, 100}));
  EXPECT_EQ(Boxes(Page), "62.3|71.5|0|0");
}

TEST(CropPage, EdgesStopAtTheAreaFlipPastTheOppositeEdgeAndCollapseToFourPixels) {
  struct TCase {
    const char* What;
    TCropRect Start;
    int PressX, PressY;
    int ToX, ToY;
    TCropRect Band;   // while dragging
    TCropRect Frame;  // after the release
  };
  const TCase Cases[] = {
      // Bottom middle handle of a frame 130 high, dragged far below: the inner bottom stops
      // at the area's bottom.
      {"bottom far below", {0, 0, AW, 130}, 172, 128, 172, 900, {2, 2, 341, 258}, {0, 0, AW, 262}},
      // Top middle handle with the top at 50 dragged above the area: the top stops at 0 and the
      // inner bottom stays at 258.
      {"top above", {0, 50, AW, 210}, 172, 2, 172, -300, {2, 0, 341, 258}, {0, -2, AW, 262}},
      // Top dragged below the bottom: the old inner bottom (148) becomes the top.
      {"top flips", {0, 50, AW, 100}, 172, 2, 172, 150, {2, 148, 341, 52}, {0, 146, AW, 56}},
      // Bottom dragged above the top flips upwards.
      {"bottom flips", {0, 100, AW, 100}, 172, 98, 172, -30, {2, 72, 341, 30}, {0, 70, AW, 34}},
      {"top collapses", {0, 50, AW, 100}, 172, 2, 172, 98, {2, 148, 341, 0}, {0, 146, AW, 4}},
      {"right collapses", {40, 0, 200, AH}, 198, 130, 2, 130, {42, 2, 0, 256}, {40, 0, 4, AH}},
      // Left middle handle dragged left of the area: the left stops at 0, the right stays.
      {"left beyond", {40, 0, 200, AH}, 2, 130, -100, 130, {0, 2, 238, 256}, {-2, 0, 242, AH}},
      // The bottom-right corner resizes both ways, each with its own limit.
      {"corner", {10, 10, 100, 100}, 98, 98, 900, 60, {12, 12, 333, 58}, {10, 10, 337, 62}},
  };
  for (const TCase& C : Cases) {
    TCropPage Page;
    Page.Geometry.Frame = C.Start;
    Page.Geometry.Press(C.PressX, C.PressY, true);
    ASSERT_TRUE(Page.Geometry.Resizing) << C.What;
    Page.Geometry.Move(C.ToX, C.ToY, true);
    EXPECT_TRUE(Page.Geometry.BandVisible) << C.What;
    EXPECT_EQ(Page.Geometry.Band, C.Band) << C.What;
    Page.Released();
    EXPECT_EQ(Page.Geometry.Frame, C.Frame) << C.What;
    EXPECT_FALSE(Page.Geometry.Resizing) << C.What;
    EXPECT_FALSE(Page.Geometry.BandVisible) << C.What;
  }
}

TEST(CropPage, ABottomDraggedOffTheAreaReadsZeroAndAMoveWithoutTheLeftButtonMovesNothing) {
  TCropPage Page;
  Page.Geometry.Frame = {0, 0, AW, 130};
  Drag(Page, 172, 128, {{172, 900}});
  EXPECT_EQ(Page.BoxText(TCropPage::bxBottom), "0");
  Page.Geometry.Press(100, 100, false);
  Page.Geometry.Move(10, 10, false);
  Page.Released();
  EXPECT_EQ(Page.Geometry.Frame, (TCropRect{0, 0, AW, 262}));
}

TEST(CropGeometry, MarginTextsAreTheFirstFourCharactersOfTheShortestText) {
  const std::pair<double, const char*> Cases[] = {
      {0, "0"},     {12.5, "12.5"}, {100.0 * 1 / 3, "33.3"},   {100.0 * 1 / 260, "0.38"},
      {100, "100"}, {50, "50"},     {100.0 * 7 / 345, "2.02"},
  };
  for (auto [Value, Text] : Cases) EXPECT_EQ(TCropGeometry::MarginText(Value), Text) << Value;
  double V = -1;
  EXPECT_FALSE(TCropGeometry::ReadNumber("0%", V));
  EXPECT_FALSE(TCropGeometry::ReadNumber("", V));
  EXPECT_TRUE(TCropGeometry::ReadNumber("0.38", V));
  EXPECT_DOUBLE_EQ(V, 0.38);
}

TEST(CropPage, ATopOfOnePixelReadsAsAFractionOfTheAreasHeight) {
  TCropPage Page;
  Page.Geometry.Frame = {0, 2, AW, 100};
  // Moved up by one: the top mask is one pixel of 260.
  Drag(Page, 100, 50, {{100, 49}});
  EXPECT_EQ(Page.Geometry.Frame.Top, 1);
  EXPECT_EQ(Page.BoxText(TCropPage::bxTop), "0.38");
  EXPECT_EQ(Page.BoxText(TCropPage::bxBottom), "61.1");  // 159 of 260
}

TEST(CropPage, LoadingAnAppliedRecordPlacesTheFrameAndWritesTheFullTexts) {
  TMediaInfo Item;
  Item.CropEft = std::make_unique<TCropEft>();
  Item.CropEft->Applied = true;
  Item.CropEft->LeftPercent = 10;
  Item.CropEft->RightPercent = 10;
  Item.CropEft->TopPercent = 100.0 / 3;
  TCropPage Page;
  Page.Load(Item);
  EXPECT_EQ(Page.Geometry.Frame.Left, 34);
  EXPECT_EQ(Page.Geometry.Frame.Width, 276);  // Trunc(345 - 34 - 34.5)
  EXPECT_EQ(Page.Geometry.Frame.Top, 86);
  EXPECT_EQ(Page.Geometry.Frame.Height, 174);
  EXPECT_EQ(Page.BoxText(TCropPage::bxTop), "33.333333333333336");
  EXPECT_EQ(Page.BoxText(TCropPage::bxBottom), "0");
  EXPECT_TRUE(Page.ApplyEnabled());
  // Applying again stores what the boxes say, so an untouched record keeps its values.
  Page.Apply(Item);
  EXPECT_DOUBLE_EQ(Item.CropEft->TopPercent, 100.0 / 3);
  EXPECT_DOUBLE_EQ(Item.CropEft->LeftPercent, 10);

  // An unapplied record is not loaded.
  TCropPage Fresh;
  Item.CropEft->Applied = false;
  Fresh.Load(Item);
  EXPECT_EQ(Fresh.Geometry.Frame, (TCropRect{0, 0, AW, AH}));
}

TEST(CropPage, APictureWithBlackBandsIsWhatTheMarginsAndMasksDescribe) {
  // A 16:9 picture drawn 345 x 194 at top 33 of the 345 x 260 area.
  const TCropRect Picture{0, 33, AW, 194};
  TCropPage Page;
  Page.Geometry.SetPicture(Picture);
  EXPECT_EQ(Page.Geometry.Frame, Picture);
  // Moving stops at the picture's edges, not the area's.
  Page.Geometry.Frame = {100, 80, 100, 100};
  Drag(Page, 50, 50, {{-500, -500}});
  EXPECT_EQ(Page.Geometry.Frame, (TCropRect{-2, 31, 100, 100}));
  EXPECT_EQ(Page.BoxText(TCropPage::bxTop), "0");
  EXPECT_EQ(Page.BoxText(TCropPage::bxBottom), "49.4");  // 96 of 194 pixels

  // The top edge of the whole picture dragged down to the middle: 97 of 194 pixels is 50 %.
  TMediaInfo Item;
  Page.Reset(Item);
  EXPECT_EQ(Page.Geometry.Frame, Picture);
  Drag(Page, 172, 2, {{172, 99}});
  EXPECT_EQ(Page.Geometry.Frame, (TCropRect{0, 33 + 97, AW, 97}));
  EXPECT_EQ(Boxes(Page), "50|0|0|0");
  const auto Masks = Page.Geometry.Masks();
  EXPECT_EQ(Masks[0], (TCropRect{0, 33, AW, 97}));  // on the picture, not the band above it
  EXPECT_EQ(Page.Geometry.KeptRect(), (TCropRect{0, 130, AW, 97}));
  // The top edge dragged above the picture stops at the picture's top.
  Drag(Page, 172, 2, {{172, -400}});
  EXPECT_EQ(Page.Geometry.Frame.Top, 31);
  EXPECT_EQ(Page.BoxText(TCropPage::bxTop), "0");

  // Loading measures against the picture too.
  Page.Apply(Item);
  Item.CropEft->TopPercent = 25;
  Item.CropEft->RightPercent = 20;
  TCropPage Loaded;
  Loaded.Geometry.SetPicture({43, 0, 259, AH});  // a 4:3 picture in a narrower rectangle
  Loaded.Load(Item);
  EXPECT_EQ(Loaded.Geometry.Frame, (TCropRect{43, 65, 207, 195}));  // Trunc(259 - 51.8)
}
