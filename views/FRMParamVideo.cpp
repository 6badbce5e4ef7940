/*
 * Offers the video codecs of the current item's profile and, below them, the lists of settings for
 * the item's codec. A user's pick is stored in the item first, then the dependent lists are
 * refilled, and last the hub is told. Filling goes the other way, from item to lists, and stores
 * nothing.
 */
#include "views/FRMParamVideo.h"

#include <QComboBox>
#include <QLabel>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/MediaItemData.h"
#include "views/FRMParamRows.h"
#include "views/Globals.h"
#include "views/UnitParamRules.h"

namespace {

constexpr int ListWidth = 96;

TMediaInfo* Current() { return PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr; }

// The other views follow a change through the hub.
void SettingsChanged(TMediaInfo* Item) {
  if (PfDataAdapter) PfDataAdapter->ItemSettingsChanged(Item);
}

}  // namespace

TParamVideoFrm::TParamVideoFrm(QWidget* Parent) : TStripedPage(Parent) {
  setObjectName("ParamVideoFrm");
  resize(216, 170);

  cbbVCdec = MakePickList(this, "cbbVCdec", ListWidth);
  lblVCdec = MakeBuddyLabel(this, "lblVCdec", QT_TRANSLATE_NOOP("Params", "视频编码器:"), cbbVCdec);
  FRows = MakeSettingRows(this, VideoSettings(), ListWidth);
  TParamRows Layout = {{lblVCdec, cbbVCdec}};
  for (const TSettingListRow<TVideoCodc>& R : FRows) Layout.push_back({R.Label, R.List});
  LayOutRows(Layout);

  // activated is emitted for user picks only, so filling the lists by code does not come back as a
  // pick.
  connect(cbbVCdec, &QComboBox::activated, this, &TParamVideoFrm::cbbVCdecChange);
  // Each connection keeps its own copy of the row, which is handed to SettingPicked.
  for (const TSettingListRow<TVideoCodc>& R : FRows)
    connect(R.List, &QComboBox::activated, this, [this, R] { SettingPicked(R); });
}

QComboBox* TParamVideoFrm::SettingList(std::string TMediaInfo::*Field) const {
  // The :: is needed: inside the class the member of the same name hides the free function.
  return ::SettingList(FRows, Field);
}

void TParamVideoFrm::FillControlData() {
  const TMediaInfo* Item = Current();
  if (!Item || !Item->Profile) return;
  const TProfile& P = *Item->Profile;
  if (P.VideoCodecs.empty()) {
    ResetControlsState(true, false);
    return;
  }
  TStringList Names;
  for (const auto& C : P.VideoCodecs) Names.push_back(C->Name);
  // The profile's default codec is shown, also when the item holds another one.
  SetChoiceEntries(cbbVCdec, Names, FindChoice(Names, P.DefaultVideoCodec));
  // Reads the item's own codec, not the name just selected above, so the two can differ.
  FillVideoSubItemData();
}

void TParamVideoFrm::FillVideoSubItemData() {
  const TMediaInfo* Item = Current();
  // Without an item or a codec the lists keep what they show.
  if (Item && Item->VideoCodec) FillSettingRows(FRows, *Item->VideoCodec, *Item);
}

void TParamVideoFrm::ResetControlsState(bool Clear, bool Enabled) {
  std::vector<QComboBox*> Lists = {cbbVCdec};
  for (const TSettingListRow<TVideoCodc>& R : FRows) Lists.push_back(R.List);
  for (QComboBox* List : Lists) {
    if (Clear) List->clear();
    List->setEnabled(Enabled);
  }
}

void TParamVideoFrm::cbbVCdecChange() {
  TMediaInfo* Item = Current();
  // A pick that is not taken over ends here: no refill and no report to the hub.
  if (!Item || !PickVideoCodec(*Item, PickedText(cbbVCdec))) return;
  FillVideoSubItemData();
  SettingsChanged(Item);
}

void TParamVideoFrm::SettingPicked(const TSettingListRow<TVideoCodc>& Row) {
  TMediaInfo* Item = Current();
  // The row's choices belong to a codec, so without one there is nothing to store the pick
  // against.
  if (!Item || !Item->VideoCodec || !StoreSettingPick(Row, *Item->VideoCodec, *Item)) return;
  SettingsChanged(Item);
}
