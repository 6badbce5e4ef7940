#include "engine/PlayerSession.h"

#include <algorithm>
#include <cmath>

#include "engine/Dispatcher.h"
#include "engine/FFColour.h"
#include "engine/FFInputPolicy.h"
#include "engine/FFLogger.h"
#include "engine/FFSoundTracks.h"
#include "engine/FFStreams.h"
#include "engine/WorkerThreads.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
}

namespace {
using std::chrono::microseconds;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// Sound decoded ahead of the device: enough to ride out a slow picture, little enough that a
// seek or a volume change is heard soon.
constexpr int64_t kAudioAhead = 300000;
// Packets read ahead while looking for the other stream's next packet.
constexpr size_t kQueueLimit = 16 << 20;
// A picture this late is skipped (never two in a row), so slow machines keep up with the sound.
constexpr int64_t kLateLimit = 100000;
constexpr int64_t kReportStep = 10000;
// The longest the play thread sleeps while playing, so the position moves on smoothly.
constexpr int64_t kLongestNap = 40000;

// Pixels a second one decoding thread takes on without falling behind on a slow machine
// (720p at 30 pictures a second).
constexpr double kPixelsPerThread = 1280.0 * 720 * 30;

int64_t Elapsed(steady_clock::time_point Since) {
  return std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - Since).count();
}
}  // namespace

// ---------------------------------------------------------------------------------------------

void TPositionReports::Post(int64_t Pts) {
  bool Queue = false;
  {
    std::lock_guard<std::mutex> L(FLatest->Lock);
    FLatest->Pts = Pts;
    Queue = !FLatest->Pending;
    FLatest->Pending = true;
  }
  if (!Queue) return;
  GetDispatcher().Post([Latest = FLatest, Deliver = FDeliver, Playback = FPlayback] {
    int64_t Pts = 0;
    {
      std::lock_guard<std::mutex> L(Latest->Lock);
      Latest->Pending = false;
      Pts = Latest->Pts;
    }
    if (Playback.Alive()) Deliver(Pts);
  });
}

void TDecodeLane::Restart(int64_t Target) {
  Packets.clear();
  DrainSent = End = false;
  if (Decoder) avcodec_flush_buffers(Decoder.get());
  Landing = Active() ? Target : -1;
}

int PictureDecoderThreads(int Width, int Height, double FramesPerSecond, int Cores) {
  // Unknown rate: as if 30 a second. Frame threads cost CPU of their own (hand-overs, wake-ups,
  // pictures decoded on another core than the one that converts them), so a picture the size
  // of a preview decodes on one; a few keep up with full HD; more only cost memory (two players
  // may run).
  if (!(FramesPerSecond > 0) || FramesPerSecond > 240) FramesPerSecond = 30;
  const double Rate = std::max(Width, 1) * static_cast<double>(std::max(Height, 1)) * FramesPerSecond;
  const int Wanted = static_cast<int>(std::ceil(Rate / kPixelsPerThread));
  return std::clamp(Wanted, 1, std::clamp(Cores, 1, 4));
}

// ---------------------------------------------------------------------------------------------

TPlaySession::TPlaySession(std::string FileName, TDisplaySink* Sink, TPositionReports Positions,
                           bool Paused, float Aspect, int Volume, bool Mute)
    : FFileName(std::move(FileName)),
      FSink(Sink),
      FPositions(std::move(Positions)),
      FPaused(Paused),
      FAspect(Aspect),
      FVolume(Volume),
      FMute(Mute),
      FState(Paused ? TPlayState::psPause : TPlayState::psPlay),
      FCurrent(MakeFrame()) {
  FVideoLane.What = "picture";
  FAudioLane.What = "sound";
}

TPlaySession::~TPlaySession() {
  RequestStop();
  Join();
}

void TPlaySession::Start(std::function<void()> Ended) {
  FEndedReport = std::move(Ended);
  FThread = std::thread([this] { Run(); });
}

void TPlaySession::WaitOpened() {
  std::unique_lock<std::mutex> L(FLock);
  FWake.wait(L, [this] { return FOpen.Done; });
}

TOpenResult TPlaySession::OpenResult() {
  std::lock_guard<std::mutex> L(FLock);
  return FOpen;
}

