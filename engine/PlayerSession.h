#pragma once
// One playback of one file: the play thread that opens the file, decodes sound and pictures,
// feeds the sound device, shows pictures when the clock reaches them and reports the position.
// TFFPlayer makes one per OpenMedia and talks to it only through the methods below.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/AliveToken.h"
#include "engine/Bitmap24.h"
#include "engine/FFDecoder.h"
#include "engine/FFOrientation.h"
#include "engine/FFRaii.h"
#include "engine/FFSubtitles.h"
#include "engine/PlayState.h"
#include "engine/PlayerAudio.h"
#include "engine/PlayerDisplay.h"

// Position reports on their way to the UI thread. Only the latest is queued at a time (a new one
// replaces the pending one), and it reaches Deliver only while the playback it came from is
// still the player's current one.
class TPositionReports {
 public:
  TPositionReports(std::function<void(int64_t)> Deliver, TAliveWatch Playback)
      : FDeliver(std::move(Deliver)), FPlayback(std::move(Playback)) {}
  // From the play thread.
  void Post(int64_t Pts);

 private:
  struct TLatest {
    std::mutex Lock;
    bool Pending = false;
    int64_t Pts = 0;
  };
  const std::function<void(int64_t)> FDeliver;
  const TAliveWatch FPlayback;
  const std::shared_ptr<TLatest> FLatest = std::make_shared<TLatest>();
};

// Decoding threads for pictures of that size and rate on Cores usable processors: one for
// everything up to 720p at 30 a second, at most 4.
int PictureDecoderThreads(int Width, int Height, double FramesPerSecond, int Cores);

struct TOpenResult {
  bool Done = false;
  bool Ok = false;
  std::string Error;
  int64_t Duration = 0;  // microseconds, 0 unknown
  int FrameWidth = -1;
  int FrameHeight = -1;
};

// One decoding lane, the sound's or the pictures': the stream, its decoder, the packets read
// ahead for it and how far it has got.
struct TDecodeLane {
  const char* What = "";  // "sound" or "picture", for the log
  int Index = -1;         // the stream; -1: the file is played without this lane
  TAVCodecContextPtr Decoder;
  TAVFramePtr Frame = MakeFrame();  // the frame last received
  std::deque<TAVPacketPtr> Packets;
  bool DrainSent = false;  // the decoder has been told that no packets follow
  bool End = false;        // the decoder has given its last frame
  int64_t Landing = -1;    // after a seek: what ends before this is dropped

  bool Active() const { return Index >= 0; }
  // Back to the start of a stream after a seek to Target.
  void Restart(int64_t Target);
};

class TPlaySession {
 public:
  TPlaySession(std::string FileName, TDisplaySink* Sink, TPositionReports Positions, bool Paused,
               float Aspect, int Volume, bool Mute);
  ~TPlaySession();
  // Before Start: the subtitle track the pictures are shown with, as an output burns it in
  // after cutting Crop off.
  void SetBurnTrack(std::optional<TSubtitleTrack> Track, const TCropPixels& Crop = {}) {
    FBurnTrack = std::move(Track);
    FBurnCrop = Crop;
  }
  // Before Start: the sound track played, counted from 0 as the converter counts it (negative:
  // the file's best).
  void SetSoundTrack(int Track) { FSoundTrack = Track; }
  TPlaySession(const TPlaySession&) = delete;
  TPlaySession& operator=(const TPlaySession&) = delete;

  // --- UI side ---
  // Ended runs on the play thread as its last act (it queues a report; it must not wait).
  void Start(std::function<void()> Ended);
  // Returns once opening has finished (well or not); then OpenResult() holds the outcome.
  void WaitOpened();
  TOpenResult OpenResult();
  // The prober opened on the same file during opening; nullptr when it could not load it.
  std::unique_ptr<TFFDecoder> TakeProber();
  // Starts playing after the file-open report, on a screen of that size (0: ask the sink).
  void Play(int ScreenWidth, int ScreenHeight);
  void RequestStop();
  void Join();

  bool Paused() const { return FPaused.load(); }
  void SetPaused(bool Value);
  // False when a seek is still pending.
  bool RequestSeek(int64_t Pts);
  void SetAspect(float Value);
  void SetVolume(int Value) { FVolume.store(Value); }
  void SetMute(bool Value) { FMute.store(Value); }
  void Redisplay();
  TPlayState State() const { return FState.load(); }
  TDisplaySink* Sink() const { return FSink; }
  void SetState(TPlayState Value) { FState.store(Value); }
  // The picture last shown (or due), at its own size; width 0 without one.
  void Snapshot(TBitmap24& Out);

