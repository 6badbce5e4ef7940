/*
 * Plays the current item in a small preview with seek bar, volume and snapshot. The hub names the
 * item through CurrentItemChanged, OpenItem hands it to the player, and the player answers through
 * FFPlayerFileOpen, which switches the controls on, and FFPlayerPosition, which moves time and
 * bar. FPlaying tells whether a medium is open, paused or not. Seeks go through SeekOrCue, which
 * notes the target in FFollow so that older reports are ignored. A stop, the end of the medium or
 * a change of item leads back to StopAndRepaint.
 */
#include "views/FRMPlayControl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/MediaFiles.h"
#include "conversion/TaskOptions.h"
#include "engine/FFPlayer.h"
#include "views/Globals.h"
#include "views/PlayerImages.h"
#include "views/SeekBar.h"
#include "views/UnitProfilePictures.h"
#include "views/UnitSnapshot.h"
#include "views/UnitSubtitleChoice.h"
#include "views/VideoArea.h"

namespace {

constexpr int ScreenWidth = 220;
constexpr int ScreenHeight = 157;
constexpr int SeekBarWidth = 224;
// Only marked for translation here; each use translates it, because it is set before any
// translator is known to be loaded.
const char* const NoVideoText = QT_TRANSLATE_NOOP("Preview", "无视频");
const char* const ZeroTime = "00:00:00";

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

void AppendLog(const std::string& Text) {
  if (PfDataAdapter) PfDataAdapter->AppendLog(Text);
}

QToolButton* MakeButton(QWidget* Parent, const char* Name, int W, int H, const QString& Hint) {
  auto* B = new QToolButton(Parent);
  B->setObjectName(QString::fromUtf8(Name));
  B->setFixedSize(W, H);
  B->setIconSize(QSize(16, 16));
  // Reached by Tab and pressed by Space, so the player needs no mouse.
  B->setFocusPolicy(Qt::TabFocus);
  if (!Hint.isEmpty()) B->setToolTip(Hint);
  return B;
}

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Text) {
  auto* L = new QLabel(Text, Parent);
  L->setObjectName(QString::fromUtf8(Name));
  return L;
}

}  // namespace

// The order matters: connections need the controls, and the hub's listener uses both controls and
// player, so it is added after them. The libraries come last because LoadLibraries needs the
// player.
TPlayControlFrm::TPlayControlFrm(QWidget* Owner) : QFrame(Owner) {
  setObjectName("PlayControlFrm");
  ShowError = [](QWidget* O, const QString& Text) {
    QMessageBox::critical(O, QCoreApplication::translate("Preview", "错误"), Text);
  };
  CreateControls();
  LayoutControls();
  ConnectControls();
  MakePlayer();
  if (PfDataAdapter)
    PfDataAdapter->AddItemListener(HubName, [this](TMediaInfo* Item) { CurrentItemChanged(Item); });
  LoadLibraries(true);
}

TPlayControlFrm::~TPlayControlFrm() {
  // The listener captured this panel, so an empty function is passed under the same name before
  // the panel goes.
  if (PfDataAdapter) PfDataAdapter->AddItemListener(HubName, {});
  // The player's own destructor stops it without delivering reports, which would find the
  // panel half gone.
  if (FFPlayer) {
    FFPlayer->OnFileOpen = nullptr;
    FFPlayer->OnPosition = nullptr;
    FFPlayer.reset();
  }
}

