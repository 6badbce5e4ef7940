#pragma once
// One playback of one file: the play thread that opens the file, decodes sound and pictures,
// feeds the sound device, shows pictures when the clock reaches them and reports the position.
// TFFPlayer makes one per OpenMedia and talks to it only through the methods below.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/Bitmap24.h"
#include "engine/FFDecoder.h"
#include "engine/FFOrientation.h"
#include "engine/FFPlayer.h"
#include "engine/FFRaii.h"
#include "engine/PlayerAudio.h"
#include "engine/PlayerDisplay.h"

// The slot through which position reports travel to the UI thread. It outlives the player (a
// queued report may still hold it), so the player detaches itself when it goes.
struct TPlayerEvents {
  std::mutex Lock;
  TFFPlayer* Player = nullptr;
  bool Pending = false;
  uint64_t Session = 0;
  int64_t Pts = 0;

  // From the play thread: the report replaces a pending one; only one is queued at a time.
  static void PostPosition(const std::shared_ptr<TPlayerEvents>& Events, uint64_t Session,
                           int64_t Pts);
  void Deliver();
};

struct TOpenResult {
  bool Done = false;
  bool Ok = false;
  std::string Error;
  int64_t Duration = 0;  // microseconds, 0 unknown
  int FrameWidth = -1;
  int FrameHeight = -1;
};

class TPlaySession {
 public:
  TPlaySession(std::string FileName, TDisplaySink* Sink, std::shared_ptr<TPlayerEvents> Events,
               uint64_t Id, bool Paused, float Aspect, int Volume, bool Mute);
  ~TPlaySession();
  TPlaySession(const TPlaySession&) = delete;
  TPlaySession& operator=(const TPlaySession&) = delete;

  // --- UI side ---
  void Start();
  // True once opening has finished (well or not); then OpenResult() holds the outcome.
  bool WaitOpened(std::chrono::milliseconds Timeout);
  TOpenResult OpenResult();
  // The prober opened on the same file during opening; nullptr when it could not load it.
  std::unique_ptr<TFFDecoder> TakeProber();
  // Starts playing after the file-open report, on a screen of that size (0: ask the sink).
  void Play(int ScreenWidth, int ScreenHeight);
  void RequestStop();
  bool WaitEnded(std::chrono::milliseconds Timeout);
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
  void SetState(TPlayState Value) { FState.store(Value); }
  // The picture last shown (or due), at its own size; width 0 without one.
  void Snapshot(TBitmap24& Out);

 private:
  static int Interrupt(void* Self);
  void Run();
  bool Open(TOpenResult& R);
  bool OpenDecoder(int StreamIndex, TAVCodecContextPtr& Decoder, std::string& Error);
  void Loop();
  void Release();

  bool ReadPacket();
  bool FeedAudio();
  bool DecodeVideo();
  bool PresentVideo();
  void Show(const AVFrame* Frame);
  void DoSeek(int64_t Target);
  void FollowPause();
  int64_t SysClock() const;
  int64_t MasterClock();
  void ReportPosition(bool Force);
  int64_t ToMicroseconds(int64_t Ts, AVRational TimeBase) const;

  const std::string FFileName;
  TDisplaySink* const FSink;
  const std::shared_ptr<TPlayerEvents> FEvents;
  const uint64_t FId;

  // Shared with the UI thread.
  std::mutex FLock;
  std::condition_variable FWake;
  TOpenResult FOpen;
  bool FGo = false;
  bool FEnded = false;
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
  std::thread FThread;

  // The play thread's own.
  TAVInputContextPtr FFormat;
  int FVideoIndex = -1;
  int FAudioIndex = -1;
  TAVCodecContextPtr FVideoDecoder;
  TAVCodecContextPtr FAudioDecoder;
  TSwrContextPtr FResampler;
  TSwsContextPtr FScaler;
  TUprightTurner FUpright;  // play thread: pictures shown upright
  TPlayerAudio FAudio;
  std::deque<TAVPacketPtr> FVideoPackets;
  std::deque<TAVPacketPtr> FAudioPackets;
  size_t FQueuedBytes = 0;
  bool FDemuxEnd = false;
  bool FVideoDrainSent = false;
  bool FAudioDrainSent = false;
  bool FVideoEnd = false;
  bool FAudioEnd = false;
  TAVFramePtr FNext;  // decoded picture waiting for its time
  bool FHaveNext = false;
  int64_t FNextPts = 0;
  bool FShowAnyway = true;  // the first picture after opening or a seek shows even while paused
  bool FDroppedLast = false;
  TAVFramePtr FAudioFrame;
  std::vector<uint8_t> FChunk;  // resampled sound waiting for room in the ring
  bool FHaveChunk = false;
  int64_t FChunkPts = 0;
  int64_t FAudioNextPts = 0;
  int64_t FVideoLanding = -1;  // after a seek: drop what comes before
  int64_t FAudioLanding = -1;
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