std::unique_ptr<TFFDecoder> TPlaySession::TakeProber() {
  // The play thread finished with the prober before it published the open result.
  std::lock_guard<std::mutex> L(FLock);
  return std::move(FProber);
}

void TPlaySession::Play(int ScreenWidth, int ScreenHeight) {
  {
    std::lock_guard<std::mutex> L(FLock);
    FScreenWidth = ScreenWidth;
    FScreenHeight = ScreenHeight;
    FGo = true;
  }
  FWake.notify_all();
}

void TPlaySession::RequestStop() {
  {
    std::lock_guard<std::mutex> L(FLock);
    FStop.store(true);
  }
  FWake.notify_all();
}

void TPlaySession::Join() {
  if (FThread.joinable()) FThread.join();
}

void TPlaySession::SetPaused(bool Value) {
  {
    std::lock_guard<std::mutex> L(FLock);
    FPaused.store(Value);
  }
  FWake.notify_all();
}

bool TPlaySession::RequestSeek(int64_t Pts) {
  {
    std::lock_guard<std::mutex> L(FLock);
    if (FSeekPending) return false;
    FSeekPending = true;
    FSeekTarget = Pts;
  }
  FWake.notify_all();
  return true;
}

void TPlaySession::SetAspect(float Value) {
  FAspect.store(Value);
  Redisplay();
}

void TPlaySession::Redisplay() {
  {
    std::lock_guard<std::mutex> L(FLock);
    FRedisplay.store(true);
  }
  FWake.notify_all();
}

void TPlaySession::Snapshot(TBitmap24& Out) {
  std::lock_guard<std::mutex> L(FFrameLock);
  const AVFrame* F = FCurrent.get();
  if (!F->data[0] || F->width <= 0 || F->height <= 0) {
    Out.SetSize(0, 0);
    return;
  }
  TSwsContextPtr Scaler(sws_getContext(F->width, F->height, static_cast<AVPixelFormat>(F->format),
                                       F->width, F->height, AV_PIX_FMT_RGB24, SWS_BICUBIC, nullptr,
                                       nullptr, nullptr));
  if (!Scaler) {
    Out.SetSize(0, 0);
    return;
  }
  MatchScalerToPicture(Scaler.get(), F);
  Out.SetSize(F->width, F->height);
  uint8_t* Dst[4] = {Out.Pixels.data(), nullptr, nullptr, nullptr};
  int DstStride[4] = {Out.Stride, 0, 0, 0};
  if (sws_scale(Scaler.get(), F->data, F->linesize, 0, F->height, Dst, DstStride) <= 0)
    Out.SetSize(0, 0);
}

// ---------------------------------------------------------------------------------------------
// The play thread.

int TPlaySession::Interrupt(void* Self) {
  return static_cast<TPlaySession*>(Self)->FStop.load() ? 1 : 0;
}

void TPlaySession::Run() {
  TOpenResult R;
  const bool Ok = Open(R);
  R.Done = true;
  {
    std::lock_guard<std::mutex> L(FLock);
    FOpen = R;
  }
  FWake.notify_all();
  if (Ok && WaitForGo()) Loop();
  Release();
  if (FEndedReport) FEndedReport();
}

// The UI thread starts playing once its file-open report has been handled; or stops.
bool TPlaySession::WaitForGo() {
  std::unique_lock<std::mutex> L(FLock);
  FWake.wait(L, [this] { return FGo || FStop.load(); });
  return FGo && !FStop.load();
}

int64_t TPlaySession::ToMicroseconds(int64_t Ts, AVRational TimeBase) const {
  return av_rescale_q(Ts, TimeBase, AV_TIME_BASE_Q) - FStartTime;
}

// ---------------------------------------------------------------------------------------------
// Opening.

bool TPlaySession::Open(TOpenResult& R) {
  if (!OpenInput(R) || !OpenLanes(R)) return false;
  ReadTiming(R);
  if (FAudioLane.Active() && !OpenSound(R)) return false;
  // The description the callers show comes from the prober, opened on the same file.
  FProber = std::make_unique<TFFDecoder>();
  if (!FProber->LoadFile(FFileName)) FProber.reset();
  R.Ok = true;
  return true;
}