void TPlayControlFrm::CreateControls() {
  lblPreview = MakeLabel(this, "lblPreview", tr("视频预览"));
  cbbScreen = new QComboBox(this);
  cbbScreen->setObjectName("cbbScreen");
  for (const char* Caption : ProportionCaptions())
    cbbScreen->addItem(QCoreApplication::translate("Preview", Caption));
  cbbScreen->setCurrentIndex(0);

  spnlPlay = new TVideoArea(this);
  spnlPlay->setObjectName("spnlPlay");
  spnlPlay->setFixedSize(ScreenWidth, ScreenHeight);
  spnlPlay->SetIdleText(QCoreApplication::translate("Preview", NoVideoText));
  spnlPlay->setAccessibleName(QCoreApplication::translate("Preview", NoVideoText));
  // Takes the focus, so that Space plays and pauses from the picture too.
  spnlPlay->setFocusPolicy(Qt::StrongFocus);
  // A child of the picture area, so it lies on the picture and moves with it.
  sbtbtnCanPlay = new QToolButton(spnlPlay);
  sbtbtnCanPlay->setObjectName("sbtbtnCanPlay");
  sbtbtnCanPlay->setFixedSize(70, 70);
  sbtbtnCanPlay->setIconSize(QSize(64, 64));
  sbtbtnCanPlay->setIcon(PlayStartImage());
  sbtbtnCanPlay->setToolTip(tr("开始播放"));
  sbtbtnCanPlay->setCursor(Qt::PointingHandCursor);
  // Stays out of the Tab order; the keyboard reaches it through keyPressEvent.
  sbtbtnCanPlay->setFocusPolicy(Qt::NoFocus);
  // The picture floats on the black screen; the skin's button face would hide it.
  sbtbtnCanPlay->setStyleSheet("QToolButton { border: none; background: transparent; }");
  sbtbtnCanPlay->hide();
  CentreStartButton();

  lblTime = MakeLabel(this, "lblTime", ZeroTime);
  lblSp1 = MakeLabel(this, "lblSp1", "/");
  lblDuration = MakeLabel(this, "lblDuration", ZeroTime);
  strckbrProcess = new TSeekBar(this);
  strckbrProcess->setObjectName("strckbrProcess");
  strckbrProcess->setFixedSize(SeekBarWidth, 22);
  // One step of the bar is one pixel of its width.
  strckbrProcess->setMaximum(SeekBarWidth);

  btnPlayPause = MakeButton(this, "btnPlayPause", 20, 20, QString());
  btnStop = MakeButton(this, "btnStop", 20, 20, QString());
  btnStop->setIcon(PlayControlImage(PlayImage::Stop));
  btnSilent = MakeButton(this, "btnSilent", 20, 20, QString());
  strckbrVolumn = new QSlider(Qt::Horizontal, this);
  strckbrVolumn->setObjectName("strckbrVolumn");
  strckbrVolumn->setRange(0, 128);
  strckbrVolumn->setValue(64);
  strckbrVolumn->setPageStep(10);
  strckbrVolumn->setTickInterval(20);
  strckbrVolumn->setFixedWidth(90);
  btnSnap = MakeButton(this, "btnSnap", 36, 22, tr("视频截图"));
  btnSnap->setIcon(PlayControlImage(PlayImage::Snapshot));
  SetPlayPauseImage(PlayImage::Play);
  SetSilentImage(PlayImage::Sound);
  // The controls stay disabled until FFPlayerFileOpen reports an open medium.
  ResetControlPanelState(false);
}

void TPlayControlFrm::LayoutControls() {
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(6, 4, 6, 6);
  Column->setSpacing(3);
  auto* Head = new QHBoxLayout;
  Head->addWidget(lblPreview);
  Head->addStretch(1);
  Head->addWidget(cbbScreen);
  Column->addLayout(Head);
  Column->addWidget(spnlPlay, 0, Qt::AlignHCenter);
  Column->addWidget(strckbrProcess, 0, Qt::AlignHCenter);
  auto* Times = new QHBoxLayout;
  Times->setSpacing(2);
  Times->addWidget(lblTime);
  Times->addWidget(lblSp1);
  Times->addWidget(lblDuration);
  Times->addStretch(1);
  Times->addWidget(btnSnap);
  Column->addLayout(Times);
  auto* Buttons = new QHBoxLayout;
  Buttons->setSpacing(2);
  Buttons->addWidget(btnPlayPause);
  Buttons->addWidget(btnStop);
  Buttons->addStretch(1);
  Buttons->addWidget(btnSilent);
  Buttons->addWidget(strckbrVolumn);
  Column->addLayout(Buttons);
}

