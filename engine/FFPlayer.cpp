#include "engine/FFPlayer.h"

#include <algorithm>
#include <chrono>

#include "engine/Dispatcher.h"
#include "engine/MediaLibraries.h"
#include "engine/PlayerSession.h"

using std::chrono::milliseconds;

TFFPlayer::TFFPlayer() : FDecoder(std::make_unique<TFFDecoder>()) {
  // Players are made on the UI thread; asking for the dispatcher here makes sure the built-in
  // one (when no other is installed) belongs to this thread, not to a play thread that posts
  // the first report.
  GetDispatcher();
}

TFFPlayer::~TFFPlayer() {
  // Reports still queued for this player find it gone.
  FPlayback.Revoke();
  if (FSession) {
    FSession->RequestStop();
    FSession->Join();
    FSession.reset();
  }
}

bool TFFPlayer::LibrariesLoaded() const { return ::LibrariesLoaded(); }

bool TFFPlayer::LoadLibraries(const std::string& Folder) {
  return ::LoadLibraries(Folder, FLastErrorText);
}

bool TFFPlayer::OpenMedia(const std::string& FileName, TDisplaySink* ScreenHandle, bool Paused) {
  StopPlayback(true);
  FDecoder = std::make_unique<TFFDecoder>();
  if (!::LibrariesLoaded()) {
    FLastErrorText = "libav or libsdl not loaded.";
    return false;
  }
  FLastErrorText.clear();
  FPlayback.Renew();
  auto S = std::make_shared<TPlaySession>(FileName, ScreenHandle,
                                          TPositionReports(this, FPlayback.Watch()), Paused,
                                          FAspectRatio, FAudioVolume, FMute);
  FSession = S;
  FSink = ScreenHandle;
  S->Start();
  {
    // Reports queued meanwhile are delivered; user input waits until the open has returned.
    TWaitingCall Waiting;
    Waiting.Until([&](milliseconds T) { return S->WaitOpened(T); }, milliseconds(10));
    Waiting.Deliver();
  }

  if (FSession != S) {
    // A report handler stopped or replaced this playback while it was opening.
    S->RequestStop();
    S->Join();
    FLastErrorText = "Playback of \"" + FileName + "\" was stopped while opening.";
    return false;
  }
  const TOpenResult R = S->OpenResult();
  if (!R.Ok) {
    S->Join();
    FSession.reset();
    FPlayback.Revoke();
    FIdleState = TPlayState::psStop;
    FLastErrorText = R.Error;
    return false;
  }
  if (auto Prober = S->TakeProber()) FDecoder = std::move(Prober);
  FDuration = R.Duration;

  int ScreenWidth = 0, ScreenHeight = 0;
  if (OnFileOpen)
    OnFileOpen(*this, R.Duration, R.FrameWidth, R.FrameHeight, ScreenWidth, ScreenHeight);
  // The handler may have stopped playback or opened another file.
  if (FSession == S) S->Play(ScreenWidth, ScreenHeight);
  return true;
}

void TFFPlayer::StopPlayback(bool WaitForStop) {
  std::shared_ptr<TPlaySession> S = FSession;
  if (!S) return;
  S->RequestStop();
  if (!WaitForStop) return;
  // The play thread notices the request within a few milliseconds and breaks off any reading;
  // the reports it queued meanwhile are delivered while we wait.
  {
    TWaitingCall Waiting;
    int Waits = 0;
    Waiting.Until([&](milliseconds T) { return S->WaitEnded(T) || ++Waits >= 20; },
                  milliseconds(100));
    Waiting.Deliver();
  }
  S->Join();
  // A report handler run above may have stopped it already, or opened another file.
  if (FSession != S) return;
  FSession.reset();
  FPlayback.Revoke();
  FIdleState = TPlayState::psStop;
  if (FSink) FSink->ClearPicture();
}

void TFFPlayer::PauseOrResume() {
  if (!FSession) return;
  const bool Pause = !FSession->Paused();
  FSession->SetPaused(Pause);
  FSession->SetState(Pause ? TPlayState::psPause : TPlayState::psResume);
}

void TFFPlayer::SeekTo(int64_t PTS) {
  if (!FSession) return;
  PTS = std::max<int64_t>(PTS, 0);
  if (FDuration > 0) PTS = std::min(PTS, FDuration);
  FSession->RequestSeek(PTS);
}

const TBitmap24& TFFPlayer::CurrentFrameBitmap() {
  if (FSession)
    FSession->Snapshot(FSnapshot);
  else
    FSnapshot.SetSize(0, 0);
  return FSnapshot;
}

void TFFPlayer::SetAspectRatio(float Value) {
  FAspectRatio = Value;
  if (FSession) FSession->SetAspect(Value);
}

void TFFPlayer::SetAudioVolume(int Value) {
  FAudioVolume = std::clamp(Value, 0, 128);
  if (FSession) FSession->SetVolume(FAudioVolume);
}

void TFFPlayer::SetMute(bool Value) {
  FMute = Value;
  if (FSession) FSession->SetMute(Value);
}

void TFFPlayer::RefreshDisplay() {
  if (FSession) FSession->Redisplay();
}

TPlayState TFFPlayer::PlayState() const { return FSession ? FSession->State() : FIdleState; }

std::string TFFPlayer::FileInfoText() const {
  return FDecoder->FileLoaded() ? FDecoder->FileInfoText() : "file not loaded.";
}

void TFFPlayer::DeliverPosition(int64_t Pts) {
  if (OnPosition) OnPosition(*this, Pts);
}
