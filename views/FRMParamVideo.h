#pragma once
// The video page " 视频设置" of the parameter page bar: the current item's video codec and the
// settings that depend on it, each a pick-only list filled from the codec's choice lists.

#include "views/FRMParamRows.h"

class QComboBox;
class QLabel;

class TParamVideoFrm : public TStripedPage {
  Q_OBJECT

 public:
  explicit TParamVideoFrm(QWidget* Parent = nullptr);

  // The profile's codec names (its default selected), then FillVideoSubItemData. A profile
  // without video codecs clears and disables the page.
  void FillControlData();
  // Frame size, proportion, bit rate, frame rate and zoom from the item's own codec and values.
  void FillVideoSubItemData();
  // Clear: empty all six lists; then all six enabled or disabled.
  void ResetControlsState(bool Clear, bool Enabled);

  QLabel* lblVCdec = nullptr;
  QComboBox* cbbVCdec = nullptr;
  QLabel* lblFrmSize = nullptr;
  QComboBox* cbbFrmSize = nullptr;
  QLabel* lblBitrate = nullptr;
  QComboBox* cbbBitrate = nullptr;
  QLabel* lblFRate = nullptr;
  QComboBox* cbbFRate = nullptr;
  QLabel* lblZoom = nullptr;
  QComboBox* cbbZoom = nullptr;
  QLabel* lblScreen = nullptr;
  QComboBox* cbbScreen = nullptr;

 public slots:
  void cbbVCdecChange();
  void cbbFrmSizeChange();
  void cbbBitrateChange();
  void cbbFRateChange();
  void cbbZoomChange();
  void cbbScreenChange();
};