void TPlayControlFrm::ConnectControls() {
  connect(sbtbtnCanPlay, &QToolButton::clicked, this, &TPlayControlFrm::sbtbtnCanPlayClick);
  connect(btnPlayPause, &QToolButton::clicked, this, &TPlayControlFrm::btnPlayPauseClick);
  connect(btnStop, &QToolButton::clicked, this, &TPlayControlFrm::btnStopClick);
  connect(btnSilent, &QToolButton::clicked, this, &TPlayControlFrm::btnSilentClick);
  connect(btnSnap, &QToolButton::clicked, this, &TPlayControlFrm::btnSnapClick);
  connect(strckbrVolumn, &QSlider::valueChanged, this, &TPlayControlFrm::strckbrVolumnChange);
  // valueChanged also fires when code moves the bar; FSettingBar tells the two cases apart.
  connect(strckbrProcess, &QSlider::valueChanged, this, &TPlayControlFrm::strckbrProcessChange);
  connect(strckbrProcess, &TSeekBar::MouseDown, this, &TPlayControlFrm::strckbrProcessMouseDown);
  connect(strckbrProcess, &TSeekBar::MouseUp, this, &TPlayControlFrm::strckbrProcessMouseUp);
  connect(cbbScreen, &QComboBox::currentIndexChanged, this, &TPlayControlFrm::cbbScreenChange);
  // The start button has no layout, so it is centred again by hand, and the player redraws its
  // picture for the new size.
  connect(spnlPlay, &TVideoArea::Resized, this, [this] {
    CentreStartButton();
    if (FFPlayer) FFPlayer->RefreshDisplay();
  });
}

void TPlayControlFrm::MakePlayer() {
  // Shared, so that a call still running can hold the player while the panel gives it up.
  FFPlayer = std::make_shared<TFFPlayer>();
  FFPlayer->OnFileOpen = [this](TFFPlayer& Sender, int64_t D, int W, int H, int& SW, int& SH) {
    FFPlayerFileOpen(Sender, D, W, H, SW, SH);
  };
  FFPlayer->OnPosition = [this](TFFPlayer& Sender, int64_t Pts) { FFPlayerPosition(Sender, Pts); };
}

void TPlayControlFrm::LoadLibraries(bool AskFirst) {
  // With AskFirst, libraries already loaded are left as they are; without it they are loaded again
  // in any case. A failure only reaches the log, and the player object stays.
  if (!FFPlayer || (AskFirst && FFPlayer->LibrariesLoaded())) return;
  const std::string Folder =
      PfDataAdapter ? PfDataAdapter->AppPath + PfDataAdapter->LibAVPath : std::string("LibAV");
  if (!FFPlayer->LoadLibraries(Folder)) AppendLog(FFPlayer->LastErrorText());
}

// Off stops the player and drops it, so later calls find FFPlayer null and return early. On makes
// a new player and loads the libraries; the current item is kept, but playing has to be started
// again.
void TPlayControlFrm::EnablePlayer(bool Enabled) {
  if (!Enabled) {
    if (FFPlayer) {
      FFPlayer->StopPlayback();
      // A call of this player still running further up the stack holds its own reference.
      FFPlayer.reset();
    }
    FPlaying = false;
    FFollow.Reset();
    spnlPlay->SetStillPicture(QImage());
    spnlPlay->ClearPicture();
    sbtbtnCanPlay->show();
    ResetControlPanelState(false);
    return;
  }
  // An existing player goes through the whole switch-off first, so its picture and the play state
  // do not carry over to the new one.
  if (FFPlayer) EnablePlayer(false);
  MakePlayer();
  LoadLibraries(false);
}

void TPlayControlFrm::ResetControlPanelState(bool Enabled) {
  for (QWidget* W : std::initializer_list<QWidget*>{strckbrProcess, cbbScreen, btnPlayPause,
                                                    btnStop, strckbrVolumn, btnSnap, btnSilent})
    W->setEnabled(Enabled);
}

// Resets playback without touching times, bar or buttons, which the callers set as they need.
// FResumeAfterDrag is cleared too: otherwise releasing the bar after a stop could toggle a
// playback started since.
void TPlayControlFrm::StopAndRepaint() {
  if (FFPlayer) FFPlayer->StopPlayback();
  FPlaying = false;
  FResumeAfterDrag = false;
  FFollow.Reset();
  spnlPlay->SetStillPicture(QImage());
  spnlPlay->ClearPicture();
}

