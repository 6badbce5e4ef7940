#pragma once
// The audio page " 音频设置" of the parameter page bar: the current item's audio codec, the
// settings that depend on it, and the volume.

#include "views/FRMParamRows.h"

class QComboBox;
class QLabel;

class TParamAudioFrm : public TStripedPage {
  Q_OBJECT

 public:
  explicit TParamAudioFrm(QWidget* Parent = nullptr);

  // The profile's codec names (its default selected), then FillAudioSubItemData.
  void FillControlData();
  // Sample rate, bit rate and channels from the item's own codec and values.
  void FillAudioSubItemData();
  // Clear: empty the codec, sample rate, bit rate and channel lists and show "100%" volume; then
  // all five enabled or disabled.
  void ResetControlsState(bool Clear, bool Enabled);

  QLabel* lblACdc = nullptr;
  QComboBox* cbbACdc = nullptr;
  QLabel* lblSRate = nullptr;
  QComboBox* cbbSRate = nullptr;
  QLabel* lblABitrate = nullptr;
  QComboBox* cbbABitrate = nullptr;
  QLabel* lblAChanel = nullptr;
  QComboBox* cbbAChanel = nullptr;
  QLabel* lblVolumn = nullptr;
  QComboBox* cbbVolumn = nullptr;

 public slots:
  void cbbACdcChange();
  void cbbSRateChange();
  void cbbABitrateChange();
  void cbbAChanelChange();
  void cbbVolumnChange();
};
