#include "views/FRMParamAudio.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <algorithm>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/MediaItemData.h"
#include "views/FRMParamRows.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"
#include "views/UnitParamRules.h"
#include "views/UnitSoundTrackList.h"

namespace {

constexpr int ListWidth = 96;

TMediaInfo* Current() { return PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr; }

// The source's sound tracks live with the item's row, which probed them.
const std::vector<TSoundTrack>* TracksOf(const TMediaInfo* Item) {
  if (!Item || !VideoListFrm) return nullptr;
  const TVidoeItemFrm* Row = VideoListFrm->FindRow(Item->ItemName);
  return Row ? &Row->Item().SoundTracks() : nullptr;
}

// The other views follow a change through the hub.
void SettingsChanged(TMediaInfo* Item) {
  if (PfDataAdapter) PfDataAdapter->ItemSettingsChanged(Item);
}

}  // namespace

TParamAudioFrm::TParamAudioFrm(QWidget* Parent) : TStripedPage(Parent) {
  setObjectName("ParamAudioFrm");
  resize(216, 140);

  // A track's entry ("1: undetermined, aac, 2-channel") is twice as wide as the other lists'
  // values: its list takes the whole row beside its label, its text cut in the middle where it
  // is still too wide; the page stays as many rows high as its bands.
  cbbATrack = MakeMiddleCutPickList(this, "cbbATrack", ListWidth);
  lblATrack = MakeBuddyLabel(this, "lblATrack", "", cbbATrack);
  lblATrack->setText(tr("音轨:"));
  auto* TrackRow = new QWidget(this);
  TrackRow->setObjectName("TrackRow");
  auto* TrackLine = new QHBoxLayout(TrackRow);
  TrackLine->setContentsMargins(0, 0, 0, 0);
  TrackLine->setSpacing(4);
  TrackLine->addWidget(lblATrack);
  TrackLine->addWidget(cbbATrack, 1);
  cbbACdc = MakePickList(this, "cbbACdc", ListWidth);
  lblACdc = MakeBuddyLabel(this, "lblACdc", QT_TRANSLATE_NOOP("Params", "音频编码器:"), cbbACdc);
  FRows = MakeSettingRows(this, AudioSettings(), ListWidth);
  cbbVolumn = MakePickList(this, "cbbVolumn", ListWidth);
  SetChoiceEntries(cbbVolumn, VolumeChoices(), DefaultVolumeIndex);
  lblVolumn = MakeBuddyLabel(this, "lblVolumn", QT_TRANSLATE_NOOP("Params", "音量:"), cbbVolumn);
  TParamRows Layout = {{nullptr, TrackRow}, {lblACdc, cbbACdc}};
  for (const TSettingListRow<TAudioCodc>& R : FRows) Layout.push_back({R.Label, R.List});
  Layout.push_back({lblVolumn, cbbVolumn});
  LayOutRows(Layout);

  connect(cbbATrack, &QComboBox::activated, this, &TParamAudioFrm::cbbATrackChange);
  connect(cbbACdc, &QComboBox::activated, this, &TParamAudioFrm::cbbACdcChange);
  for (const TSettingListRow<TAudioCodc>& R : FRows)
    connect(R.List, &QComboBox::activated, this, [this, R] { SettingPicked(R); });
  connect(cbbVolumn, &QComboBox::activated, this, &TParamAudioFrm::cbbVolumnChange);
}

QComboBox* TParamAudioFrm::SettingList(std::string TMediaInfo::*Field) const {
  // The leading :: reaches the free function, which this member's name would otherwise hide.
  return ::SettingList(FRows, Field);
}

// The volume list is left out: its choices are filled once in the constructor, and a clear must
// not empty them.
std::vector<QComboBox*> TParamAudioFrm::Lists() const {
  std::vector<QComboBox*> Result = {cbbACdc};
  for (const TSettingListRow<TAudioCodc>& R : FRows) Result.push_back(R.List);
  return Result;
}

void TParamAudioFrm::FillControlData() {
  FillSoundTracks();
  const TMediaInfo* Item = Current();
  if (!Item || !Item->Profile) return;
  const TProfile& P = *Item->Profile;
  TStringList Names;
  for (const auto& C : P.AudioCodecs) Names.push_back(C->Name);
  SetChoiceEntries(cbbACdc, Names, FindChoice(Names, P.DefaultAudioCodec));
  FillAudioSubItemData();
}

void TParamAudioFrm::FillSoundTracks() {
  const TMediaInfo* Item = Current();
  const std::vector<TSoundTrack>* Tracks = TracksOf(Item);
  cbbATrack->clear();
  if (!Item || !Tracks) return;
  cbbATrack->addItems(SoundTrackEntries(*Tracks));
  cbbATrack->setCurrentIndex(SoundTrackIndex(*Item, static_cast<int>(Tracks->size())));
  // The closed list may cut an entry: the opened list is as wide as its longest entry, and the
  // chosen one's whole text shows on hover.
  int Widest = 0;
  for (int I = 0; I < cbbATrack->count(); ++I)
    Widest = std::max(Widest, cbbATrack->fontMetrics().horizontalAdvance(cbbATrack->itemText(I)));
  // The item's own margins and the list's frame on both sides.
  cbbATrack->view()->setMinimumWidth(Widest + 16 + 2 * cbbATrack->view()->frameWidth());
  cbbATrack->setToolTip(cbbATrack->currentText());
}

void TParamAudioFrm::FillAudioSubItemData() {
  const TMediaInfo* Item = Current();
  if (Item && Item->AudioCodec) FillSettingRows(FRows, *Item->AudioCodec, *Item);
}

void TParamAudioFrm::ResetControlsState(bool Clear, bool Enabled) {
  if (Clear) {
    for (QComboBox* List : Lists()) List->clear();
    cbbATrack->clear();
    cbbVolumn->setCurrentIndex(DefaultVolumeIndex);
  }
  for (QComboBox* List : Lists()) List->setEnabled(Enabled);
  cbbVolumn->setEnabled(Enabled);
  cbbATrack->setEnabled(Enabled);
}

void TParamAudioFrm::cbbATrackChange() {
  TMediaInfo* Item = Current();
  const std::vector<TSoundTrack>* Tracks = TracksOf(Item);
  const int Index = cbbATrack->currentIndex();
  if (!Item || !Tracks || Index < 0 || Index >= static_cast<int>(Tracks->size())) return;
  cbbATrack->setToolTip(cbbATrack->currentText());
  if (Item->AudioTrack == Index) return;
  Item->AudioTrack = Index;
  SettingsChanged(Item);
}

void TParamAudioFrm::cbbACdcChange() {
  TMediaInfo* Item = Current();
  // A refused pick leaves the rows alone and announces nothing. After an accepted one the rows are
  // refilled first, as their choices depend on the codec.
  if (!Item || !PickAudioCodec(*Item, PickedText(cbbACdc))) return;
  FillAudioSubItemData();
  SettingsChanged(Item);
}

void TParamAudioFrm::SettingPicked(const TSettingListRow<TAudioCodc>& Row) {
  TMediaInfo* Item = Current();
  // The codec is tested before StoreSettingPick, which gets it dereferenced.
  if (!Item || !Item->AudioCodec || !StoreSettingPick(Row, *Item->AudioCodec, *Item)) return;
  SettingsChanged(Item);
}

void TParamAudioFrm::cbbVolumnChange() {
  if (TMediaInfo* Item = Current()) Item->Volume = VolumeFromText(PickedText(cbbVolumn));
}