void TPlayControlFrm::SetBarPosition(int Position) {
  // setValue emits valueChanged before it returns; without the flag strckbrProcessChange would
  // take it for the user's seek.
  FSettingBar = true;
  strckbrProcess->setValue(Position);
  FSettingBar = false;
}

void TPlayControlFrm::ResetTimes() {
  lblTime->setText(QString::fromUtf8(ZeroTime));
  lblDuration->setText(QString::fromUtf8(ZeroTime));
  SetBarPosition(0);
  SetPlayPauseImage(PlayImage::Play);
}

void TPlayControlFrm::CurrentItemChanged(TMediaInfo* Item) {
  if (!Item) {
    StopAndRepaint();
    sbtbtnCanPlay->hide();
    spnlPlay->SetIdleText(QCoreApplication::translate("Preview", NoVideoText));
    spnlPlay->setAccessibleName(QCoreApplication::translate("Preview", NoVideoText));
    ResetControlPanelState(false);
    ResetTimes();
    FItem = nullptr;  // the item may be freed next; nothing here may reach it any more
    return;
  }
  // A still picture has ended as soon as it is up; it stays only for its own item.
  if (FFPlayer && (ItemChangeStopsPlayer(FFPlayer->PlayState()) || FStill)) {
    StopAndRepaint();
    ResetControlPanelState(false);
    ResetTimes();
  }
  sbtbtnCanPlay->show();
  spnlPlay->SetIdleText(QString());
  spnlPlay->setAccessibleName(Q(Item->FileName));
  FItem = Item;
  // Stopped, the bar still takes a click: it picks where the next play starts.
  if (!FPlaying) strckbrProcess->setEnabled(FFPlayer != nullptr);
}

// Returns true only if the player took the file. Paused opens it without running on, which
// SeekOrCue uses to start at a chosen place.
bool TPlayControlFrm::OpenItem(bool Paused) {
  if (!FFPlayer || !FItem) return false;
  // A call made from inside OpenMedia may drop FFPlayer, as EnablePlayer(false) does; this
  // reference keeps the object alive until the function returns.
  const auto Keep = FFPlayer;
  // Set before opening, because FFPlayerFileOpen reads it to decide about the seek thumb.
  FStill = MediaKindOf(FItem->FilePath) == TMediaKind::Picture;
  Keep->SetBurnSubtitle(PreviewSubtitleOf(*FItem), SourceCropOf(*FItem));
  // The item's sound track, as its outputs will have it; a new choice counts from the next play.
  Keep->SetSoundTrack(FItem->AudioTrack);
  const bool Opened = Keep->OpenMedia(FItem->FilePath, spnlPlay, Paused);
  if (!Opened) {
    AppendLog(Keep->LastErrorText());
    ResetControlPanelState(false);
  }
  SetPlayPauseImage(Paused ? PlayImage::Play : PlayImage::Pause);
  sbtbtnCanPlay->hide();
  if (Opened) spnlPlay->setAccessibleName(tr("正在播放 %1").arg(Q(FItem->FileName)));
  return Opened;
}

void TPlayControlFrm::sbtbtnCanPlayClick() { OpenItem(false); }

void TPlayControlFrm::keyPressEvent(QKeyEvent* Event) {
  // Space anywhere in the panel (a focused button presses itself instead): play or pause, or
  // start playing the current item.
  if (Event->key() != Qt::Key_Space || Event->modifiers() != Qt::NoModifier) {
    QFrame::keyPressEvent(Event);
    return;
  }
  // The play button comes first and, when nothing is open, itself goes on to the start button's
  // action. It is disabled until the first play of an item, and then the visible start button
  // takes the key.
  if (btnPlayPause->isEnabled())
    btnPlayPause->click();
  else if (sbtbtnCanPlay->isVisible())
    sbtbtnCanPlay->click();
}