bool TPlaySession::OpenInput(TOpenResult& R) {
  const std::string Quoted = "\"" + FFileName + "\"";
  AVFormatContext* Raw = avformat_alloc_context();
  if (!Raw) {
    R.Error = "Could not open " + Quoted + ": out of memory";
    return false;
  }
  Raw->interrupt_callback.callback = &TPlaySession::Interrupt;
  Raw->interrupt_callback.opaque = this;
  int E = OpenInputSafely(&Raw, FFileName, nullptr, nullptr);
  if (E < 0) {  // the context was freed
    R.Error = "Could not open " + Quoted + ": " + InputErrorText(E);
    return false;
  }
  FFormat.reset(Raw);
  E = avformat_find_stream_info(Raw, nullptr);
  if (E < 0) {
    R.Error = "Could not read the streams of " + Quoted + ": " + AVErrorText(E);
    return false;
  }
  return true;
}

bool TPlaySession::OpenLane(TDecodeLane& Lane, int StreamIndex, std::string& Error) {
  if (StreamIndex < 0) return false;
  const AVStream* St = FFormat->streams[StreamIndex];
  // Sound needs no more than one thread; pictures as many as their size and rate ask for.
  const bool Video = St->codecpar->codec_type == AVMEDIA_TYPE_VIDEO;
  int Threads = 1;
  if (Video) {
    const AVRational Rate = av_guess_frame_rate(FFormat.get(), const_cast<AVStream*>(St), nullptr);
    Threads = PictureDecoderThreads(St->codecpar->width, St->codecpar->height,
                                    Rate.num > 0 && Rate.den > 0 ? av_q2d(Rate) : 0.0,
                                    UsableCores());
  }
  const int E = OpenStreamDecoder(St, Threads, Lane.Decoder);
  if (E == AVERROR_DECODER_NOT_FOUND) {
    Error = std::string("no decoder for ") + avcodec_get_name(St->codecpar->codec_id);
    return false;
  }
  if (E < 0) {
    Error = AVErrorText(E);
    return false;
  }
  // A picture whose size could not be read (a damaged or absurd header) is never shown; calling
  // it video would report a 0x0 frame that nobody can draw or scale. Sound without a rate or
  // channels cannot be resampled.
  const AVCodecContext* D = Lane.Decoder.get();
  if (Video ? D->width <= 0 || D->height <= 0
            : D->sample_rate <= 0 || D->ch_layout.nb_channels <= 0) {
    Error = Video ? "the picture size is unknown" : "the sound format is unknown";
    Lane.Decoder.reset();
    return false;
  }
  Lane.Index = StreamIndex;
  return true;
}

bool TPlaySession::OpenLanes(TOpenResult& R) {
  const std::string Quoted = "\"" + FFileName + "\"";
  AVFormatContext* Raw = FFormat.get();
  // Cover art inside a sound file is a one-picture stream with no timing: leave it out.
  for (unsigned I = 0; I < Raw->nb_streams; ++I)
    if (Raw->streams[I]->disposition & AV_DISPOSITION_ATTACHED_PIC)
      Raw->streams[I]->discard = AVDISCARD_ALL;
  const int Video = ChooseStream(Raw, AVMEDIA_TYPE_VIDEO);
  int Audio = -1;
  if (FSoundTrack >= 0) {
    Audio = SoundTrackStream(Raw, FSoundTrack);
    // A preview is no output: without that track it plays the file's best one and says so.
    if (Audio < 0)
      EngineLog(TLogLevel::llWarning, "Player: " + Quoted + " has no sound track " +
                                          std::to_string(FSoundTrack + 1) +
                                          "; playing its default one.");
  }
  if (Audio < 0) Audio = ChooseStream(Raw, AVMEDIA_TYPE_AUDIO, {.Related = Video});
  if (Video < 0 && Audio < 0) {
    R.Error = "No audio or video stream in " + Quoted + ".";
    return false;
  }
  std::string VideoError, AudioError;
  OpenLane(FVideoLane, Video, VideoError);
  OpenLane(FAudioLane, Audio, AudioError);
  if (!FVideoLane.Active() && !FAudioLane.Active()) {
    R.Error = "Could not decode " + Quoted + ": " + (VideoError.empty() ? AudioError : VideoError);
    return false;
  }
  if (!VideoError.empty())
    EngineLog(TLogLevel::llWarning, "Player: video of " + Quoted + " not played: " + VideoError);
  if (!AudioError.empty())
    EngineLog(TLogLevel::llWarning, "Player: sound of " + Quoted + " not played: " + AudioError);
  for (unsigned I = 0; I < Raw->nb_streams; ++I)
    if (static_cast<int>(I) != FVideoLane.Index && static_cast<int>(I) != FAudioLane.Index)
      Raw->streams[I]->discard = AVDISCARD_ALL;
  return true;
}

