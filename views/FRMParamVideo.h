#pragma once
// The video page " 视频设置" of the parameter page bar: the current item's video codec and the
// settings that depend on it, each a pick-only list filled from the codec's choice lists (one row
// per video setting of the settings table that has a page row).

#include "views/FRMParamRows.h"
#include "views/UnitSettingRows.h"

class QComboBox;
class QLabel;

class TParamVideoFrm : public TStripedPage {
  Q_OBJECT

 public:
  explicit TParamVideoFrm(QWidget* Parent = nullptr);

  // The profile's codec names (its default selected), then FillVideoSubItemData. A profile
  // without video codecs clears and disables the page.
  void FillControlData();
  // The settings' lists from the item's own codec and values.
  void FillVideoSubItemData();
  // Clear: empty the codec list and the settings' lists; then all enabled or disabled.
  void ResetControlsState(bool Clear, bool Enabled);
  // The list of the setting whose item field is Field (&TMediaInfo::FrameSize, ...), or nullptr.
  QComboBox* SettingList(std::string TMediaInfo::*Field) const;

  QLabel* lblVCdec = nullptr;
  QComboBox* cbbVCdec = nullptr;

 public slots:
  void cbbVCdecChange();

 private:
  void SettingPicked(const TSettingListRow<TVideoCodc>& Row);

  TSettingListRows<TVideoCodc> FRows;
};