// Called by the player when a medium is open. The two screen sizes are results: they give the
// player the size of the picture area. FPlaying becomes true here and nowhere else, so a caller of
// OpenItem can test it.
void TPlayControlFrm::FFPlayerFileOpen(TFFPlayer& Sender, int64_t ADuration, int AFrameWidth,
                                       int AFrameHeight, int& AScreenWidth, int& AScreenHeight) {
  const QString D = Q(PlayTimeCaption(ADuration));
  AppendLog(Sender.FileInfoText());
  AppendLog(FileOpenLine(ADuration, AFrameWidth, AFrameHeight));
  AScreenWidth = spnlPlay->width();
  AScreenHeight = spnlPlay->height();
  FDuration = ADuration;
  lblDuration->setText(D);
  lblTime->setText(QString::fromUtf8(ZeroTime));
  ResetControlPanelState(true);
  FPlaying = true;
  FFollow.Reset();
  // A lower maximum would pull the value down with it, 224 to 200 for instance, and the resulting
  // valueChanged would count as a seek.
  FSettingBar = true;
  strckbrProcess->setTickInterval(5);
  strckbrProcess->setTickPosition(QSlider::TicksBelow);
  strckbrProcess->setMaximum(strckbrProcess->width());
  FSettingBar = false;
  // A still picture has nothing to seek in.
  strckbrProcess->SetThumbVisible(ADuration > 0 && !FStill);
  SetBarPosition(0);
  // Sound alone: the row's sound picture instead of a black screen.
  spnlPlay->SetStillPicture(AFrameWidth <= 0 ? QImage(AudioThumbnailPath()) : QImage());
}

// Each report passes in turn: the sender, the pending seek, the time label, the bar, and last the
// test for the end, which may stop playback.
void TPlayControlFrm::FFPlayerPosition(TFFPlayer& Sender, int64_t APTS) {
  // A report of a player already given up.
  if (&Sender != FFPlayer.get()) return;
  // Still from before the user's seek: the bar and the time stay at the target, and the seek is
  // asked again (the player drops one that comes while another is pending).
  if (!FFollow.Follows(APTS)) {
    Sender.SeekTo(FFollow.Target());
    return;
  }
  // About a hundred reports a second; the label changes once a second.
  const QString Elapsed = Q(PlayTimeCaption(APTS));
  // Has to come before the test for the end, which compares the two labels' texts and not APTS.
  if (lblTime->text() != Elapsed) lblTime->setText(Elapsed);
  // While the user holds the handle, reports leave the bar where it is.
  if (ReportMovesSeekBar(APTS, FDuration) && !strckbrProcess->isSliderDown())
    SetBarPosition(SeekBarPosition(APTS, strckbrProcess->maximum(), FDuration));
  // A still picture stays up at its end.
  if (!FStill &&
      EndOfMediaReached(lblTime->text().toStdString(), lblDuration->text().toStdString()))
    StopSequence();
}

void TPlayControlFrm::strckbrProcessChange() {
  if (FSettingBar) return;
  SeekOrCue(strckbrProcess->value());
}

// Goes to a place on the bar. With nothing open, the item is first opened paused, so a click on
// the stopped bar shows the picture there and waits for play.
void TPlayControlFrm::SeekOrCue(int Position) {
  if (!FFPlayer) return;
  if (!FPlaying) {
    // Both are tested because FPlaying is set by the player's report and not by OpenItem itself.
    if (!OpenItem(true) || !FPlaying) return;
    // Opening has put the bar back to 0, so the chosen position is restored before the time is
    // worked out.
    SetBarPosition(Position);
  }
  // Without a length a bar position stands for no time.
  if (FStill || FDuration <= 0) return;
  const int64_t Target = SeekBarTime(Position, strckbrProcess->maximum(), FDuration);
  FFPlayer->SeekTo(Target);
  // From now on FFPlayerPosition drops reports that do not follow this target, so the bar does not
  // jump back.
  FFollow.Sought(Target);
  // The label shows the target at once, without waiting for the next report.
  lblTime->setText(Q(PlayTimeCaption(Target)));
}

// Pressed while playing: paused until the release, so a drag shows the pictures it passes.
void TPlayControlFrm::strckbrProcessMouseDown() {
  if (!FFPlayer || !FPlaying) return;
  const TPlayState S = FFPlayer->PlayState();
  // If the user had already paused, nothing is noted and the release leaves the player paused.
  if (S != TPlayState::psPlay && S != TPlayState::psResume) return;
  FFPlayer->PauseOrResume();
  FResumeAfterDrag = true;
}

