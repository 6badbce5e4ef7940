#pragma once
// The effects editor: a modal window that plays the current item in its own player and edits the
// item's trim, crop and watermark records in place. The rules of the three pages live in plain
// classes (TTrimPage, TCropPage, TWaterMarkPage); this window feeds them its controls' events and
// shows what they hold.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "views/UnitCropPage.h"
#include "views/UnitPlayRules.h"
#include "views/UnitTrimPage.h"
#include "views/UnitWaterMarkPage.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QToolButton;
class TFFPlayer;
class TMediaInfo;
class TVideoArea;
class TCropFrameBox;
class TEditArea;
class TRubberBand;
class TSelectionTrackBar;

class TEffectForm : public QDialog {
  Q_OBJECT

 public:
  explicit TEffectForm(QWidget* Owner);
  ~TEffectForm() override;

  // The page shown first (0 trim, 1 crop, 2 watermark); written by the opener before showing.
  int StartPage = 0;

  // The player's button pictures: 1 pause (while playing), 2 play, as the panel's image list.
  int PlayPauseImage() const { return FPlayPauseImage; }
  TFFPlayer* Player() const { return FFPlayer.get(); }
  TMediaInfo* Item() const { return FItem; }
  std::int64_t CurrentTime() const { return FCurrentTime; }
  std::int64_t Duration() const { return FDuration; }
  const TTrimPage& TrimPage() const { return FTrim; }
  const TCropPage& CropPage() const { return FCrop; }
  const TWaterMarkPage& WaterMarkPage() const { return FWaterMark; }

  // The font and colour dialogs (tests replace them): given the current choice, the confirmed
  // one or nothing.
  std::function<std::optional<QFont>(const QFont&)> ChooseFont;
  std::function<std::optional<QColor>(const QColor&)> ChooseColor;
  // A warning to the user (a watermark text over the bound); tests replace it.
  std::function<void(const QString&)> ShowWarning;

  // Handlers of the window and its controls.
  void FormShow();
  void FormCloseQuery();
  void btnPlayPauseClick();
  void btnStopClick();
  void sbtbtnCanPlayClick();
  void btnSilentClick();
  void strckbrVolumnChange();
  void strckbrProcessChange();
  void strckbrProcessMouseDown();
  void strckbrProcessMouseUp();
  void btnSetBeginClick();
  void btnSetEndClick();
  void sbtbtnDuraOKClick();
  void sbtbtnDuraCancelClick();
  void sTimePickerStartChange() {}
  void btnAllEffectClick();
  void btnClearallClick();
  void sbtbtnMarOKClick();
  void sbtbtnMarCancelClick();
  void chkAlowWMClick();
  void editWMContentChange();
  void editWRTopChange();
  void editWRLeftChange();
  void btnWMFontClick();
  void btnWMColorClick();
  void sbtbtnWMOKClick();
  void sbtbtnWMCancelClick();
  void SetPlayControlsEnabled(bool Enabled);
  // The crop frame's mouse events, in frame coordinates.
  void pbPreviewMouseDown(int X, int Y, bool Left);
  void pbPreviewMouseMove(int X, int Y, bool LeftHeld);
  void pbPreviewMouseUp();

  // The form's controls.
  QLabel* lblOVdo = nullptr;
  TVideoArea* spnlOriginalVdo = nullptr;
  QToolButton* sbtbtnCanPlay = nullptr;
  QLabel* lblEVdo = nullptr;
  TEditArea* spnlOpparea = nullptr;
  QToolButton* btnPlayPause = nullptr;
  QToolButton* btnStop = nullptr;
  QPushButton* btnSetBegin = nullptr;
  QPushButton* btnSetEnd = nullptr;
  QToolButton* btnSilent = nullptr;
  QSlider* strckbrVolumn = nullptr;
  QLabel* lblTime = nullptr;
  QLabel* lblSp1 = nullptr;
  QLabel* lblDuration = nullptr;
  TSelectionTrackBar* strckbrProcess = nullptr;
  QTabWidget* lTSPageEffect = nullptr;
  QPushButton* btnAllEffect = nullptr;
  QPushButton* btnClearall = nullptr;
  // Trim page.
  QWidget* tsDuration = nullptr;
  QLabel* lblDurTips = nullptr;
  QLineEdit* sTimePickerStart = nullptr;
  QLineEdit* sTimePickerEnd = nullptr;
  QPushButton* sbtbtnDuraOK = nullptr;
  QPushButton* sbtbtnDuraCancel = nullptr;
  // Crop page and its pieces in the two areas.
  QWidget* tsMargin = nullptr;
  TCropFrameBox* pbPreview = nullptr;
  TRubberBand* Shape1 = nullptr;
  QWidget* spnlhideTop = nullptr;
  QWidget* spnlhideLeft = nullptr;
  QWidget* spnlhideRight = nullptr;
  QWidget* spnlhideBtm = nullptr;
  QLabel* lblClipTips = nullptr;
  QLineEdit* editTop = nullptr;
  QLineEdit* editLeft = nullptr;
  QLineEdit* editRight = nullptr;
  QLineEdit* editBtm = nullptr;
  QPushButton* sbtbtnMarOK = nullptr;
  QPushButton* sbtbtnMarCancel = nullptr;
  // Watermark page.
  QWidget* tsWarterM = nullptr;
  QCheckBox* chkAlowWM = nullptr;
  QLineEdit* editWMContent = nullptr;
  QPushButton* btnWMFont = nullptr;
  QPushButton* btnWMColor = nullptr;
  QSpinBox* editWRTop = nullptr;
  QSpinBox* editWRLeft = nullptr;
  QPushButton* sbtbtnWMOK = nullptr;
  QPushButton* sbtbtnWMCancel = nullptr;
  QLabel* lblWMInfo = nullptr;

 protected:
  void showEvent(QShowEvent* Event) override;
  void closeEvent(QCloseEvent* Event) override;
  void done(int Result) override;

 private:
  void BuildPlayer();
  void BuildAreas();
  void BuildControls();
  QWidget* BuildTrimPage();
  QWidget* BuildCropPage();
  QWidget* BuildWaterMarkPage();
  void CreatePlayer();
  void OpenItem();
  void StopSequence();
  void SetPlayPauseImage(int Image);
  void FFPlayerFileOpen(std::int64_t ADuration, int AFrameWidth, int AFrameHeight,
                        int& AScreenWidth, int& AScreenHeight);
  void FFPlayerPosition(std::int64_t APTS);
  // The picture moved inside the preview area: the frame keeps its margins on the new picture.
  void SetPictureRect(const TCropRect& Picture);
  void LoadEffects();
  void ShowTrim();
  void ShowCrop();
  void ShowWaterMark();
  void LimitWaterMarkText();
  void PositionBoxChanged(QSpinBox* Box, bool Top);
  void PositionBoxEmptied(QSpinBox* Box, bool Top);
  QFont SampleQFont() const;

  std::unique_ptr<TFFPlayer> FFPlayer;
  TMediaInfo* FItem = nullptr;
  std::int64_t FDuration = 0;
  std::int64_t FCurrentTime = 0;
  TSeekGuard FSyncGuard;
  bool FShown = false;
  bool FShowing = false;  // controls being filled from the pages: their signals are not input
  int FPlayPauseImage = PlayImage::Pause;
  TTrimPage FTrim;
  TCropPage FCrop;
  TWaterMarkPage FWaterMark;
};
