#include "views/FRMParamVideo.h"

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

void RefreshItemRows() {
  if (VideoListFrm) VideoListFrm->RefreshItemRows();
}

void RefillQuickPanel() {
  if (QuickParamsFrm) QuickParamsFrm->FillControlData();
}

// Writes the stored value of List's picked caption into Field.
void StorePick(const TCodecSetting& Setting, const QComboBox* List, std::string& Field) {
  if (auto Value = ValueForChoice(Setting, PickedText(List))) Field = *Value;
}

}  // namespace

TParamVideoFrm::TParamVideoFrm(QWidget* Parent) : TStripedPage(Parent) {
  setObjectName("ParamVideoFrm");
  resize(216, 170);

  cbbVCdec = MakePickList(this, "cbbVCdec", ListWidth);
  cbbFrmSize = MakePickList(this, "cbbFrmSize", ListWidth);
  cbbBitrate = MakePickList(this, "cbbBitrate", ListWidth);
  cbbFRate = MakePickList(this, "cbbFRate", ListWidth);
  cbbZoom = MakePickList(this, "cbbZoom", ListWidth);
  cbbScreen = MakePickList(this, "cbbScreen", ListWidth);
  lblVCdec = MakeBuddyLabel(this, "lblVCdec", "视频编码器:", cbbVCdec);
  lblFrmSize = MakeBuddyLabel(this, "lblFrmSize", "视频分辨率:", cbbFrmSize);
  lblBitrate = MakeBuddyLabel(this, "lblBitrate", "比特率:", cbbBitrate);
  lblFRate = MakeBuddyLabel(this, "lblFRate", "帧率:", cbbFRate);
  lblZoom = MakeBuddyLabel(this, "lblZoom", "缩放模式:", cbbZoom);
  lblScreen = MakeBuddyLabel(this, "lblScreen", "宽高比:", cbbScreen);

  LayOutRows({{lblVCdec, cbbVCdec},
              {lblFrmSize, cbbFrmSize},
              {lblBitrate, cbbBitrate},
              {lblFRate, cbbFRate},
              {lblZoom, cbbZoom},
              {lblScreen, cbbScreen}});

  connect(cbbVCdec, &QComboBox::activated, this, &TParamVideoFrm::cbbVCdecChange);
  connect(cbbFrmSize, &QComboBox::activated, this, &TParamVideoFrm::cbbFrmSizeChange);
  connect(cbbBitrate, &QComboBox::activated, this, &TParamVideoFrm::cbbBitrateChange);
  connect(cbbFRate, &QComboBox::activated, this, &TParamVideoFrm::cbbFRateChange);
  connect(cbbZoom, &QComboBox::activated, this, &TParamVideoFrm::cbbZoomChange);
  connect(cbbScreen, &QComboBox::activated, this, &TParamVideoFrm::cbbScreenChange);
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
  FillVideoSubItemData();
}

void TParamVideoFrm::FillVideoSubItemData() {
  const TMediaInfo* Item = Current();
  if (!Item || !Item->VideoCodec) return;
  const TVideoCodc& V = *Item->VideoCodec;
  SetChoiceEntries(cbbFrmSize, V.SizeItems, ChoiceIndexForValue(V.SizeSetting, Item->FrameSize));
  SetChoiceEntries(cbbScreen, V.AspectItems, AspectChoiceIndex(V.AspectSetting, Item->Aspect));
  SetChoiceEntries(cbbBitrate, V.BitrateItems,
                   ChoiceIndexForValue(V.BitrateSetting, Item->VideoBitrate));
  SetChoiceEntries(cbbFRate, V.FrameRateItems,
                   ChoiceIndexForValue(V.FrameRateSetting, Item->FrameRate));
  SetChoiceEntries(cbbZoom, V.ZoomItems, ChoiceIndexForValue(V.ZoomSetting, Item->Zoom));
}

void TParamVideoFrm::ResetControlsState(bool Clear, bool Enabled) {
  for (QComboBox* List : {cbbVCdec, cbbFrmSize, cbbBitrate, cbbFRate, cbbZoom, cbbScreen}) {
    if (Clear) List->clear();
    List->setEnabled(Enabled);
  }
}

void TParamVideoFrm::cbbVCdecChange() {
  TMediaInfo* Item = Current();
  if (!Item || !PickVideoCodec(*Item, PickedText(cbbVCdec))) return;
  FillVideoSubItemData();
  RefillQuickPanel();
  RefreshItemRows();
}

void TParamVideoFrm::cbbFrmSizeChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->VideoCodec) return;
  StorePick(Item->VideoCodec->SizeSetting, cbbFrmSize, Item->FrameSize);
  RefillQuickPanel();
  RefreshItemRows();
}

void TParamVideoFrm::cbbBitrateChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->VideoCodec) return;
  StorePick(Item->VideoCodec->BitrateSetting, cbbBitrate, Item->VideoBitrate);
  RefillQuickPanel();
  RefreshItemRows();
}

void TParamVideoFrm::cbbFRateChange() {
  TMediaInfo* Item = Current();
  if (Item && Item->VideoCodec)
    StorePick(Item->VideoCodec->FrameRateSetting, cbbFRate, Item->FrameRate);
}

void TParamVideoFrm::cbbZoomChange() {
  TMediaInfo* Item = Current();
  if (Item && Item->VideoCodec) StorePick(Item->VideoCodec->ZoomSetting, cbbZoom, Item->Zoom);
}

void TParamVideoFrm::cbbScreenChange() {
  TMediaInfo* Item = Current();
  if (!Item || !Item->VideoCodec) return;
  StorePick(Item->VideoCodec->AspectSetting, cbbScreen, Item->Aspect);
  RefillQuickPanel();
}
