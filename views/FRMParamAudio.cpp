#include "views/FRMParamAudio.h"

#include <QComboBox>
#include <QLabel>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/MediaItemData.h"
#include "views/FRMParamRows.h"
#include "views/FRMQuickParams.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/UnitParamRules.h"

namespace {

constexpr int ListWidth = 96;

TMediaInfo* Current() { return PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr; }

// Writes the stored value of List's picked caption into Field.
void StorePick(const TCodecSetting& Setting, const QComboBox* List, std::string& Field) {
  if (auto Value = ValueForChoice(Setting, PickedText(List))) Field = *Value;
}

}  // namespace

TParamAudioFrm::TParamAudioFrm(QWidget* Parent) : TStripedPage(Parent) {
  setObjectName("ParamAudioFrm");
  resize(216, 140);

  cbbACdc = MakePickList(this, "cbbACdc", ListWidth);
  cbbSRate = MakePickList(this, "cbbSRate", ListWidth);
  cbbABitrate = MakePickList(this, "cbbABitrate", ListWidth);
  cbbAChanel = MakePickList(this, "cbbAChanel", ListWidth);
  cbbVolumn = MakePickList(this, "cbbVolumn", ListWidth);
  SetChoiceEntries(cbbVolumn, VolumeChoices(), DefaultVolumeIndex);
  lblACdc = MakeBuddyLabel(this, "lblACdc", "音频编码器:", cbbACdc);
  lblSRate = MakeBuddyLabel(this, "lblSRate", "采样率:", cbbSRate);
  lblABitrate = MakeBuddyLabel(this, "lblABitrate", "码率:", cbbABitrate);
  lblAChanel = MakeBuddyLabel(this, "lblAChanel", "声道:", cbbAChanel);
  lblVolumn = MakeBuddyLabel(this, "lblVolumn", "音量:", cbbVolumn);

  LayOutRows({{lblACdc, cbbACdc},
              {lblSRate, cbbSRate},
              {lblABitrate, cbbABitrate},
              {lblAChanel, cbbAChanel},
              {lblVolumn, cbbVolumn}});

  connect(cbbACdc, &QComboBox::activated, this, &TParamAudioFrm::cbbACdcChange);
  connect(cbbSRate, &QComboBox::activated, this, &TParamAudioFrm::cbbSRateChange);
  connect(cbbABitrate, &QComboBox::activated, this, &TParamAudioFrm::cbbABitrateChange);
  connect(cbbAChanel, &QComboBox::activated, this, &TParamAudioFrm::cbbAChanelChange);
  connect(cbbVolumn, &QComboBox::activated, this, &TParamAudioFrm::cbbVolumnChange);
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
  if (!Item || !Item->AudioCodec) return;
  const TAudioCodc& A = *Item->AudioCodec;
  SetChoiceEntries(cbbSRate, A.SampleRateItems,
                   ChoiceIndexForValue(A.SampleRateSetting, Item->SampleRate));
  SetChoiceEntries(cbbABitrate, A.BitrateItems,
                   ChoiceIndexForValue(A.BitrateSetting, Item->AudioBitrate));
  SetChoiceEntries(cbbAChanel, A.ChannelItems,
                   ChoiceIndexForValue(A.ChannelSetting, Item->Channels));
}

void TParamAudioFrm::ResetControlsState(bool Clear, bool Enabled) {
  if (Clear) {
    for (QComboBox* List : {cbbACdc, cbbSRate, cbbABitrate, cbbAChanel}) List->clear();
    cbbVolumn->setCurrentIndex(DefaultVolumeIndex);
  }
  for (QComboBox* List : {cbbACdc, cbbSRate, cbbABitrate, cbbAChanel, cbbVolumn})
    List->setEnabled(Enabled);
}

void TParamAudioFrm::cbbACdcChange() {
  TMediaInfo* Item = Current();
  if (!Item || !PickAudioCodec(*Item, PickedText(cbbACdc))) return;
  FillAudioSubItemData();
  if (QuickParamsFrm) QuickParamsFrm->FillControlData();
  if (VideoListFrm) VideoListFrm->RefreshItemRows();
}

void TParamAudioFrm::cbbSRateChange() {
  TMediaInfo* Item = Current();
  if (Item && Item->AudioCodec)
    StorePick(Item->AudioCodec->SampleRateSetting, cbbSRate, Item->SampleRate);
}

void TParamAudioFrm::cbbABitrateChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->AudioCodec) return;
  StorePick(Item->AudioCodec->BitrateSetting, cbbABitrate, Item->AudioBitrate);
  if (QuickParamsFrm) QuickParamsFrm->FillControlData();
  if (VideoListFrm) VideoListFrm->RefreshItemRows();
}

void TParamAudioFrm::cbbAChanelChange() {
  TMediaInfo* Item = Current();
  if (Item && Item->AudioCodec)
    StorePick(Item->AudioCodec->ChannelSetting, cbbAChanel, Item->Channels);
}

void TParamAudioFrm::cbbVolumnChange() {
  if (TMediaInfo* Item = Current()) Item->Volume = VolumeFromText(PickedText(cbbVolumn));
}