 private:
  static int Interrupt(void* Self);
  void Run();
  bool WaitForGo();

  // Opening, in its order.
  bool Open(TOpenResult& R);
  bool OpenInput(TOpenResult& R);
  bool OpenLanes(TOpenResult& R);
  bool OpenLane(TDecodeLane& Lane, int StreamIndex, std::string& Error);
  void ReadTiming(TOpenResult& R);
  bool OpenSound(TOpenResult& R);
  void Release();

  // The frame-paced loop and its steps.
  void Loop();
  void StartClocks();
  void ExecuteQueuedSeek();
  void FollowPause();
  void FollowSoundSettings();
  void HandleRedisplay();
  bool FillAudio();
  bool WriteVideo();
  void HandleEnd();
  void WaitForWork();

  // The decoding lanes.
  bool ReadPacket();
  bool RunLane(TDecodeLane& Lane);
  bool WantsFrame(TDecodeLane& Lane, bool& Work);
  bool FeedLane(TDecodeLane& Lane);
  void TakeSound();
  void TakePicture();
  int64_t FrameTime(const TDecodeLane& Lane, int64_t Otherwise) const;

  bool PresentVideo();
  void Show(const AVFrame* Frame);
  void DoSeek(int64_t Target);
  int64_t SysClock() const;
  int64_t MasterClock();
  void ReportPosition(bool Force);
  int64_t ToMicroseconds(int64_t Ts, AVRational TimeBase) const;

  const std::string FFileName;
  TDisplaySink* const FSink;
  TPositionReports FPositions;

  // Shared with the UI thread.
  std::mutex FLock;
  std::condition_variable FWake;
  TOpenResult FOpen;
  bool FGo = false;
  int FScreenWidth = 0;
  int FScreenHeight = 0;
  bool FSeekPending = false;
  int64_t FSeekTarget = 0;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FPaused{false};
  std::atomic<float> FAspect{0};
  std::atomic<int> FVolume{128};
  std::atomic<bool> FMute{false};
  std::atomic<bool> FRedisplay{false};
  std::atomic<TPlayState> FState{TPlayState::psPlay};
  std::mutex FFrameLock;
  TAVFramePtr FCurrent;  // under FFrameLock
  std::unique_ptr<TFFDecoder> FProber;
  std::function<void()> FEndedReport;
  std::thread FThread;

  // The play thread's own.
  TAVInputContextPtr FFormat;
  TDecodeLane FVideoLane;  // its Frame is the decoded picture waiting for its time
  TDecodeLane FAudioLane;
  TSwrContextPtr FResampler;
  TSwsContextPtr FScaler;
  std::unique_ptr<TSubtitleBurner> FBurner;  // play thread: the burnt-in subtitles drawn
  std::optional<TSubtitleTrack> FBurnTrack;
  TCropPixels FBurnCrop;
  int FSoundTrack = -1;
  TUprightTurner FUpright;  // play thread: pictures shown upright
  TPlayerAudio FAudio;
  size_t FQueuedBytes = 0;
  bool FDemuxEnd = false;
  bool FHaveNext = false;  // FVideoLane.Frame holds a picture
  int64_t FNextPts = 0;
  bool FShowAnyway = true;  // the first picture after opening or a seek shows even while paused
  bool FDroppedLast = false;
  std::vector<uint8_t> FChunk;  // resampled sound waiting for room in the ring
  bool FHaveChunk = false;
  int64_t FChunkPts = 0;
  int64_t FAudioNextPts = 0;
  int64_t FStartTime = 0;
  int64_t FDuration = 0;
  int64_t FFrameDuration = 40000;
  int64_t FLastVideoEnd = 0;
  bool FAudioMaster = false;
  bool FWasPaused = false;
  bool FAtEnd = false;
  bool FSysWaiting = false;  // the system clock waits for the first picture
  int64_t FSysBasePts = 0;
  std::chrono::steady_clock::time_point FSysBaseTime{};
  int64_t FLastReport = INT64_MIN;
  TBitmap24 FDisplay;
};
