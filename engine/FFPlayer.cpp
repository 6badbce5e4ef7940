#include "engine/FFPlayer.h"

#include <algorithm>

#include "engine/Dispatcher.h"
#include "engine/MediaLibraries.h"
#include "engine/PlayerSession.h"

TFFPlayer::TFFPlayer() : FDecoder(std::make_unique<TFFDecoder>()) {
  // Players are made on the UI thread; asking for the dispatcher here makes sure the built-in
  // one (when no other is installed) belongs to this thread, not to a play thread that posts
  // the first report.
  GetDispatcher();
}

TFFPlayer::~TFFPlayer() {
  // Reports still queued for this player find it gone. The play threads never wait for the UI
  // thread, so joining them here cannot hang on it.
  FLife.Revoke();
  FPlayback.Revoke();
  if (FSession) FSession->RequestStop();
  for (auto& E : FEnding) E.Session->Join();
  if (FSession) FSession->Join();
}

bool TFFPlayer::LibrariesLoaded() const { return ::LibrariesLoaded(); }

bool TFFPlayer::LoadLibraries(const std::string& Folder) {
  return ::LoadLibraries(Folder, FLastErrorText);
}

bool TFFPlayer::OpenMedia(const std::string& FileName, TDisplaySink* ScreenHandle, bool Paused) {
  StopPlayback();
  FDecoder = std::make_unique<TFFDecoder>();
  if (!::LibrariesLoaded()) {
    FLastErrorText = "libav or libsdl not loaded.";
    return false;
  }
  FLastErrorText.clear();
  FPlayback.Renew();
  auto S = std::make_shared<TPlaySession>(
      FileName, ScreenHandle,
      TPositionReports([this](int64_t Pts) { DeliverPosition(Pts); }, FPlayback.Watch()), Paused,
      FAspectRatio, FAudioVolume, FMute);
  S->SetBurnTrack(FBurnTrack, FBurnCrop);
  S->SetSoundTrack(FSoundTrack);
  FSession = S;
  FSerial = ++FSerials;
  FSink = ScreenHandle;
  S->Start([this, Serial = FSerial, Life = FLife.Watch()] {
    GetDispatcher().Post(Life.Guard([this, Serial] { SessionEnded(Serial); }));
  });
  // Opening is the play thread's first step and needs nothing from this thread.
  S->WaitOpened();

  const TOpenResult R = S->OpenResult();
  if (!R.Ok) {
    // Its thread ends right after opening; its end report then finds it gone.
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

void TFFPlayer::StopPlayback() {
  if (!FSession) return;
  FSession->RequestStop();
  FEnding.push_back({FSerial, std::move(FSession), FSink});
  FSession.reset();
  FPlayback.Revoke();
  FIdleState = TPlayState::psStop;
}

void TFFPlayer::SessionEnded(uint64_t Serial) {
  const auto It = std::find_if(FEnding.begin(), FEnding.end(),
                               [Serial](const TEnding& E) { return E.Serial == Serial; });
  if (It == FEnding.end()) return;  // it failed to open, and OpenMedia has settled it
  const TEnding Ended = std::move(*It);
  FEnding.erase(It);
  Ended.Session->Join();
  // A newer playback on the same screen paints it itself.
  if (Ended.Sink && !(FSession && FSink == Ended.Sink)) Ended.Sink->ClearPicture();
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