void TPlaySession::ReadTiming(TOpenResult& R) {
  const AVFormatContext* Raw = FFormat.get();
  FStartTime = Raw->start_time != AV_NOPTS_VALUE ? Raw->start_time : 0;
  FDuration = Raw->duration != AV_NOPTS_VALUE && Raw->duration > 0 ? Raw->duration : 0;
  R.Duration = FDuration;
  if (!FVideoLane.Active()) return;
  AVStream* St = Raw->streams[FVideoLane.Index];
  R.FrameWidth = FVideoLane.Decoder->width;
  R.FrameHeight = FVideoLane.Decoder->height;
  FUpright.SetOrientation(StreamOrientation(St));
  UprightSize(FUpright.Orientation(), R.FrameWidth, R.FrameHeight);
  if (FBurnTrack) {
    FBurner = std::make_unique<TSubtitleBurner>();
    if (!FBurner->Open(FFormat.get(), *FBurnTrack, FBurnCrop)) FBurner.reset();
  }
  AVRational Rate = av_guess_frame_rate(FFormat.get(), St, nullptr);
  if (Rate.num > 0 && Rate.den > 0)
    FFrameDuration = av_rescale_q(1, av_inv_q(Rate), AV_TIME_BASE_Q);
  if (FFrameDuration <= 0) FFrameDuration = 40000;
}

// The sound device, and the resampler from the decoder's format to the device's.
bool TPlaySession::OpenSound(TOpenResult& R) {
  const std::string Quoted = "\"" + FFileName + "\"";
  const AVCodecContext* Dec = FAudioLane.Decoder.get();
  std::string SdlError;
  if (!FAudio.Open(Dec->sample_rate, Dec->ch_layout.nb_channels, SdlError)) {
    R.Error = "Could not initialize SDL with ScreenHandle(" +
              std::to_string(reinterpret_cast<uintptr_t>(FSink)) + "): " + SdlError;
    return false;
  }
  if (!FAudio.DeviceError().empty())
    EngineLog(TLogLevel::llWarning, "Player: no sound device for " + Quoted +
                                        ", playing without sound: " + FAudio.DeviceError());
  TAVChannelLayout Out = TAVChannelLayout::Default(FAudio.Channels());
  TAVChannelLayout In = Dec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC
                            ? TAVChannelLayout::Default(Dec->ch_layout.nb_channels)
                            : TAVChannelLayout(Dec->ch_layout);
  SwrContext* Swr = nullptr;
  int E = swr_alloc_set_opts2(&Swr, &Out.Get(), AV_SAMPLE_FMT_S16, FAudio.Rate(), &In.Get(),
                              Dec->sample_fmt, Dec->sample_rate, 0, nullptr);
  FResampler.reset(Swr);
  if (E < 0 || (E = swr_init(Swr)) < 0) {
    R.Error = "Could not convert the sound of " + Quoted + ": " + AVErrorText(E);
    return false;
  }
  FAudioMaster = true;
  return true;
}

void TPlaySession::Release() {
  FAudio.Close();
  FResampler.reset();
  FScaler.reset();
  for (TDecodeLane* Lane : {&FVideoLane, &FAudioLane}) {
    Lane->Packets.clear();
    Lane->Decoder.reset();
    av_frame_unref(Lane->Frame.get());
  }
  FFormat.reset();
}

// ---------------------------------------------------------------------------------------------
// The frame-paced loop: each turn takes the UI thread's requests, keeps the sound device fed,
// shows the picture that is due, notices the end, and sleeps when there was nothing to do.

