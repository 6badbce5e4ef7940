#pragma once
// The right-hand column "详细转换参数设置": a bar of collapsible pages for the current item's
// general, video, audio and tag settings. It listens to the hub and tells its pages per
// announcement whether to clear, fill, enable or disable themselves.

#include <QFrame>

class QScrollArea;
class TFrameBar;
class TMediaInfo;
class TParamAudioFrm;
class TParamCommenFrm;
class TParamMetadataFrm;
class TParamVideoFrm;
class TProfile;
enum class TPanelAction;

class TAllParamsFrm : public QFrame {
  Q_OBJECT

 public:
  // The name it listens to the hub under (the application orders the listeners by it).
  static constexpr const char* HubName = "page-bar";

  // The bar's items, in order.
  enum : int { ItemCommen = 0, ItemVideo = 1, ItemAudio = 2, ItemTagData = 3 };

  // Registers both listeners in slot 5 of the hub (PfDataAdapter, when set), then opens the
  // visible items, which makes the general, video and audio pages.
  explicit TAllParamsFrm(QWidget* Owner);
  ~TAllParamsFrm() override;

  // Hub listeners.
  void CurrentProfileChanged(TProfile* Profile);
  void CurrentItemChanged(TMediaInfo* Item);
  // The tag data item follows the current item's profile (nothing without one).
  void UpdateTagDataItem();

  // Passed on to the general, video and audio pages, in that order.
  void FillControlData();
  void ResetControlsState(bool Clear, bool Enabled);
  // Passed on to the video or the audio page (the quick panel's refreshes).
  void FillVideoSubItemData();
  void FillAudioSubItemData();

  // The pages, as the bar holds them.
  TParamCommenFrm* CommenPage() const;
  TParamVideoFrm* VideoPage() const;
  TParamAudioFrm* AudioPage() const;
  // Null until the tag data item was first opened (it makes its page then, filled).
  TParamMetadataFrm* TagDataPage() const;

  QFrame* panelAPHeader = nullptr;
  QFrame* panelAPFooter = nullptr;
  QScrollArea* scrlbxAPContent = nullptr;
  TFrameBar* sfrmbrParams = nullptr;

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  QWidget* sfrmbrParamsItems0CreateFrame();
  QWidget* sfrmbrParamsItems1CreateFrame();
  QWidget* sfrmbrParamsItems2CreateFrame();
  QWidget* sfrmbrParamsItems3CreateFrame();
  void ApplyAction(TPanelAction Action);
  void ScrollInsteadOfPicking(QWidget* Frame);
};
