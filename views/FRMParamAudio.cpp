#include "views/FRMParamAudio.h"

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

TParamAudioFrm::TParamAudioFrm(QWidget* Parent) : TStripedPage(Parent) {
  setObjectName("ParamAudioFrm");
  resize(216, 140);

  cbbACdc = MakePickList(this, "cbbACdc", ListWidth);
  lblACdc = MakeBuddyLabel(this, "lblACdc", QT_TRANSLATE_NOOP("Params", "音频编码器:"), cbbACdc);
  FRows = MakeSettingRows(this, AudioSettings(), ListWidth);
  cbbVolumn = MakePickList(this, "cbbVolumn", ListWidth);
  SetChoiceEntries(cbbVolumn, VolumeChoices(), DefaultVolumeIndex);
  lblVolumn = MakeBuddyLabel(this, "lblVolumn", QT_TRANSLATE_NOOP("Params", "音量:"), cbbVolumn);
  TParamRows Layout = {{lblACdc, cbbACdc}};
  for (const TSettingListRow<TAudioCodc>& R : FRows) Layout.push_back({R.Label, R.List});
  Layout.push_back({lblVolumn, cbbVolumn});
  LayOutRows(Layout);

  connect(cbbACdc, &QComboBox::activated, this, &TParamAudioFrm::cbbACdcChange);
  for (const TSettingListRow<TAudioCodc>& R : FRows)
    connect(R.List, &QComboBox::activated, this, [this, R] { SettingPicked(R); });
  connect(cbbVolumn, &QComboBox::activated, this, &TParamAudioFrm::cbbVolumnChange);
}

QComboBox* TParamAudioFrm::SettingList(std::string TMediaInfo::*Field) const {
  return ::SettingList(FRows, Field);
}

std::vector<QComboBox*> TParamAudioFrm::Lists() const {
  std::vector<QComboBox*> Result = {cbbACdc};
  for (const TSettingListRow<TAudioCodc>& R : FRows) Result.push_back(R.List);
  return Result;
}

void TParamAudioFrm::FillControlData() {
  const TMediaInfo* Item = Current();
  if (!Item || !Item->Profile) return;
  const TProfile& P = *Item->Profile;
  TStringList Names;
  for (const auto& C : P.AudioCodecs) Names.push_back(C->Name);
  SetChoiceEntries(cbbACdc, Names, FindChoice(Names, P.DefaultAudioCodec));
  FillAudioSubItemData();
}

void TParamAudioFrm::FillAudioSubItemData() {
  const TMediaInfo* Item = Current();
  if (Item && Item->AudioCodec) FillSettingRows(FRows, *Item->AudioCodec, *Item);
}

void TParamAudioFrm::ResetControlsState(bool Clear, bool Enabled) {
  if (Clear) {
    for (QComboBox* List : Lists()) List->clear();
    cbbVolumn->setCurrentIndex(DefaultVolumeIndex);
  }
  for (QComboBox* List : Lists()) List->setEnabled(Enabled);
  cbbVolumn->setEnabled(Enabled);
}

void TParamAudioFrm::cbbACdcChange() {
  TMediaInfo* Item = Current();
  if (!Item || !PickAudioCodec(*Item, PickedText(cbbACdc))) return;
  FillAudioSubItemData();
  SettingsChanged(Item);
}

void TParamAudioFrm::SettingPicked(const TSettingListRow<TAudioCodc>& Row) {
  TMediaInfo* Item = Current();
  if (!Item || !Item->AudioCodec || !StoreSettingPick(Row, *Item->AudioCodec, *Item)) return;
  SettingsChanged(Item);
}

void TParamAudioFrm::cbbVolumnChange() {
  if (TMediaInfo* Item = Current()) Item->Volume = VolumeFromText(PickedText(cbbVolumn));
}