void TPlaySession::Loop() {
  StartClocks();
  while (!FStop.load()) {
    ExecuteQueuedSeek();
    FollowPause();
    FollowSoundSettings();
    HandleRedisplay();
    bool Work = FillAudio();
    Work |= WriteVideo();
    HandleEnd();
    if (!Work) WaitForWork();
  }
}

void TPlaySession::StartClocks() {
  FWasPaused = FPaused.load();
  FAudio.SetPaused(FWasPaused);
  FAudio.Flush(0);
  FSysBasePts = 0;
  FSysBaseTime = steady_clock::now();
  FSysWaiting = FVideoLane.Active();
  FAudio.Start();
}

void TPlaySession::ExecuteQueuedSeek() {
  int64_t Target = 0;
  {
    std::lock_guard<std::mutex> L(FLock);
    if (!FSeekPending) return;
    Target = FSeekTarget;
  }
  DoSeek(Target);
  std::lock_guard<std::mutex> L(FLock);
  FSeekPending = false;
}

void TPlaySession::FollowPause() {
  const bool P = FPaused.load();
  if (P == FWasPaused) return;
  // The system clock stands still while paused: its base becomes the time reached.
  if (P) {
    FSysBasePts = SysClock();
  } else {
    FSysBaseTime = steady_clock::now();
  }
  FWasPaused = P;
  FAudio.SetPaused(P);
}

void TPlaySession::FollowSoundSettings() {
  FAudio.SetVolume(FVolume.load());
  FAudio.SetMute(FMute.load());
}

void TPlaySession::HandleRedisplay() {
  if (!FRedisplay.exchange(false)) return;
  std::lock_guard<std::mutex> L(FFrameLock);
  if (FCurrent->data[0]) Show(FCurrent.get());
}

bool TPlaySession::FillAudio() { return FAudioLane.Active() && RunLane(FAudioLane); }

bool TPlaySession::WriteVideo() {
  if (!FVideoLane.Active()) return false;
  const bool Decoded = RunLane(FVideoLane);
  return PresentVideo() || Decoded;
}

void TPlaySession::HandleEnd() {
  const bool VideoDone =
      !FVideoLane.Active() || (FVideoLane.End && !FHaveNext && MasterClock() >= FLastVideoEnd);
  const bool AudioDone =
      !FAudioLane.Active() || (FAudioLane.End && !FHaveChunk && FAudio.Drained());
  if (!VideoDone || !AudioDone) {
    ReportPosition(false);
    return;
  }
  if (FAtEnd) return;
  FAtEnd = true;
  ReportPosition(true);
  if (!FPaused.load()) FState.store(TPlayState::psEnd);
}

// Sleeps until the next picture is due, or a request of the UI thread comes.
void TPlaySession::WaitForWork() {
  microseconds Wait = milliseconds(10);
  if (FAtEnd || FWasPaused) {
    Wait = milliseconds(100);
  } else if ((FHaveNext || !FVideoLane.Active()) && !(FAudioLane.Active() && FAudioLane.End)) {
    // Nothing is due before the next picture, or before the sound waiting for the device runs
    // down to half of what is kept ahead: waking sooner (a hundred times a second) only costs
    // processor time. Requests of the UI thread wake it at once anyway.
    int64_t Due = kLongestNap;
    if (FHaveNext) Due = std::min(Due, FNextPts - MasterClock());
    if (FAudioLane.Active()) Due = std::min(Due, FAudio.Buffered() - kAudioAhead / 2);
    // To the microsecond (at least a millisecond): waking a little early finds nothing due and
    // costs a second wake-up (and a position report the picture's repaint cannot take along).
    Wait = microseconds(std::clamp<int64_t>(Due, 1000, kLongestNap));
  }
  std::unique_lock<std::mutex> L(FLock);
  FWake.wait_for(L, Wait, [this] {
    return FStop.load() || FSeekPending || FRedisplay.load() || FPaused.load() != FWasPaused;
  });
}

int64_t TPlaySession::SysClock() const {
  return FWasPaused || FSysWaiting ? FSysBasePts : FSysBasePts + Elapsed(FSysBaseTime);
}

