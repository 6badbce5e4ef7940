#pragma once
// The preview player at the bottom of the main window's middle column: it shows the hub's
// current item in a small black screen with a start button over it, a seek bar with elapsed
// time and duration, play/pause, stop, mute, volume, a proportion choice and a snapshot button.
// It never starts by itself. Its player can be given up (EnablePlayer(false)) while another
// window plays video.

#include <QFrame>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "views/UnitPlayRules.h"

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;
class TFFPlayer;
class TMediaInfo;
class TSeekBar;
class TVideoArea;

class TPlayControlFrm : public QFrame {
  Q_OBJECT

 public:
  // The name it listens to the hub under (the application orders the listeners by it).
  static constexpr const char* HubName = "preview-panel";

  // Listens to the hub's current item (the hub's item listeners) and loads the media
  // libraries when no one has yet.
  explicit TPlayControlFrm(QWidget* Owner);
  ~TPlayControlFrm() override;

  // False: stops the player, waits and lets it go; the start button shows and the controls are
  // disabled. True: a fresh player. The main window gives the player up while the effects
  // editor plays, and before freeing the panel.
  void EnablePlayer(bool Enabled);
  bool PlayerEnabled() const { return FFPlayer != nullptr; }
  // The seven playing controls at once.
  void ResetControlPanelState(bool Enabled);
  // The hub's item listener.
  void CurrentItemChanged(TMediaInfo* Item);

  TFFPlayer* Player() const { return FFPlayer.get(); }
  int PlayPauseImage() const { return FPlayPauseImage; }
  int SilentImage() const { return FSilentImage; }
  int64_t Duration() const { return FDuration; }

  // How a failed snapshot is reported (a message box unless replaced, e.g. by a test).
  std::function<void(QWidget* Owner, const QString& Text)> ShowError;

  QLabel* lblPreview = nullptr;
  QComboBox* cbbScreen = nullptr;
  TVideoArea* spnlPlay = nullptr;
  QToolButton* sbtbtnCanPlay = nullptr;
  QLabel* lblTime = nullptr;
  QLabel* lblSp1 = nullptr;
  QLabel* lblDuration = nullptr;
  TSeekBar* strckbrProcess = nullptr;
  QToolButton* btnPlayPause = nullptr;
  QToolButton* btnStop = nullptr;
  QToolButton* btnSilent = nullptr;
  QSlider* strckbrVolumn = nullptr;
  QToolButton* btnSnap = nullptr;

 public slots:
  void sbtbtnCanPlayClick();
  void btnPlayPauseClick();
  void btnStopClick();
  void btnSilentClick();
  void strckbrVolumnChange();
  void strckbrProcessChange();
  void strckbrProcessMouseDown();
  void strckbrProcessMouseUp();
  void cbbScreenChange();
  void btnSnapClick();

 public:
  // The player's reports.
  void FFPlayerFileOpen(TFFPlayer& Sender, int64_t ADuration, int AFrameWidth, int AFrameHeight,
                        int& AScreenWidth, int& AScreenHeight);
  void FFPlayerPosition(TFFPlayer& Sender, int64_t APTS);

 protected:
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  void CreateControls();
  void LayoutControls();
  void ConnectControls();
  void MakePlayer();
  void LoadLibraries(bool AskFirst);
  // Opens the current item, paused or playing; false when it did not open (or the item changed
  // meanwhile).
  bool OpenItem(bool Paused);
  void StopSequence();
  void StopAndRepaint();
  // The bar moved by the panel itself, which is no seek.
  void SetBarPosition(int Position);
  // The user put the bar at Position: a seek while a file is open, else the item is opened
  // paused there, so its picture shows and the next play starts from it.
  void SeekOrCue(int Position);
  // Both times "00:00:00", the bar at its start, the play picture.
  void ResetTimes();
  void SetPlayPauseImage(int Index);
  void SetSilentImage(int Index);
  void CentreStartButton();

  // Shared so that a call of the player whose handler lets it go keeps it alive until it returns.
  std::shared_ptr<TFFPlayer> FFPlayer;
  TMediaInfo* FItem = nullptr;  // not owned
  int64_t FDuration = 0;
  TSeekFollow FFollow;
  bool FSettingBar = false;
  // A file is open (from its file-open report to the stop).
  bool FPlaying = false;
  // The bar's press paused the playing file; its release resumes it.
  bool FResumeAfterDrag = false;
  // The open file is a still picture: it stays on the screen at its (immediate) end.
  bool FStill = false;
  int FPlayPauseImage = PlayImage::Play;
  int FSilentImage = PlayImage::Sound;
};
