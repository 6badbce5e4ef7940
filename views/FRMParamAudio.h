#pragma once
// The audio page " 音频设置" of the parameter page bar: the source's sound track, the current
// item's audio codec, the
// settings that depend on it (one row per audio setting of the settings table that has a page
// row), and the volume.

#include "views/FRMParamRows.h"
#include "views/UnitSettingRows.h"

class QComboBox;
class QLabel;

class TParamAudioFrm : public TStripedPage {
  Q_OBJECT

 public:
  explicit TParamAudioFrm(QWidget* Parent = nullptr);

  // The profile's codec names (its default selected), then FillAudioSubItemData.
  void FillControlData();
  // The settings' lists from the item's own codec and values.
  void FillAudioSubItemData();
  // Clear: empty the codec list and the settings' lists and show "100%" volume; then all
  // enabled or disabled.
  void ResetControlsState(bool Clear, bool Enabled);
  // The list of the setting whose item field is Field (&TMediaInfo::SampleRate, ...), or nullptr.
  QComboBox* SettingList(std::string TMediaInfo::*Field) const;

  QLabel* lblATrack = nullptr;
  QComboBox* cbbATrack = nullptr;
  QLabel* lblACdc = nullptr;
  QComboBox* cbbACdc = nullptr;
  QLabel* lblVolumn = nullptr;
  QComboBox* cbbVolumn = nullptr;

 public slots:
  void cbbATrackChange();
  void cbbACdcChange();
  void cbbVolumnChange();

 private:
  // The current item's sound tracks in the track list, its choice selected.
  void FillSoundTracks();
  void SettingPicked(const TSettingListRow<TAudioCodc>& Row);
  std::vector<QComboBox*> Lists() const;

  TSettingListRows<TAudioCodc> FRows;
};