int64_t TPlaySession::MasterClock() {
  if (FAudioMaster) {
    // Once the sound has run out, pictures that remain go on by the system clock.
    if (FVideoLane.Active() && FAudioLane.End && !FHaveChunk && FAudio.Drained()) {
      FAudioMaster = false;
      FSysWaiting = false;
      FSysBasePts = FAudio.Clock();
      FSysBaseTime = steady_clock::now();
    } else {
      return FAudio.Clock();
    }
  }
  return SysClock();
}

void TPlaySession::ReportPosition(bool Force) {
  int64_t Pos = std::max<int64_t>(MasterClock(), 0);
  if (FDuration > 0) Pos = std::min(Pos, FDuration);
  // Without a known length, once the whole file has been read the media ends with what was
  // decoded: a clock that runs on (a late wake-up at the end) is no position in the file.
  else if (FDemuxEnd)
    Pos = std::min(Pos, std::max(FVideoLane.Active() ? FLastVideoEnd : 0,
                                 FAudioLane.Active() ? FAudioNextPts : 0));
  if (FLastReport != INT64_MIN) {
    const int64_t Moved = Pos > FLastReport ? Pos - FLastReport : FLastReport - Pos;
    if (Moved <= kReportStep && !(Force && Moved > 0)) return;
  }
  FLastReport = Pos;
  FPositions.Post(Pos);
}

// ---------------------------------------------------------------------------------------------
// The decoding lanes.

bool TPlaySession::ReadPacket() {
  if (FDemuxEnd || FQueuedBytes > kQueueLimit) return false;
  TAVPacketPtr Pkt = MakePacket();
  const int E = av_read_frame(FFormat.get(), Pkt.get());
  if (E < 0) {
    if (FStop.load()) return false;
    // The end of the file, or a damaged tail: play what was read.
    if (E != AVERROR_EOF)
      EngineLog(TLogLevel::llWarning,
                "Player: reading \"" + FFileName + "\" ended: " + AVErrorText(E));
    FDemuxEnd = true;
    return true;
  }
  for (TDecodeLane* Lane : {&FVideoLane, &FAudioLane})
    if (Lane->Active() && Pkt->stream_index == Lane->Index) {
      FQueuedBytes += Pkt->size;
      Lane->Packets.push_back(std::move(Pkt));
      break;
    }
  return true;
}

// The receive/feed loop of both lanes: frames out of the decoder while the lane wants them,
// packets in whenever the decoder asks for input, until the lane ends or has to wait for the
// file. True when it did anything.
bool TPlaySession::RunLane(TDecodeLane& Lane) {
  bool Work = false;
  while (!Lane.End && !FStop.load() && WantsFrame(Lane, Work)) {
    const int E = avcodec_receive_frame(Lane.Decoder.get(), Lane.Frame.get());
    if (E == 0) {
      Work = true;
      if (&Lane == &FAudioLane)
        TakeSound();
      else
        TakePicture();
    } else if (E != AVERROR(EAGAIN)) {
      if (E != AVERROR_EOF)
        EngineLog(TLogLevel::llWarning,
                  std::string("Player: ") + Lane.What + " decoding failed: " + AVErrorText(E));
      Lane.End = true;
      return true;
    } else if (FeedLane(Lane)) {
      Work = true;
    } else {
      break;
    }
  }
  return Work;
}

// The sound lane wants frames while the device has less than kAudioAhead waiting (after handing
// it what was resampled before); the picture lane while no picture waits for its time.
bool TPlaySession::WantsFrame(TDecodeLane& Lane, bool& Work) {
  if (&Lane != &FAudioLane) return !FHaveNext;
  if (FHaveChunk) {
    if (!FAudio.Push(FChunk.data(), FChunk.size(), FChunkPts)) return false;
    FHaveChunk = false;
    Work = true;
  }
  return FAudio.Buffered() < kAudioAhead;
}

// The decoder wants input: the lane's next packet, the end of the input, or more reading.
// False when nothing can be read yet.
bool TPlaySession::FeedLane(TDecodeLane& Lane) {
  if (!Lane.Packets.empty()) {
    TAVPacketPtr Pkt = std::move(Lane.Packets.front());
    Lane.Packets.pop_front();
    FQueuedBytes -= Pkt->size;
    avcodec_send_packet(Lane.Decoder.get(), Pkt.get());  // a damaged packet is skipped
    return true;
  }
  if (!FDemuxEnd) return ReadPacket();
  if (Lane.DrainSent) {
    Lane.End = true;
  } else {
    avcodec_send_packet(Lane.Decoder.get(), nullptr);
    Lane.DrainSent = true;
  }
  return true;
}

