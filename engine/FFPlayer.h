#pragma once
// The player: plays one media file with sound, its pictures going to a display sink, on threads
// of its own. Each player opens its own sound device, so the preview panel's player and the
// effects editor's can exist at the same time. Its reports reach the UI thread through the
// engine's dispatcher. All methods are called on the UI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/AliveToken.h"
#include "engine/Bitmap24.h"
#include "engine/FFDecoder.h"
#include "engine/FFOptions.h"
#include "engine/PlayState.h"
#include "engine/PlayerDisplay.h"

class TPlaySession;

class TFFPlayer {
 public:
  TFFPlayer();
  ~TFFPlayer();
  TFFPlayer(const TFFPlayer&) = delete;
  TFFPlayer& operator=(const TFFPlayer&) = delete;

  bool LibrariesLoaded() const;
  // False leaves the reason in LastErrorText.
  bool LoadLibraries(const std::string& Folder);

  // Stops any playback, opens FileName (UTF-8), raises OnFileOpen before it returns, and plays
  // into ScreenHandle (nullptr: sound and position reports only). It waits for the file to open
  // but runs no queued report meanwhile (the play thread never waits for the UI thread, so the
  // wait is short). False leaves the reason in LastErrorText.
  bool OpenMedia(const std::string& FileName, TDisplaySink* ScreenHandle, bool Paused = false);
  // Asks playback to stop and returns at once: the state is psStop from now on and no further
  // report of that playback arrives. Its end comes later as a queued report, which releases its
  // thread and sound device and clears its screen (unless a newer playback uses that screen).
  void StopPlayback();
  // True while a stopped playback has not yet come to its end.
  bool Stopping() const { return !FEnding.empty(); }
  // Pauses or resumes; nothing without an open file.
  void PauseOrResume();
  // Asynchronous; PTS (microseconds from the start) is limited to the duration. Ignored while
  // another seek is pending.
  void SeekTo(int64_t PTS);

  // The current picture at the video's own size; width 0 without one. Owned by the player and
  // overwritten by the next call: callers copy it.
  const TBitmap24& CurrentFrameBitmap();

  // 0: the video's own proportions, negative: fill the screen, positive: width / height.
  float AspectRatio() const { return FAspectRatio; }
  void SetAspectRatio(float Value);
  // The subtitle track drawn into the pictures from the next OpenMedia on (none: nothing), on
  // the part of the picture an output keeps after cutting Crop off.
  void SetBurnSubtitle(std::optional<TSubtitleTrack> Track, const TCropPixels& Crop = {}) {
    FBurnTrack = std::move(Track);
    FBurnCrop = Crop;
  }
  // The sound track played from the next OpenMedia on, counted from 0 as the converter's
  // TInputOptions::AudioTrack (negative: the file's best). A file without it plays its best.
  void SetSoundTrack(int Track) { FSoundTrack = Track; }
  int SoundTrack() const { return FSoundTrack; }
  // 0..128, default 128.
  int AudioVolume() const { return FAudioVolume; }
  void SetAudioVolume(int Value);
  bool Mute() const { return FMute; }
  void SetMute(bool Value);
  // The screen changed size: shows the current picture again (also while paused).
  void RefreshDisplay();

  // psPlay before any playback.
  TPlayState PlayState() const;
  std::string LastErrorText() const { return FLastErrorText; }
  // The prober's description of the open file, or "file not loaded.".
  std::string FileInfoText() const;
  // The prober opened on the current file (FileLoaded false without one).
  const TFFDecoder& Decoder() const { return *FDecoder; }

  // Inside OpenMedia: duration (0 when unknown), frame size (-1 without video); the handler may
  // set the screen size, left at 0 the sink's own size is used.
  std::function<void(TFFPlayer& Sender, int64_t ADuration, int AFrameWidth, int AFrameHeight,
                     int& AScreenWidth, int& AScreenHeight)>
      OnFileOpen;
  // Position from the start of the media, when it moved more than 10000 us since the last report.
  std::function<void(TFFPlayer& Sender, int64_t APTS)> OnPosition;

 private:
  void DeliverPosition(int64_t Pts);
  // The play thread of session Serial has ended (a queued report on the UI thread).
  void SessionEnded(uint64_t Serial);

  // A playback asked to stop, until its end report arrives.
  struct TEnding {
    uint64_t Serial;
    std::shared_ptr<TPlaySession> Session;
    TDisplaySink* Sink;
  };

  std::shared_ptr<TPlaySession> FSession;
  uint64_t FSerial = 0;  // of FSession
  uint64_t FSerials = 0;
  std::vector<TEnding> FEnding;
  // Stands while the player exists: end reports queued for a gone player do nothing.
  TAliveToken FLife;
  // Stands for the current playback: renewed for each one and revoked when it is over, so
  // reports still queued from an earlier playback (or for a gone player) are dropped.
  TAliveToken FPlayback;
  std::unique_ptr<TFFDecoder> FDecoder;
  TPlayState FIdleState = TPlayState::psPlay;
  TDisplaySink* FSink = nullptr;
  int64_t FDuration = 0;
  std::string FLastErrorText;
  float FAspectRatio = 0;
  std::optional<TSubtitleTrack> FBurnTrack;
  TCropPixels FBurnCrop;
  int FSoundTrack = -1;
  int FAudioVolume = 128;
  bool FMute = false;
  TBitmap24 FSnapshot;
};
