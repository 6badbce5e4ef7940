#include "engine/PlayerSession.h"

#include <algorithm>

#include "engine/Dispatcher.h"
#include "engine/FFLogger.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
}

namespace {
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

int64_t Elapsed(steady_clock::time_point Since) {
  return std::chrono::duration_cast<std::chrono::microseconds>(steady_clock::now() - Since).count();
}
}  // namespace

// ---------------------------------------------------------------------------------------------

void TPlayerEvents::PostPosition(const std::shared_ptr<TPlayerEvents>& Events, uint64_t Session,
                                 int64_t Pts) {
  bool Queue = false;
  {
    std::lock_guard<std::mutex> L(Events->Lock);
    Events->Session = Session;
    Events->Pts = Pts;
    Queue = !Events->Pending;
    Events->Pending = true;
  }
  if (Queue) GetDispatcher().Post([Events] { Events->Deliver(); });
}

void TPlayerEvents::Deliver() {
  TFFPlayer* Target = nullptr;
  uint64_t S = 0;
  int64_t P = 0;
  {
    std::lock_guard<std::mutex> L(Lock);
    Pending = false;
    Target = Player;
    S = Session;
    P = Pts;
  }
  if (Target) Target->DeliverPosition(S, P);
}

// ---------------------------------------------------------------------------------------------

TPlaySession::TPlaySession(std::string FileName, TDisplaySink* Sink,
                           std::shared_ptr<TPlayerEvents> Events, uint64_t Id, bool Paused,
                           float Aspect, int Volume, bool Mute)
    : FFileName(std::move(FileName)),
      FSink(Sink),
      FEvents(std::move(Events)),
      FId(Id),
      FPaused(Paused),
      FAspect(Aspect),
      FVolume(Volume),
      FMute(Mute),
      FState(Paused ? TPlayState::psPause : TPlayState::psPlay),
      FCurrent(MakeFrame()),
      FNext(MakeFrame()),
      FAudioFrame(MakeFrame()) {}

TPlaySession::~TPlaySession() {
  RequestStop();
  Join();
}

void TPlaySession::Start() {
  FThread = std::thread([this] { Run(); });
}