int64_t TPlaySession::FrameTime(const TDecodeLane& Lane, int64_t Otherwise) const {
  const int64_t Ts = Lane.Frame->best_effort_timestamp;
  return Ts != AV_NOPTS_VALUE ? ToMicroseconds(Ts, Lane.Decoder->pkt_timebase) : Otherwise;
}

// A decoded piece of sound becomes a chunk for the device, unless a seek lands after it.
void TPlaySession::TakeSound() {
  AVFrame* F = FAudioLane.Frame.get();
  const int64_t Pts = FrameTime(FAudioLane, FAudioNextPts);
  const int64_t Length =
      F->sample_rate > 0 ? static_cast<int64_t>(F->nb_samples) * 1000000 / F->sample_rate : 0;
  FAudioNextPts = Pts + Length;
  if (FAudioLane.Landing >= 0) {
    if (Pts + Length <= FAudioLane.Landing) {
      av_frame_unref(F);
      return;
    }
    FAudioLane.Landing = -1;
  }
  const int OutMax = swr_get_out_samples(FResampler.get(), F->nb_samples);
  if (OutMax <= 0) {
    av_frame_unref(F);
    return;
  }
  FChunk.resize(static_cast<size_t>(OutMax) * FAudio.BytesPerSample());
  uint8_t* Out[1] = {FChunk.data()};
  const int Got = swr_convert(FResampler.get(), Out, OutMax,
                              const_cast<const uint8_t**>(F->extended_data), F->nb_samples);
  av_frame_unref(F);
  if (Got <= 0) return;
  FChunk.resize(static_cast<size_t>(Got) * FAudio.BytesPerSample());
  FChunkPts = Pts;
  FHaveChunk = true;
}

// A decoded picture waits for its time, unless a seek lands after it.
void TPlaySession::TakePicture() {
  AVFrame* F = FVideoLane.Frame.get();
  const int64_t Pts = FrameTime(FVideoLane, FLastVideoEnd);
  if (FVideoLane.Landing >= 0) {
    if (Pts + FFrameDuration / 2 < FVideoLane.Landing) {
      FLastVideoEnd = Pts + FFrameDuration;
      av_frame_unref(F);
      return;
    }
    FVideoLane.Landing = -1;
  }
  FUpright.Turn(F);
  if (FBurner) FBurner->Draw(F, Pts);
  FNextPts = Pts;
  FHaveNext = true;
}

bool TPlaySession::PresentVideo() {
  if (!FHaveNext) return false;
  const bool Anyway = FShowAnyway;
  if (FWasPaused && !Anyway) return false;
  const int64_t Clock = MasterClock();
  if (!Anyway && FNextPts > Clock) return false;

  if (FSysWaiting && !FAudioMaster) {
    // Without sound, time starts when the first picture is up, however long decoding it took.
    FSysWaiting = false;
    FSysBasePts = FNextPts;
    FSysBaseTime = steady_clock::now();
  }
  const bool Late = !Anyway && !FDroppedLast && Clock - FNextPts > kLateLimit;
  {
    // The picture becomes the current one before it reaches the screen, so that a snapshot
    // taken as soon as the screen shows it gets this picture.
    std::lock_guard<std::mutex> L(FFrameLock);
    av_frame_unref(FCurrent.get());
    av_frame_move_ref(FCurrent.get(), FVideoLane.Frame.get());
    // Only pictures that reach the screen are converted.
    if (!Late) Show(FCurrent.get());
  }
  FDroppedLast = Late;
  FShowAnyway = false;
  FLastVideoEnd = FNextPts + FFrameDuration;
  FHaveNext = false;
  return true;
}