void TPlayControlFrm::strckbrProcessMouseUp() {
  if (!FResumeAfterDrag) return;
  // Cleared first, so one press gives at most one resume; PauseOrResume is a toggle, and a second
  // call would pause again.
  FResumeAfterDrag = false;
  if (FFPlayer && FPlaying) FFPlayer->PauseOrResume();
}

// Used by the stop button and at the end of the medium. Unlike ResetTimes it leaves the length on
// show, since the item is still the current one.
void TPlayControlFrm::StopSequence() {
  StopAndRepaint();
  sbtbtnCanPlay->show();
  SetBarPosition(0);
  lblTime->setText(QString::fromUtf8(ZeroTime));
  SetPlayPauseImage(PlayImage::Play);
  ResetControlPanelState(false);
  // Must follow the general switch-off, which disables these two as well: play starts the item
  // again, and the bar can pick where to begin.
  btnPlayPause->setEnabled(true);
  strckbrProcess->setEnabled(FItem != nullptr);
}

void TPlayControlFrm::btnStopClick() { StopSequence(); }

void TPlayControlFrm::btnPlayPauseClick() {
  if (!FPlaying) {
    sbtbtnCanPlayClick();
    return;
  }
  if (FFPlayer) FFPlayer->PauseOrResume();
  // The next picture follows from the one shown, not from the player's state. The pause during a
  // drag leaves it alone, so it still fits after the release.
  SetPlayPauseImage(NextPlayPauseImage(FPlayPauseImage));
}

void TPlayControlFrm::btnSilentClick() {
  if (!FFPlayer) return;
  // The state before the click. If it was muted, the sound picture returns, the volume slider is
  // enabled and SetMute(false) follows; otherwise the reverse.
  const bool Muted = FFPlayer->Mute();
  SetSilentImage(Muted ? PlayImage::Sound : PlayImage::Muted);
  strckbrVolumn->setEnabled(Muted);
  FFPlayer->SetMute(!Muted);
}

void TPlayControlFrm::strckbrVolumnChange() {
  if (FFPlayer) FFPlayer->SetAudioVolume(strckbrVolumn->value());
}

void TPlayControlFrm::cbbScreenChange() {
  // The entry's index alone selects the proportion, so the list must keep the order of
  // ProportionCaptions.
  if (FFPlayer) FFPlayer->SetAspectRatio(ProportionAspect(cbbScreen->currentIndex()));
}

void TPlayControlFrm::btnSnapClick() {
  if (!FFPlayer) return;
  // The player overwrites its picture on the next call: this copy is ours.
  const TBitmap24 Picture = FFPlayer->CurrentFrameBitmap();
  // A width of 0 means there is no picture to save, and the click passes without a message.
  if (Picture.Width == 0) return;
  // Without a hub the snapshot goes to the working directory.
  const std::string Folder = PfDataAdapter ? PfDataAdapter->OutputPath : std::string(".");
  const TSnapshotResult R = SaveSnapshot(Picture, Folder);
  if (!R.Written) {
    if (ShowError) ShowError(this, tr("截图保存失败: %1").arg(Q(R.Error)));
    return;
  }
  if (PfDataAdapter) PfDataAdapter->ReplaceLog(tr("截图成功: %1").arg(Q(R.Path)).toStdString());
}

void TPlayControlFrm::SetPlayPauseImage(int Index) {
  // Kept because an icon cannot be asked which picture it is; btnPlayPauseClick works out the next
  // one from this index.
  FPlayPauseImage = Index;
  btnPlayPause->setIcon(PlayControlImage(Index));
}

void TPlayControlFrm::SetSilentImage(int Index) {
  FSilentImage = Index;
  btnSilent->setIcon(PlayControlImage(Index));
}

void TPlayControlFrm::CentreStartButton() {
  // In the 220 by 157 area the 70 pixel button lands at (220 - 70) / 2 = 75 and (157 - 70) / 2 =
  // 43, the half pixel being cut off.
  sbtbtnCanPlay->move((spnlPlay->width() - sbtbtnCanPlay->width()) / 2,
                      (spnlPlay->height() - sbtbtnCanPlay->height()) / 2);
}