bool TPlaySession::WaitOpened(milliseconds Timeout) {
  std::unique_lock<std::mutex> L(FLock);
  return FWake.wait_for(L, Timeout, [this] { return FOpen.Done; });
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

bool TPlaySession::WaitEnded(milliseconds Timeout) {
  std::unique_lock<std::mutex> L(FLock);
  return FWake.wait_for(L, Timeout, [this] { return FEnded; });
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
  if (Ok) {
    bool Go = false;
    {
      std::unique_lock<std::mutex> L(FLock);
      FWake.wait(L, [this] { return FGo || FStop.load(); });
      Go = FGo && !FStop.load();
    }
    if (Go) Loop();
  }
  Release();
  {
    std::lock_guard<std::mutex> L(FLock);
    FEnded = true;
  }
  FWake.notify_all();
}

int64_t TPlaySession::ToMicroseconds(int64_t Ts, AVRational TimeBase) const {
  return av_rescale_q(Ts, TimeBase, AV_TIME_BASE_Q) - FStartTime;
}

bool TPlaySession::OpenDecoder(int StreamIndex, TAVCodecContextPtr& Decoder, std::string& Error) {
  AVStream* St = FFormat->streams[StreamIndex];
  const AVCodec* Codec = avcodec_find_decoder(St->codecpar->codec_id);
  if (!Codec) {
    Error = std::string("no decoder for ") + avcodec_get_name(St->codecpar->codec_id);
    return false;
  }
  TAVCodecContextPtr Ctx(avcodec_alloc_context3(Codec));
  if (!Ctx) {
    Error = "out of memory";
    return false;
  }
  int E = avcodec_parameters_to_context(Ctx.get(), St->codecpar);
  if (E < 0) {
    Error = AVErrorText(E);
    return false;
  }
  Ctx->pkt_timebase = St->time_base;
  // A few threads keep up with full HD pictures; more only cost memory (two players may run).
  // Sound needs no more than one.
  const int Cores = static_cast<int>(std::thread::hardware_concurrency());
  Ctx->thread_count = Codec->type == AVMEDIA_TYPE_VIDEO ? std::clamp(Cores, 1, 4) : 1;
  E = avcodec_open2(Ctx.get(), Codec, nullptr);
  if (E < 0) {
    Error = AVErrorText(E);
    return false;
  }
  Decoder = std::move(Ctx);
  return true;
}

bool TPlaySession::Open(TOpenResult& R) {
  const std::string Quoted = "\"" + FFileName + "\"";
  AVFormatContext* Raw = avformat_alloc_context();
  if (!Raw) {
    R.Error = "Could not open " + Quoted + ": out of memory";
    return false;
  }
  Raw->interrupt_callback.callback = &TPlaySession::Interrupt;
  Raw->interrupt_callback.opaque = this;
  int E = avformat_open_input(&Raw, FFileName.c_str(), nullptr, nullptr);
  if (E < 0) {  // avformat_open_input freed the context
    R.Error = "Could not open " + Quoted + ": " + AVErrorText(E);
    return false;
  }
  FFormat.reset(Raw);
  E = avformat_find_stream_info(Raw, nullptr);
  if (E < 0) {
    R.Error = "Could not read the streams of " + Quoted + ": " + AVErrorText(E);
    return false;
  }

  // Cover art inside a sound file is a one-picture stream with no timing: leave it out.
  for (unsigned I = 0; I < Raw->nb_streams; ++I) {
    AVStream* St = Raw->streams[I];
    if (St->disposition & AV_DISPOSITION_ATTACHED_PIC) St->discard = AVDISCARD_ALL;
  }
  int Video = av_find_best_stream(Raw, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (Video >= 0 && (Raw->streams[Video]->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
    Video = -1;
    for (unsigned I = 0; I < Raw->nb_streams && Video < 0; ++I) {
      AVStream* St = Raw->streams[I];
      if (St->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
          !(St->disposition & AV_DISPOSITION_ATTACHED_PIC))
        Video = static_cast<int>(I);
    }
  }
  int Audio = av_find_best_stream(Raw, AVMEDIA_TYPE_AUDIO, -1, Video, nullptr, 0);
  if (Video < 0 && Audio < 0) {
    R.Error = "No audio or video stream in " + Quoted + ".";
    return false;
  }

  std::string VideoError, AudioError;
  if (Video >= 0 && !OpenDecoder(Video, FVideoDecoder, VideoError)) Video = -1;
  // A picture whose size could not be read (a damaged or absurd header) is never shown; calling
  // it video would report a 0x0 frame that nobody can draw or scale.
  if (Video >= 0 && (FVideoDecoder->width <= 0 || FVideoDecoder->height <= 0)) {
    VideoError = "the picture size is unknown";
    FVideoDecoder.reset();
    Video = -1;
  }
  if (Audio >= 0 && !OpenDecoder(Audio, FAudioDecoder, AudioError)) Audio = -1;
  if (Video < 0 && Audio < 0) {
    R.Error = "Could not decode " + Quoted + ": " + (VideoError.empty() ? AudioError : VideoError);
    return false;
  }
  if (!VideoError.empty())
    EngineLog(TLogLevel::llWarning, "Player: video of " + Quoted + " not played: " + VideoError);
  if (!AudioError.empty())
    EngineLog(TLogLevel::llWarning, "Player: sound of " + Quoted + " not played: " + AudioError);
  FVideoIndex = Video;
  FAudioIndex = Audio;
  for (unsigned I = 0; I < Raw->nb_streams; ++I)
    if (static_cast<int>(I) != Video && static_cast<int>(I) != Audio)
      Raw->streams[I]->discard = AVDISCARD_ALL;

  FStartTime = Raw->start_time != AV_NOPTS_VALUE ? Raw->start_time : 0;
  FDuration = Raw->duration != AV_NOPTS_VALUE && Raw->duration > 0 ? Raw->duration : 0;
  R.Duration = FDuration;

  if (Video >= 0) {
    AVStream* St = Raw->streams[Video];
    R.FrameWidth = FVideoDecoder->width;
    R.FrameHeight = FVideoDecoder->height;
    FUpright.SetOrientation(StreamOrientation(St));
    UprightSize(FUpright.Orientation(), R.FrameWidth, R.FrameHeight);
    AVRational Rate = av_guess_frame_rate(Raw, St, nullptr);
    if (Rate.num > 0 && Rate.den > 0)
      FFrameDuration = av_rescale_q(1, av_inv_q(Rate), AV_TIME_BASE_Q);
    if (FFrameDuration <= 0) FFrameDuration = 40000;
  }

  if (Audio >= 0) {
    std::string SdlError;
    if (!FAudio.Open(FAudioDecoder->sample_rate, FAudioDecoder->ch_layout.nb_channels, SdlError)) {
      R.Error = "Could not initialize SDL with ScreenHandle(" +
                std::to_string(reinterpret_cast<uintptr_t>(FSink)) + "): " + SdlError;
      return false;
    }
    if (!FAudio.DeviceError().empty())
      EngineLog(TLogLevel::llWarning, "Player: no sound device for " + Quoted +
                                          ", playing without sound: " + FAudio.DeviceError());
    AVChannelLayout OutLayout;
    av_channel_layout_default(&OutLayout, FAudio.Channels());
    AVChannelLayout InLayout;
    if (FAudioDecoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
      av_channel_layout_default(&InLayout, FAudioDecoder->ch_layout.nb_channels);
    else
      av_channel_layout_copy(&InLayout, &FAudioDecoder->ch_layout);
    SwrContext* Swr = nullptr;
    E = swr_alloc_set_opts2(&Swr, &OutLayout, AV_SAMPLE_FMT_S16, FAudio.Rate(), &InLayout,
                            FAudioDecoder->sample_fmt, FAudioDecoder->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&InLayout);
    av_channel_layout_uninit(&OutLayout);
    FResampler.reset(Swr);
    if (E < 0 || (E = swr_init(Swr)) < 0) {
      R.Error = "Could not convert the sound of " + Quoted + ": " + AVErrorText(E);
      return false;
    }
    FAudioMaster = true;
  }

  // The description the callers show comes from the prober, opened on the same file.
  FProber = std::make_unique<TFFDecoder>();
  if (!FProber->LoadFile(FFileName)) FProber.reset();
  R.Ok = true;
  return true;
}

void TPlaySession::Release() {
  FAudio.Close();
  FVideoPackets.clear();
  FAudioPackets.clear();
  FResampler.reset();
  FScaler.reset();
  FVideoDecoder.reset();
  FAudioDecoder.reset();
  FFormat.reset();
  av_frame_unref(FNext.get());
  av_frame_unref(FAudioFrame.get());
}

void TPlaySession::Loop() {
  FWasPaused = FPaused.load();
  FAudio.SetPaused(FWasPaused);
  FAudio.Flush(0);
  FSysBasePts = 0;
  FSysBaseTime = steady_clock::now();
  FSysWaiting = FVideoIndex >= 0;
  FAudio.Start();

  while (!FStop.load()) {
    {
      bool Seek = false;
      int64_t Target = 0;
      {
        std::lock_guard<std::mutex> L(FLock);
        Seek = FSeekPending;
        Target = FSeekTarget;
      }
      if (Seek) {
        DoSeek(Target);
        std::lock_guard<std::mutex> L(FLock);
        FSeekPending = false;
      }
    }
    FollowPause();
    FAudio.SetVolume(FVolume.load());
    FAudio.SetMute(FMute.load());
    if (FRedisplay.exchange(false)) {
      std::lock_guard<std::mutex> L(FFrameLock);
      if (FCurrent->data[0]) Show(FCurrent.get());
    }

    bool Work = false;
    if (FAudioIndex >= 0) Work |= FeedAudio();
    if (FVideoIndex >= 0) {
      Work |= DecodeVideo();
      Work |= PresentVideo();
    }

    const bool VideoDone =
        FVideoIndex < 0 || (FVideoEnd && !FHaveNext && MasterClock() >= FLastVideoEnd);
    const bool AudioDone = FAudioIndex < 0 || (FAudioEnd && !FHaveChunk && FAudio.Drained());
    if (VideoDone && AudioDone) {
      if (!FAtEnd) {
        FAtEnd = true;
        ReportPosition(true);
        if (!FPaused.load()) FState.store(TPlayState::psEnd);
      }
    } else {
      ReportPosition(false);
    }

    if (!Work) {
      milliseconds Wait(10);
      if (FAtEnd || FWasPaused) {
        Wait = milliseconds(100);
      } else if (FHaveNext) {
        int64_t Due = (FNextPts - MasterClock()) / 1000;
        Wait = milliseconds(std::clamp<int64_t>(Due, 1, 10));
      }
      std::unique_lock<std::mutex> L(FLock);
      FWake.wait_for(L, Wait, [this] {
        return FStop.load() || FSeekPending || FRedisplay.load() || FPaused.load() != FWasPaused;
      });
    }
  }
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

int64_t TPlaySession::SysClock() const {
  return FWasPaused || FSysWaiting ? FSysBasePts : FSysBasePts + Elapsed(FSysBaseTime);
}

int64_t TPlaySession::MasterClock() {
  if (FAudioMaster) {
    // Once the sound has run out, pictures that remain go on by the system clock.
    if (FVideoIndex >= 0 && FAudioEnd && !FHaveChunk && FAudio.Drained()) {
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
  if (FLastReport != INT64_MIN) {
    const int64_t Moved = Pos > FLastReport ? Pos - FLastReport : FLastReport - Pos;
    if (Moved <= kReportStep && !(Force && Moved > 0)) return;
  }
  FLastReport = Pos;
  TPlayerEvents::PostPosition(FEvents, FId, Pos);
}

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
  if (Pkt->stream_index == FVideoIndex) {
    FQueuedBytes += Pkt->size;
    FVideoPackets.push_back(std::move(Pkt));
  } else if (Pkt->stream_index == FAudioIndex) {
    FQueuedBytes += Pkt->size;
    FAudioPackets.push_back(std::move(Pkt));
  }
  return true;
}

bool TPlaySession::FeedAudio() {
  bool Work = false;
  AVCodecContext* Dec = FAudioDecoder.get();
  while (!FAudioEnd && !FStop.load()) {
    if (FHaveChunk) {
      if (!FAudio.Push(FChunk.data(), FChunk.size(), FChunkPts)) break;
      FHaveChunk = false;
      Work = true;
      continue;
    }
    if (FAudio.Buffered() >= kAudioAhead) break;

    int E = avcodec_receive_frame(Dec, FAudioFrame.get());
    if (E == 0) {
      Work = true;
      AVFrame* F = FAudioFrame.get();
      int64_t Pts = F->best_effort_timestamp != AV_NOPTS_VALUE
                        ? ToMicroseconds(F->best_effort_timestamp, Dec->pkt_timebase)
                        : FAudioNextPts;
      const int64_t Length =
          F->sample_rate > 0 ? static_cast<int64_t>(F->nb_samples) * 1000000 / F->sample_rate : 0;
      FAudioNextPts = Pts + Length;
      if (FAudioLanding >= 0) {
        if (Pts + Length <= FAudioLanding) {
          av_frame_unref(F);
          continue;
        }
        FAudioLanding = -1;
      }
      const int OutMax = swr_get_out_samples(FResampler.get(), F->nb_samples);
      if (OutMax <= 0) {
        av_frame_unref(F);
        continue;
      }
      FChunk.resize(static_cast<size_t>(OutMax) * FAudio.BytesPerSample());
      uint8_t* Out[1] = {FChunk.data()};
      const int Got = swr_convert(FResampler.get(), Out, OutMax,
                                  const_cast<const uint8_t**>(F->extended_data), F->nb_samples);
      av_frame_unref(F);
      if (Got <= 0) continue;
      FChunk.resize(static_cast<size_t>(Got) * FAudio.BytesPerSample());
      FChunkPts = Pts;
      FHaveChunk = true;
      continue;
    }
    if (E == AVERROR_EOF) {
      FAudioEnd = true;
      return true;
    }
    if (E != AVERROR(EAGAIN)) {
      EngineLog(TLogLevel::llWarning, "Player: sound decoding failed: " + AVErrorText(E));
      FAudioEnd = true;
      return true;
    }
    // The decoder wants input.
    if (!FAudioPackets.empty()) {
      TAVPacketPtr Pkt = std::move(FAudioPackets.front());
      FAudioPackets.pop_front();
      FQueuedBytes -= Pkt->size;
      avcodec_send_packet(Dec, Pkt.get());  // a damaged packet is skipped
      Work = true;
      continue;
    }
    if (FDemuxEnd) {
      if (FAudioDrainSent) {
        FAudioEnd = true;
        return true;
      }
      avcodec_send_packet(Dec, nullptr);
      FAudioDrainSent = true;
      continue;
    }
    if (!ReadPacket()) break;
    Work = true;
  }
  return Work;
}

bool TPlaySession::DecodeVideo() {
  bool Work = false;
  AVCodecContext* Dec = FVideoDecoder.get();
  while (!FHaveNext && !FVideoEnd && !FStop.load()) {
    int E = avcodec_receive_frame(Dec, FNext.get());
    if (E == 0) {
      Work = true;
      AVFrame* F = FNext.get();
      const int64_t Pts = F->best_effort_timestamp != AV_NOPTS_VALUE
                              ? ToMicroseconds(F->best_effort_timestamp, Dec->pkt_timebase)
                              : FLastVideoEnd;
      if (FVideoLanding >= 0) {
        if (Pts + FFrameDuration / 2 < FVideoLanding) {
          FLastVideoEnd = Pts + FFrameDuration;
          av_frame_unref(F);
          continue;
        }
        FVideoLanding = -1;
      }
      FUpright.Turn(F);
      FNextPts = Pts;
      FHaveNext = true;
      return true;
    }
    if (E == AVERROR_EOF) {
      FVideoEnd = true;
      return true;
    }
    if (E != AVERROR(EAGAIN)) {
      EngineLog(TLogLevel::llWarning, "Player: picture decoding failed: " + AVErrorText(E));
      FVideoEnd = true;
      return true;
    }
    if (!FVideoPackets.empty()) {
      TAVPacketPtr Pkt = std::move(FVideoPackets.front());
      FVideoPackets.pop_front();
      FQueuedBytes -= Pkt->size;
      avcodec_send_packet(Dec, Pkt.get());  // a damaged packet is skipped
      Work = true;
      continue;
    }
    if (FDemuxEnd) {
      if (FVideoDrainSent) {
        FVideoEnd = true;
        return true;
      }
      avcodec_send_packet(Dec, nullptr);
      FVideoDrainSent = true;
      continue;
    }
    if (!ReadPacket()) break;
    Work = true;
  }
  return Work;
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
  // Only pictures that reach the screen are converted.
  if (!Late) Show(FNext.get());
  FDroppedLast = Late;
  FShowAnyway = false;
  FLastVideoEnd = FNextPts + FFrameDuration;
  {
    std::lock_guard<std::mutex> L(FFrameLock);
    av_frame_unref(FCurrent.get());
    av_frame_move_ref(FCurrent.get(), FNext.get());
  }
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
  if (FDisplay.Width != Target.Width || FDisplay.Height != Target.Height)
    FDisplay.SetSize(Target.Width, Target.Height);
  FScaler.reset(sws_getCachedContext(
      FScaler.release(), Frame->width, Frame->height, static_cast<AVPixelFormat>(Frame->format),
      Target.Width, Target.Height, AV_PIX_FMT_RGB24, SWS_BILINEAR, nullptr, nullptr, nullptr));
  if (!FScaler) return;
  uint8_t* Dst[4] = {FDisplay.Pixels.data(), nullptr, nullptr, nullptr};
  int DstStride[4] = {FDisplay.Stride, 0, 0, 0};
  if (sws_scale(FScaler.get(), Frame->data, Frame->linesize, 0, Frame->height, Dst, DstStride) <= 0)
    return;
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
  FVideoPackets.clear();
  FAudioPackets.clear();
  FQueuedBytes = 0;
  FDemuxEnd = FVideoDrainSent = FAudioDrainSent = FVideoEnd = FAudioEnd = false;
  if (FVideoDecoder) avcodec_flush_buffers(FVideoDecoder.get());
  if (FAudioDecoder) {
    avcodec_flush_buffers(FAudioDecoder.get());
    FAudioMaster = true;
  }
  if (FResampler) swr_init(FResampler.get());
  av_frame_unref(FNext.get());
  FHaveNext = false;
  FHaveChunk = false;
  FDroppedLast = false;
  FShowAnyway = true;
  FVideoLanding = FVideoIndex >= 0 ? Target : -1;
  FAudioLanding = FAudioIndex >= 0 ? Target : -1;
  FAudioNextPts = Target;
  FLastVideoEnd = Target;
  FAudio.Flush(Target);
  FSysBasePts = Target;
  FSysBaseTime = steady_clock::now();
  FSysWaiting = FVideoIndex >= 0;
  FLastReport = INT64_MIN;
  if (FAtEnd) {
    FAtEnd = false;
    TPlayState Was = TPlayState::psEnd;
    FState.compare_exchange_strong(Was, TPlayState::psPlay);
  }
}
