/*
 * Links the frame to the four boxes and the item's crop record. A release passes margins from
 * geometry to boxes, Apply from boxes to record, and Load from record to both.
 */
#include "views/UnitCropPage.h"

#include "catalogue/EntyMediaInfo.h"
#include "views/UnitEffectRecords.h"

void TCropPage::SetBoxText(TBox Box, const std::string& Text) {
  // Boxes start at "0", so a release with the frame still on the whole picture changes nothing and
  // leaves apply off. After Reset the same release replaces "0%" and enables it.
  if (FBoxes[Box] == Text) return;
  FBoxes[Box] = Text;
  FApplyEnabled = Text != "0%";
}

void TCropPage::Released() {
  Geometry.Release();
  const TCropMargins M = Geometry.Margins();
  SetBoxText(bxTop, TCropGeometry::MarginText(M.Top));
  SetBoxText(bxLeft, TCropGeometry::MarginText(M.Left));
  SetBoxText(bxRight, TCropGeometry::MarginText(M.Right));
  SetBoxText(bxBottom, TCropGeometry::MarginText(M.Bottom));
}

void TCropPage::Apply(TMediaInfo& Item) const {
  TCropEft& R = CreateRecord(Item.CropEft);
  // The record takes the shortened texts: 35 of 345 pixels is stored as 10.1.
  R.Applied = true;
  // Apply is never enabled while a box reads "0%", so every box holds a number here.
  TCropGeometry::ReadNumber(FBoxes[bxLeft], R.LeftPercent);
  TCropGeometry::ReadNumber(FBoxes[bxTop], R.TopPercent);
  TCropGeometry::ReadNumber(FBoxes[bxRight], R.RightPercent);
  TCropGeometry::ReadNumber(FBoxes[bxBottom], R.BottomPercent);
}

void TCropPage::Reset(TMediaInfo& Item) {
  SetBoxText(bxBottom, "0%");
  SetBoxText(bxRight, "0%");
  SetBoxText(bxTop, "0%");
  SetBoxText(bxLeft, "0%");
  Geometry.ResetFrame();
  Item.CropEft.reset();
  FApplyEnabled = false;
}

void TCropPage::Load(const TMediaInfo& Item) {
  // Without an applied record the page keeps its present state.
  if (!Item.CropEft || !Item.CropEft->Applied) return;
  const TCropEft& R = *Item.CropEft;
  Geometry.Load(R);
  SetBoxText(bxTop, TCropGeometry::FullText(R.TopPercent));
  SetBoxText(bxLeft, TCropGeometry::FullText(R.LeftPercent));
  SetBoxText(bxRight, TCropGeometry::FullText(R.RightPercent));
  SetBoxText(bxBottom, TCropGeometry::FullText(R.BottomPercent));
}