void TPlaySession::Show(const AVFrame* Frame) {
  if (!FSink || Frame->width <= 0 || Frame->height <= 0) return;
  int W = 0, H = 0;
  {
    std::lock_guard<std::mutex> L(FLock);
    W = FScreenWidth;
    H = FScreenHeight;
  }
  if (W <= 0 || H <= 0) FSink->ScreenSize(W, H);
  const AVRational Sar = Frame->sample_aspect_ratio;
  const double SampleAspect = Sar.num > 0 && Sar.den > 0 ? av_q2d(Sar) : 1.0;
  const TDisplayRect Target =
      AspectRectangle(W, H, Frame->width, Frame->height, FAspect.load(), SampleAspect);
  if (Target.Empty()) return;
  const auto Format = static_cast<AVPixelFormat>(Frame->format);
  // Straight into the sink's own 32-bit buffer where it lends one; not for a picture with an
  // alpha channel, whose alpha would land in the byte the screen takes as opaque.
  const AVPixFmtDescriptor* Desc = av_pix_fmt_desc_get(Format);
  const bool HasAlpha = Desc && (Desc->flags & AV_PIX_FMT_FLAG_ALPHA);
  TDisplaySink::TPictureBuffer Lent;
  if (!HasAlpha) Lent = FSink->PictureBuffer(Target.Width, Target.Height);
  const bool Direct = Lent.Pixels != nullptr;
  uint8_t* Dst[4] = {nullptr, nullptr, nullptr, nullptr};
  int DstStride[4] = {0, 0, 0, 0};
  if (Direct) {
    Dst[0] = Lent.Pixels;
    DstStride[0] = Lent.Stride;
  } else {
    if (FDisplay.Width != Target.Width || FDisplay.Height != Target.Height)
      FDisplay.SetSize(Target.Width, Target.Height);
    Dst[0] = FDisplay.Pixels.data();
    DstStride[0] = FDisplay.Stride;
  }
  // The cheapest exact conversion: at the picture's own size no filter at all (swscale's
  // unscaled converters), otherwise the fast bilinear one, which costs well under half of the
  // full bilinear filter at the preview's sizes.
  const bool SameSize = Target.Width == Frame->width && Target.Height == Frame->height;
  FScaler.reset(sws_getCachedContext(FScaler.release(), Frame->width, Frame->height, Format,
                                     Target.Width, Target.Height,
                                     Direct ? AV_PIX_FMT_RGB32 : AV_PIX_FMT_RGB24,
                                     SameSize ? SWS_POINT : SWS_FAST_BILINEAR, nullptr, nullptr,
                                     nullptr));
  if (!FScaler) return;
  MatchScalerToPicture(FScaler.get(), Frame);
  if (sws_scale(FScaler.get(), Frame->data, Frame->linesize, 0, Frame->height, Dst, DstStride) <= 0)
    return;
  // A stopped playback's screen is cleared once it has ended; a picture from now on would
  // only flash up before that.
  if (FStop.load()) return;
  if (Direct)
    FSink->PresentBuffer(Target);
  else
    FSink->ShowPicture(FDisplay, Target);
}

void TPlaySession::DoSeek(int64_t Target) {
  // Land on the key frame before the target, then drop what decodes before it, so the position
  // after a seek is the one asked for.
  const int E = av_seek_frame(FFormat.get(), -1, Target + FStartTime, AVSEEK_FLAG_BACKWARD);
  if (E < 0) {
    EngineLog(TLogLevel::llWarning, "Player: seek failed: " + AVErrorText(E));
    return;
  }
  FQueuedBytes = 0;
  FDemuxEnd = false;
  FVideoLane.Restart(Target);
  FAudioLane.Restart(Target);
  if (FAudioLane.Active()) FAudioMaster = true;
  if (FResampler) swr_init(FResampler.get());
  av_frame_unref(FVideoLane.Frame.get());
  FHaveNext = false;
  FHaveChunk = false;
  FDroppedLast = false;
  FShowAnyway = true;
  FAudioNextPts = Target;
  FLastVideoEnd = Target;
  FAudio.Flush(Target);
  FSysBasePts = Target;
  FSysBaseTime = steady_clock::now();
  FSysWaiting = FVideoLane.Active();
  FLastReport = INT64_MIN;
  if (FAtEnd) {
    FAtEnd = false;
    TPlayState Was = TPlayState::psEnd;
    FState.compare_exchange_strong(Was, TPlayState::psPlay);
  }
}
