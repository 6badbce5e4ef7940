#include "engine/FFTranscoder.h"

#include <algorithm>
#include <atomic>
#include <cinttypes>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "engine/FFChapters.h"
#include "engine/FFColour.h"
#include "engine/FFHookPicture.h"
#include "engine/FFLogger.h"
#include "engine/FFStreams.h"
#include "engine/FFSubtitles.h"
#include "engine/FFTimestampJoin.h"
#include "engine/StringFormat.h"
#include "engine/WorkerThreads.h"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/channel_layout.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libavutil/time.h>
}

bool SoundLaneByDefault() {
  const char* V = getenv("MEVRANO_SOUND_LANE");
  return !(V && std::strcmp(V, "0") == 0);
}

namespace {
std::string Seconds(int64_t Us) { return Fmt("%.6f", Us / 1e6); }

// Packets that arrive before every stream's encoder is open wait for the header; past this many
// the header is written without the streams that have not produced anything.
constexpr size_t MaxQueuedPackets = 4096;

struct TCodecParametersDeleter {
  void operator()(AVCodecParameters* P) const { avcodec_parameters_free(&P); }
};

struct TStreamState {
  AVMediaType Type = AVMEDIA_TYPE_UNKNOWN;
  AVStream* In = nullptr;
  TAVCodecContextPtr Dec;
  TFilterGraph Filters;
  // What the graph was built for.
  int GWidth = 0, GHeight = 0, GFormat = -1, GRate = 0;
  TAVChannelLayout GLayout;
  // The encoder is opened by the decoding stage and then used by the encoding stage only. What
  // the decoding stage needs of it later (to rebuild the filters) is kept here.
  TAVCodecContextPtr Enc;
  bool HasEnc = false;  // decoding stage's view
  int EncWidth = 0, EncHeight = 0, EncFormat = -1, EncRate = 0, EncFrameSize = 0;
  TAVChannelLayout EncLayout;
  AVRational EncTb{0, 1};
  // Sound: the output stream's parameters, taken when its encoder opened, since the sound lane
  // may be encoding while the muxing stage writes the header.
  std::unique_ptr<AVCodecParameters, TCodecParametersDeleter> EncPar;
  std::vector<std::pair<AVPacketSideDataType, std::string>> EncSideData;
  bool EncReady = false;  // encoding stage's view
  AVStream* Out = nullptr;
  AVRational Rate{0, 1};  // video: output frame rate
  bool UseFps = false;
  TColourTags OutColours;  // video: what the output's pictures hold, fixed with its encoder
  bool DecoderDone = false;
  bool FilterDone = false;
  int64_t NextPts = AV_NOPTS_VALUE;  // input time base, before the shift
  int64_t EndPts = AV_NOPTS_VALUE;   // source time base, after the shift: end of the last frame
  AVRational SrcTb{0, 1};            // time base of the frames given to the filters
  int64_t RescaleLast = AV_NOPTS_VALUE;
  int64_t LastEncPts = AV_NOPTS_VALUE;
  int64_t NextSamplePts = AV_NOPTS_VALUE;  // audio: encoder time base, after the last frame
  std::deque<TAVPacketPtr> Queue;
  THookPicture InPic, OutPic;
  THookRect PictureRect;  // video: where the picture lies in the output frame, set with the encoder
  int InCount = 0, OutCount = 0;
  bool InHookOff = false, OutHookOff = false;
  // Stream copy. The decoding stage's view: packets go to the output as they are; the first
  // ones are held until their times prove sound, else the stream is decoded after all.
  bool Copy = false;
  bool CopyStarted = false;  // the held packets went on: the stream is copied to its end
  bool CopyWarned = false;
  int64_t LastCopyDts = AV_NOPTS_VALUE;
  std::vector<TAVPacketPtr> Held;
  bool OutCopy = false;  // the encoding stage's view, set with the stream's Ready
};

void SetCodecOptions(TAVDict& D, const TOptionMap& Opts, int Threads) {
  for (const auto& [K, V] : Opts) D.Set(K, V);
  if (!av_dict_get(D.Get(), "threads", nullptr, 0))
    D.Set("threads", Threads > 0 ? std::to_string(Threads) : "auto");
}

// x265 does not read "threads": it sizes its thread pool from the whole machine. It gets the
// task's share instead (or, alone, the processors this process may use), unless the settings
// name a pool of their own.
void ShareWithX265(TAVDict& D, int Threads) {
  const std::string Pools = "pools=" + std::to_string(Threads > 0 ? Threads : UsableCores());
  const AVDictionaryEntry* Given = av_dict_get(D.Get(), "x265-params", nullptr, 0);
  std::string Params = Given ? Given->value : "";
  if (Params.find("pools=") != std::string::npos || Params.find("numa-pools=") != std::string::npos)
    return;
  D.Set("x265-params", Params.empty() ? Pools : Params + ":" + Pools);
}

void LogUnused(const TAVDict& D, const char* What) {
  const AVDictionaryEntry* E = nullptr;
  while ((E = av_dict_get(D.Get(), "", E, AV_DICT_IGNORE_SUFFIX)))
    EngineLog(TLogLevel::llWarning,
              Fmt("%s option %s (%s) has not been used.", What, E->key, E->value));
}

// TStreamInfo's time stamp counts days from 1899-12-30.
std::string CreationTime(double Days) {
  const time_t T = static_cast<time_t>(std::llround((Days - 25569.0) * 86400.0));
  struct tm Tm;
  gmtime_r(&T, &Tm);
  char Buf[64];
  strftime(Buf, sizeof(Buf), "%Y-%m-%dT%H:%M:%S.000000Z", &Tm);
  return Buf;
}
}  // namespace

// A sound frame on its way through the sound lane: the decoding stage hands it over, the lane
// encodes it, the muxing stage waits for its packets at its place among the items, so that the
// muxer is given the packets in the same order as when one thread encodes everything.
struct TSoundJob {
  TStreamState* S = nullptr;
  TAVFramePtr Frame;  // null: the encoder's flush, the lane's last job
  AVRational Tb{0, 1};
  // Set by the lane, read by the muxing stage once Done (under the item lock).
  std::vector<TAVPacketPtr> Packets;
  int64_t End = AV_NOPTS_VALUE;  // microseconds of output after the frame
  bool Done = false;
};

// What the decoding stage hands to the encoding stage.
struct TItem {
  enum TKind { Frame, Packet, Ready, Sound, Finish, Abort } Kind = Frame;
  TStreamState* S = nullptr;
  TAVFramePtr Picture;  // Frame: a filtered frame, timed in Tb
  AVRational Tb{0, 1};
  TAVPacketPtr Copied;  // Packet: a source packet, timed in the source stream's time base
  bool Copy = false;    // Ready: the stream is copied, not encoded
  std::shared_ptr<TSoundJob> Job;  // Sound: its frame's job; Finish: the sound encoder's flush
};

// Packets of a copied stream held back until their times show that they can be copied; and at
// most this many waiting for a decoding time.
constexpr size_t CopyProbationPackets = 8;
constexpr size_t MaxHeldPackets = 64;

// Frames in flight between the stages; enough to even out their pace, few enough to keep
// memory flat (eight convert as fast as sixteen, and four tasks at once hold 5 MB less).
constexpr size_t MaxItems = 8;

struct TTranscoder::TImpl {
  AVFormatContext* Ic;
  AVFormatContext* Oc;
  TOutputPlan Plan;
  TTranscodeEnv Env;
  std::vector<std::unique_ptr<TStreamState>> States;  // video first, then audio
  int64_t Shift = 0;                                  // microseconds taken off every input time
  std::optional<TTimestampJoiner> Joiner;             // restarting clocks joined (not with -copyts)
  int64_t TrimStart = UnsetTime;                      // microseconds, after the shift
  int64_t TrimEnd = UnsetTime;
  bool HeaderWritten = false;
  bool StoppedFlag = false;
  const AVStream* CoverIn = nullptr;  // the source's cover picture going on, and its output
  AVStream* CoverOut = nullptr;
  std::mutex ErrorLock;
  std::string Error;
  std::atomic<bool> Failed{false};
  // Two stages per task: decoding and filtering on the task's thread, hooks, encoding and
  // muxing on a thread of their own, so that one stage's work overlaps the other's waiting.
  std::mutex ItemLock;
  std::condition_variable ItemChanged;
  std::deque<TItem> Items;
  std::thread EncodeStage;
  bool Aborting = false;  // under ItemLock: the stages end at once, whatever is queued
  // The sound lane: the sound encoder's thread, taking its jobs in order. The same lock and
  // signal as the items: the muxing stage waits on both.
  std::thread SoundStage;
  std::deque<std::shared_ptr<TSoundJob>> SoundJobs;  // under ItemLock
  bool SoundEnding = false;                           // under ItemLock: no further job comes
  std::shared_ptr<TSoundJob> SoundFlush;              // encoding stage: the Finish item's job
  // Chosen before the first frame and kept: the sound encoder is never used by two threads.
  bool SoundOnLane = false;
  TAVFramePtr Frame = MakeFrame();
  TAVFramePtr Filtered = MakeFrame();
  TAVPacketPtr Packet = MakePacket();
  TAVPacketPtr EncPacket = MakePacket();
  TSubtitleTracks Subs;

  bool Fail(std::string Text) {
    {
      std::lock_guard<std::mutex> L(ErrorLock);
      if (Error.empty()) Error = std::move(Text);
    }
    Failed = true;
    // Taken so that no stage between testing its condition and waiting misses the signal.
    { std::lock_guard<std::mutex> L(ItemLock); }
    ItemChanged.notify_all();
    return false;
  }

  ~TImpl() {
    if (EncodeStage.joinable() || SoundStage.joinable()) {
      // A flag rather than an item: queueing one could want memory that is not there.
      {
        std::lock_guard<std::mutex> L(ItemLock);
        Aborting = true;
      }
      ItemChanged.notify_all();
      if (EncodeStage.joinable()) EncodeStage.join();
      if (SoundStage.joinable()) SoundStage.join();
    }
  }

  // Decoding stage: waits for room; false when the encoding stage failed.
  bool Push(TItem Item, bool Always = false) {
    // Every stream copied: the decoding stage muxes itself, since handing each packet over to
    // another thread would cost more than muxing it.
    if (!EncodeStage.joinable()) {
      HandleItem(Item);
      return !Failed;
    }
    std::unique_lock<std::mutex> L(ItemLock);
    if (!Always) {
      ItemChanged.wait(L, [this] { return Items.size() < MaxItems || Failed; });
      if (Failed) return false;
    }
    if (Item.Job) SoundJobs.push_back(Item.Job);
    Items.push_back(std::move(Item));
    ItemChanged.notify_all();
    return true;
  }

  void StartSoundStage() {
    if (!SoundStage.joinable()) SoundStage = std::thread([this] { SoundLoop(); });
  }

  // Decoding stage, once the muxing stage has ended: the lane ends after what it was given.
  void EndSoundStage() {
    if (!SoundStage.joinable()) return;
    {
      std::lock_guard<std::mutex> L(ItemLock);
      SoundEnding = true;
    }
    ItemChanged.notify_all();
    SoundStage.join();
  }

  void SoundLoop() {
    for (;;) {
      std::shared_ptr<TSoundJob> J;
      {
        std::unique_lock<std::mutex> L(ItemLock);
        ItemChanged.wait(L, [this] { return !SoundJobs.empty() || Aborting || SoundEnding; });
        if (Aborting || SoundJobs.empty()) return;
        J = std::move(SoundJobs.front());
        SoundJobs.pop_front();
      }
      const bool Last = !J->Frame;
      // After a failure the jobs are only marked done, so that no stage waits for them.
      if (!Failed) {
        try {
          EncodeSound(*J->S, J->Frame.get(), J->Tb, J->Packets, J->End);
        } catch (const std::bad_alloc&) {
          Fail("out of memory");
        } catch (...) {
          Fail("internal error");
        }
      }
      J->Frame.reset();
      {
        std::lock_guard<std::mutex> L(ItemLock);
        J->Done = true;
      }
      ItemChanged.notify_all();
      if (Last) return;
    }
  }

  // Encoding stage: waits for the lane to have encoded J; false when it never will.
  bool AwaitSound(const TSoundJob& J) {
    std::unique_lock<std::mutex> L(ItemLock);
    ItemChanged.wait(L, [&] { return J.Done || Failed || Aborting; });
    return J.Done && !Failed;
  }

  // Encoding stage: a job's packets into the output, where its frame's packets would have gone.
  bool MuxSound(TSoundJob& J) { return AwaitSound(J) && MuxPackets(*J.S, J.Packets, J.End); }

  void EncodeLoop() {
    for (;;) {
      TItem I;
      {
        std::unique_lock<std::mutex> L(ItemLock);
        ItemChanged.wait(L, [this] { return !Items.empty() || Aborting; });
        if (Aborting) return;
        I = std::move(Items.front());
        Items.pop_front();
        ItemChanged.notify_all();
      }
      if (!HandleItemGuarded(I)) return;
    }
  }

  // Nothing thrown on the encoding stage's thread (memory running out for a hook's picture)
  // ends the program: the task fails, and the stage drains until the decoding stage sees it.
  bool HandleItemGuarded(TItem& I) {
    const bool Last = I.Kind == TItem::Finish || I.Kind == TItem::Abort;
    try {
      return HandleItem(I);
    } catch (const std::bad_alloc&) {
      Fail("out of memory");
    } catch (...) {
      Fail("internal error");
    }
    return !Last;
  }

  // The encoding stage's work on one item; false once the stage is over.
  bool HandleItem(TItem& I) {
    if (I.Kind == TItem::Abort) return false;
    if (I.Kind == TItem::Finish) {
      SoundFlush = std::move(I.Job);
      if (!Failed) FinishOutput();
      return false;
    }
    if (Failed) return true;  // drained until the decoding stage sees the failure
    if (I.Kind == TItem::Ready) {
      I.S->EncReady = true;
      I.S->OutCopy = I.Copy;
      TryWriteHeader(false);
    } else if (I.Kind == TItem::Packet) {
      MuxCopied(*I.S, I.Copied.get());
    } else if (I.Kind == TItem::Sound) {
      MuxSound(*I.Job);
    } else {
      Encode(*I.S, I.Picture.get(), I.Tb);
    }
    return true;
  }

  void StartEncodeStage() {
    if (!EncodeStage.joinable()) EncodeStage = std::thread([this] { EncodeLoop(); });
  }

  TStreamState* StateOf(int Index) {
    for (auto& S : States)
      if (S->In->index == Index) return S.get();
    return nullptr;
  }

  bool AllDone() const {
    for (const auto& S : States)
      if (!S->FilterDone) return false;
    return true;
  }

  bool OpenDecoder(TStreamState& S) {
    const int Ret = OpenStreamDecoder(S.In, std::max(Env.DecoderThreads, 0), S.Dec);
    if (Ret == AVERROR_DECODER_NOT_FOUND)
      return Fail(Fmt("No decoder for codec %s.", avcodec_get_name(S.In->codecpar->codec_id)));
    if (Ret < 0)
      return Fail(Fmt("Error while opening decoder for input stream #0:%d : %s", S.In->index,
                      AVErrorText(Ret).c_str()));
    return true;
  }

  void ChooseFrameRate(TStreamState& S) {
    AVRational R = Plan.FrameRate;
    if (R.num <= 0) {
      R = av_guess_frame_rate(Ic, S.In, nullptr);
      // Containers with millisecond clocks report 1000 fps; the average rate is the real one.
      if (R.num <= 0 || av_q2d(R) > 240) R = S.In->avg_frame_rate;
      if (R.num <= 0 || R.den <= 0 || av_q2d(R) > 240) R = AVRational{25, 1};
    }
    AVRational Capped = CappedFrameRate(R, Plan.MaxFrameRate);
    // RealMedia states whole pictures a second (59.94 would read as 59): the nearest whole rate.
    if (std::string(Oc->oformat->name) == "rm" && Capped.den > 1)
      Capped = AVRational{std::max(1, static_cast<int>(std::lround(av_q2d(Capped)))), 1};
    const bool Changed = av_cmp_q(Capped, R) != 0;
    R = Capped;
    if (const AVRational* Supported = Plan.VideoCodec->supported_framerates) {
      const int Idx = av_find_nearest_q_idx(R, Supported);
      R = Supported[Idx];
    }
    S.Rate = R;
    // Without a rate of its own, passthrough and variable-rate sync keep the source's times.
    S.UseFps = Plan.FrameRate.num > 0 || Changed || !(Plan.VideoSync == 0 || Plan.VideoSync == 2);
  }

  AVPixelFormat EncoderPixFmt(int SourceFormat) const {
    if (Plan.PixFmt != AV_PIX_FMT_NONE) return Plan.PixFmt;
    const auto Src = static_cast<AVPixelFormat>(SourceFormat);
    const AVPixelFormat* List = Plan.VideoCodec->pix_fmts;
    if (!List) return Src;
    for (const AVPixelFormat* P = List; *P != AV_PIX_FMT_NONE; ++P)
      if (*P == Src) return Src;
    return avcodec_find_best_pix_fmt_of_list(List, Src, 0, nullptr);
  }

  bool ParseGraph(TStreamState& S, const char* SrcName, const char* SinkName,
                  const std::string& Args, const std::string& Desc) {
    TFilterGraph& G = S.Filters;
    if (!G.Renew()) return Fail("Out of memory.");
    G.Graph->nb_threads = Env.Threads;
    // FFmpeg's own command line scales with bicubic unless told otherwise.
    G.Graph->scale_sws_opts = av_strdup("flags=bicubic");
    int Ret = avfilter_graph_create_filter(&G.Source, avfilter_get_by_name(SrcName), "in",
                                           Args.c_str(), nullptr, G.Graph.get());
    if (Ret >= 0)
      Ret = avfilter_graph_create_filter(&G.Sink, avfilter_get_by_name(SinkName), "out", nullptr,
                                         nullptr, G.Graph.get());
    if (Ret < 0) return Fail("Could not create the filter graph: " + AVErrorText(Ret));
    TAVFilterInOutPtr Outputs(avfilter_inout_alloc()), Inputs(avfilter_inout_alloc());
    if (!Outputs || !Inputs) return Fail("Out of memory.");
    Outputs->name = av_strdup("in");
    Outputs->filter_ctx = G.Source;
    Inputs->name = av_strdup("out");
    Inputs->filter_ctx = G.Sink;
    // The parser takes the lists and hands back what it did not link; the owners free that.
    AVFilterInOut* In = Inputs.release();
    AVFilterInOut* Out = Outputs.release();
    Ret = avfilter_graph_parse_ptr(G.Graph.get(), Desc.c_str(), &In, &Out, nullptr);
    Inputs.reset(In);
    Outputs.reset(Out);
    if (Ret < 0)
      return Fail(Fmt("Error in the filters \"%s\": %s", Desc.c_str(), AVErrorText(Ret).c_str()));
    Ret = avfilter_graph_config(G.Graph.get(), nullptr);
    if (Ret < 0)
      return Fail(
          Fmt("Error configuring the filters \"%s\": %s", Desc.c_str(), AVErrorText(Ret).c_str()));
    return true;
  }

  std::string TrimFilter(const char* Name) const {
    if (TrimStart == UnsetTime && TrimEnd == UnsetTime) return "";
    std::string F = Name;
    char Sep = '=';
    if (TrimStart != UnsetTime) {
      F += Sep + ("start=" + Seconds(TrimStart));
      Sep = ':';
    }
    if (TrimEnd != UnsetTime) F += Sep + ("end=" + Seconds(TrimEnd));
    return F;
  }

  // Scaling (and bars or cutting) of the cropped W x H picture into the Fw x Fh frame.
  std::vector<std::string> FitFilters(int W, int H, AVRational Sar, int Fw, int Fh,
                                      const char* Fields) const {
    const TPictureFit Fit = FitPicture(W, H, Sar, Fw, Fh, Plan);
    std::vector<std::string> Chain;
    if (Fit.ScaleW != W || Fit.ScaleH != H)
      Chain.push_back(Fmt("scale=%d:%d%s", Fit.ScaleW, Fit.ScaleH, Fields));
    if (Fit.Mode == TZoom::Letterbox && (Fit.ScaleW != Fw || Fit.ScaleH != Fh))
      Chain.push_back(Fmt("pad=%d:%d:%d:%d:black", Fw, Fh, Fit.X, Fit.Y));
    if (Fit.Mode == TZoom::Crop && (Fit.ScaleW != Fw || Fit.ScaleH != Fh))
      Chain.push_back(Fmt("crop=%d:%d:%d:%d", Fw, Fh, Fit.X, Fit.Y));
    if (Fit.OutSar.num > 0) Chain.push_back(Fmt("setsar=%d/%d", Fit.OutSar.num, Fit.OutSar.den));
    return Chain;
  }

  // Colours, before the crop and the scale: an HDR source tone-mapped to BT.709, then the matrix
  // and range the output's tags will state. The output's colours are chosen once, with its
  // encoder; a source that changes later is converted to them.
  std::string ColourFilters(TStreamState& S, const AVFrame* Fr, AVPixelFormat PixFmt) {
    if (!S.HasEnc) {
      int W = Plan.Width > 0 ? Plan.Width : Fr->width,
          H = Plan.Height > 0 ? Plan.Height : Fr->height;
      if (Plan.Width <= 0 && Plan.Height <= 0) UprightSize(Plan.Orientation, W, H);
      S.OutColours = OutputColours(PictureColours(Fr), W, H, PixFmt, Plan.VideoCodec,
                                   OutputCarriesColours(Plan.VideoCodec, Oc->oformat));
    }
    std::string Chain = ToneMapFilters(Fr);
    const AVPixelFormat Shown =
        Chain.empty() ? static_cast<AVPixelFormat>(Fr->format) : AV_PIX_FMT_YUV420P;
    if (auto C = ColourConversionFilter(PictureColours(Fr), Shown, Fr->width, Fr->height,
                                        S.OutColours, PixFmt);
        !C.empty())
      Chain += (Chain.empty() ? "" : ",") + C;
    return Chain;
  }

  bool BuildVideoGraph(TStreamState& S, const AVFrame* Fr) {
    const AVRational Tb = S.In->time_base;
    const AVRational Sar =
        Fr->sample_aspect_ratio.num > 0 ? Fr->sample_aspect_ratio : AVRational{0, 1};
    std::string Args = Fmt("video_size=%dx%d:pix_fmt=%d:time_base=%d/%d:pixel_aspect=%d/%d",
                           Fr->width, Fr->height, Fr->format, Tb.num, Tb.den, Sar.num, Sar.den);
    if (S.Rate.num > 0) Args += Fmt(":frame_rate=%d/%d", S.Rate.num, S.Rate.den);
    std::vector<std::string> Chain;
    if (auto T = TrimFilter("trim"); !T.empty()) Chain.push_back(T);
    for (const auto& F : SourcePictureFilters(Plan, Fr)) Chain.push_back(F);
    const AVPixelFormat PixFmt =
        S.HasEnc ? static_cast<AVPixelFormat>(S.EncFormat) : EncoderPixFmt(Fr->format);
    if (auto F = ColourFilters(S, Fr, PixFmt); !F.empty()) Chain.push_back(F);
    int UprightW = Fr->width, UprightH = Fr->height;
    UprightSize(Plan.Orientation, UprightW, UprightH);
    const int CropW = UprightW - Plan.CropLeft - Plan.CropRight;
    const int CropH = UprightH - Plan.CropTop - Plan.CropBottom;
    if (CropH <= 0)
      return Fail(
          "Vertical crop dimensions are outside the range of the original image.\n"
          "Remember to crop first and scale second.");
    if (CropW <= 0)
      return Fail(
          "Horizontal crop dimensions are outside the range of the original image.\n"
          "Remember to crop first and scale second.");
    // Crop first, scale second.
    if (CropW != UprightW || CropH != UprightH)
      Chain.push_back(
          Fmt("crop=w=%d:h=%d:x=%d:y=%d:exact=1", CropW, CropH, Plan.CropLeft, Plan.CropTop));
    // The burnt-in cues: after the crop, so none is cut off; drawn at the track's own times.
    if (Subs.Burning()) {
      const int64_t Ticks = av_rescale_q(Subs.BurnOffset(), AV_TIME_BASE_Q, Tb);
      if (Ticks) Chain.push_back(Fmt("setpts=PTS%+" PRId64, Ticks));
      Chain.push_back(Subs.BurnFilters(CropW, CropH, S.UseFps));
      if (Ticks) Chain.push_back(Fmt("setpts=PTS%+" PRId64, -Ticks));
    }
    int W = Plan.Width > 0 ? Plan.Width : CropW;
    int H = Plan.Height > 0 ? Plan.Height : CropH;
    // Subsampled chroma needs whole chroma samples: round odd sizes down.
    if (const AVPixFmtDescriptor* D = av_pix_fmt_desc_get(PixFmt)) {
      const int Ax = (1 << D->log2_chroma_w) - 1, Ay = (1 << D->log2_chroma_h) - 1;
      if (W > Ax) W &= ~Ax;
      if (H > Ay) H &= ~Ay;
    }
    if (S.HasEnc) {
      W = S.EncWidth;
      H = S.EncHeight;
    }
    // Kept fields are scaled each on its own.
    const char* Fields = Plan.KeepInterlacing ? ":interl=1" : "";
    // A quarter turn stands the pixels on their side too.
    const AVRational UprightSar =
        UprightW == Fr->width ? Fr->sample_aspect_ratio : AVRational{Sar.den, Sar.num};
    for (const auto& F : FitFilters(CropW, CropH, UprightSar, W, H, Fields)) Chain.push_back(F);
    if (!S.HasEnc) {
      // Set before the encoding stage hears of the encoder, and never changed after.
      const TPictureFit Fit = FitPicture(CropW, CropH, UprightSar, W, H, Plan);
      S.PictureRect = Fit.Mode == TZoom::Letterbox
                          ? THookRect{Fit.X, Fit.Y, Fit.X + Fit.ScaleW, Fit.Y + Fit.ScaleH}
                          : THookRect{0, 0, W, H};
    }
    if (S.UseFps) Chain.push_back(Fmt("fps=%d/%d", S.Rate.num, S.Rate.den));
    if (!Plan.VideoFilters.empty()) {
      Chain.push_back(Plan.VideoFilters);
      // The encoder is open at its size; a changed source must still arrive at that size.
      if (S.HasEnc) Chain.push_back(Fmt("scale=%d:%d", W, H));
    }
    Chain.push_back(std::string("format=pix_fmts=") + av_get_pix_fmt_name(PixFmt));
    std::string Desc;
    for (const auto& C : Chain) Desc += (Desc.empty() ? "" : ",") + C;
    if (!ParseGraph(S, "buffer", "buffersink", Args, Desc)) return false;
    S.GWidth = Fr->width;
    S.GHeight = Fr->height;
    S.GFormat = Fr->format;
    return true;
  }

  // What the audio encoder is given: its sample format, rate and layout. Once the encoder is
  // open they are its own; before, the plan's wishes within what the encoder supports.
  struct TSoundFormat {
    AVSampleFormat SampleFmt = AV_SAMPLE_FMT_NONE;
    int Rate = 0;
    TAVChannelLayout Layout;
  };

  TSoundFormat EncoderSoundFormat(const TStreamState& S, const AVFrame* Fr) const {
    TSoundFormat F;
    if (S.HasEnc) {
      F.SampleFmt = static_cast<AVSampleFormat>(S.EncFormat);
      F.Rate = S.EncRate;
      F.Layout = S.EncLayout;
      return F;
    }
    F.SampleFmt = static_cast<AVSampleFormat>(Fr->format);
    F.Rate = Plan.SampleRate > 0 ? Plan.SampleRate : Fr->sample_rate;
    if (const AVSampleFormat* List = Plan.AudioCodec->sample_fmts) {
      bool Found = false;
      for (const AVSampleFormat* P = List; *P != AV_SAMPLE_FMT_NONE; ++P)
        if (*P == F.SampleFmt) Found = true;
      if (!Found) F.SampleFmt = List[0];
    }
    const int Channels = Plan.Channels > 0 ? Plan.Channels : Fr->ch_layout.nb_channels;
    if (Channels == Fr->ch_layout.nb_channels && Fr->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
      F.Layout.Assign(Fr->ch_layout);
    else
      F.Layout = TAVChannelLayout::Default(Channels);
    // An encoder with a list of layouts gets the same layout or one of as many channels.
    if (const AVChannelLayout* L = Plan.AudioCodec->ch_layouts) {
      bool Found = false;
      for (const AVChannelLayout* P = L; P->nb_channels; ++P)
        if (F.Layout == *P) Found = true;
      for (const AVChannelLayout* P = L; !Found && P->nb_channels; ++P)
        if (P->nb_channels == F.Layout->nb_channels) {
          F.Layout.Assign(*P);
          Found = true;
        }
    }
    return F;
  }

  bool BuildAudioGraph(TStreamState& S, const AVFrame* Fr) {
    const AVRational Tb = S.SrcTb;
    std::string Args =
        Fmt("time_base=%d/%d:sample_rate=%d:sample_fmt=%s", Tb.num, Tb.den, Fr->sample_rate,
            av_get_sample_fmt_name(static_cast<AVSampleFormat>(Fr->format)));
    if (Fr->ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
      Args += ":channel_layout=" + TAVChannelLayout(Fr->ch_layout).Text();
    else
      Args += Fmt(":channels=%d", Fr->ch_layout.nb_channels);
    std::vector<std::string> Chain;
    if (auto T = TrimFilter("atrim"); !T.empty()) Chain.push_back(T);
    if (Plan.AudioSync > 0) Chain.push_back(Fmt("aresample=async=%d", Plan.AudioSync));
    if (Plan.Volume >= 0 && Plan.Volume != 256)
      Chain.push_back(Fmt("volume=%.8f", Plan.Volume / 256.0));
    const TSoundFormat Out = EncoderSoundFormat(S, Fr);
    // Mixing channels down adds them up; the mix is scaled so that a loud source cannot go
    // past full scale (the resampler leaves float sound unscaled otherwise).
    if (Out.Layout->nb_channels < Fr->ch_layout.nb_channels)
      Chain.push_back("aresample=rematrix_maxval=1");
    Chain.push_back(Fmt("aformat=sample_fmts=%s:sample_rates=%d:channel_layouts=%s",
                        av_get_sample_fmt_name(Out.SampleFmt), Out.Rate,
                        Out.Layout.Text().c_str()));
    std::string Desc;
    for (const auto& C : Chain) Desc += (Desc.empty() ? "" : ",") + C;
    if (!ParseGraph(S, "abuffer", "abuffersink", Args, Desc)) return false;
    S.GRate = Fr->sample_rate;
    S.GFormat = Fr->format;
    S.GLayout.Assign(Fr->ch_layout);
    if (S.HasEnc && S.EncFrameSize > 0)
      av_buffersink_set_frame_size(S.Filters.Sink, S.EncFrameSize);
    return true;
  }

  // The stream's encoder, allocated; the caller sets what the filters deliver and opens it.
  AVCodecContext* NewEncoder(TStreamState& S, const AVCodec* Codec, uint32_t Tag) {
    S.Enc.reset(avcodec_alloc_context3(Codec));
    if (!S.Enc) return Fail("Out of memory."), nullptr;
    if (Oc->oformat->flags & AVFMT_GLOBALHEADER) S.Enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (Tag) S.Enc->codec_tag = Tag;
    return S.Enc.get();
  }

  // Kind: "video" or "audio"; Parameters: the settings a failure most likely comes from.
  bool OpenEncoder(TStreamState& S, const AVCodec* Codec, const TOptionMap& Opts, const char* Kind,
                   const char* Parameters) {
    TAVDict D;
    SetCodecOptions(D, Opts, Env.Threads);
    if (std::string(Codec->name) == "libx265") ShareWithX265(D, Env.Threads);
    const int Ret = avcodec_open2(S.Enc.get(), Codec, D.Address());
    if (Ret < 0)
      return Fail(
          Fmt("Error while opening encoder %s for the %s stream - maybe incorrect "
              "parameters such as %s: %s",
              Codec->name, Kind, Parameters, AVErrorText(Ret).c_str()));
    LogUnused(D, S.Type == AVMEDIA_TYPE_VIDEO ? "Video encoder" : "Audio encoder");
    S.EncTb = S.Enc->time_base;
    S.HasEnc = true;
    return true;
  }

  bool OpenVideoEncoder(TStreamState& S) {
    AVCodecContext* E = NewEncoder(S, Plan.VideoCodec, Plan.VideoTag);
    if (!E) return false;
    AVFilterContext* Sink = S.Filters.Sink;
    E->width = av_buffersink_get_w(Sink);
    E->height = av_buffersink_get_h(Sink);
    E->pix_fmt = static_cast<AVPixelFormat>(av_buffersink_get_format(Sink));
    E->sample_aspect_ratio = av_buffersink_get_sample_aspect_ratio(Sink);
    E->framerate = S.Rate;
    E->time_base = av_inv_q(S.Rate);
    TagEncoder(E, S.OutColours);
    if (!OpenEncoder(S, Plan.VideoCodec, Plan.VideoOpts, "video",
                     "bit_rate, rate, width or height"))
      return false;
    S.EncWidth = E->width;
    S.EncHeight = E->height;
    S.EncFormat = E->pix_fmt;
    return true;
  }

  bool OpenAudioEncoder(TStreamState& S) {
    AVCodecContext* E = NewEncoder(S, Plan.AudioCodec, Plan.AudioTag);
    if (!E) return false;
    AVFilterContext* Sink = S.Filters.Sink;
    E->sample_fmt = static_cast<AVSampleFormat>(av_buffersink_get_format(Sink));
    E->sample_rate = av_buffersink_get_sample_rate(Sink);
    av_buffersink_get_ch_layout(Sink, &E->ch_layout);
    E->time_base = AVRational{1, E->sample_rate};
    if (!OpenEncoder(S, Plan.AudioCodec, Plan.AudioOpts, "audio", "bit_rate, rate or channels"))
      return false;
    if (!(Plan.AudioCodec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE)) {
      S.EncFrameSize = E->frame_size;
      av_buffersink_set_frame_size(Sink, E->frame_size);
    }
    S.EncFormat = E->sample_fmt;
    S.EncRate = E->sample_rate;
    S.EncLayout.Assign(E->ch_layout);
    S.EncPar.reset(avcodec_parameters_alloc());
    if (!S.EncPar) return Fail("Out of memory.");
    if (const int Ret = avcodec_parameters_from_context(S.EncPar.get(), E); Ret < 0)
      return Fail("Could not set up the output stream: " + AVErrorText(Ret));
    for (int K = 0; K < E->nb_coded_side_data; ++K) {
      const AVPacketSideData& Sd = E->coded_side_data[K];
      S.EncSideData.emplace_back(Sd.type,
                                 std::string(reinterpret_cast<const char*>(Sd.data), Sd.size));
    }
    return true;
  }

  bool EnsureGraph(TStreamState& S, const AVFrame* Fr) {
    const bool Video = S.Type == AVMEDIA_TYPE_VIDEO;
    if (S.Filters) {
      const bool Same =
          Video ? (S.GWidth == Fr->width && S.GHeight == Fr->height && S.GFormat == Fr->format)
                : (S.GRate == Fr->sample_rate && S.GFormat == Fr->format &&
                   S.GLayout == Fr->ch_layout);
      if (Same) return true;
      EngineLog(TLogLevel::llVerbose,
                Fmt("Task %d: the %s stream changed its parameters; its filters are rebuilt.",
                    Env.TaskIndex, Video ? "video" : "audio"));
    }
    if (!(Video ? BuildVideoGraph(S, Fr) : BuildAudioGraph(S, Fr))) return false;
    if (!S.HasEnc) {
      if (!(Video ? OpenVideoEncoder(S) : OpenAudioEncoder(S))) return false;
      TItem Ready;
      Ready.Kind = TItem::Ready;
      Ready.S = &S;
      return Push(std::move(Ready));
    }
    return true;
  }

  // The output stream of a copied S: the source's own parameters, under the output's tag.
  bool AddCopiedStream(TStreamState& S) {
    AVStream* St = avformat_new_stream(Oc, nullptr);
    if (!St) return Fail("Out of memory.");
    const int Ret = avcodec_parameters_copy(St->codecpar, S.In->codecpar);
    if (Ret < 0) return Fail("Could not set up the output stream: " + AVErrorText(Ret));
    const bool Video = S.Type == AVMEDIA_TYPE_VIDEO;
    // The source container's tag means nothing in another one; the muxer picks its own.
    St->codecpar->codec_tag = Video ? Plan.VideoTag : Plan.AudioTag;
    St->time_base = S.In->time_base;
    if (Video) {
      St->sample_aspect_ratio = S.In->sample_aspect_ratio;
      St->avg_frame_rate = S.In->avg_frame_rate;
      St->r_frame_rate = S.In->r_frame_rate;
    }
    TagLanguage(S, St);
    S.Out = St;
    return true;
  }

  // The language the options name for the stream, else the source stream's own, so that the
  // sound track chosen from a film with several keeps saying which one it is.
  void TagLanguage(const TStreamState& S, AVStream* St) const {
    std::string Lang = S.Type == AVMEDIA_TYPE_VIDEO ? Plan.VideoLanguage : Plan.AudioLanguage;
    if (Lang.empty() && S.In)
      if (const AVDictionaryEntry* E = av_dict_get(S.In->metadata, "language", nullptr, 0))
        if (std::strcmp(E->value, "und") != 0) Lang = E->value;
    if (!Lang.empty()) av_dict_set(&St->metadata, "language", Lang.c_str(), 0);
  }

  // The output stream of S, from its open encoder.
  bool AddOutputStream(TStreamState& S) {
    if (S.OutCopy) return AddCopiedStream(S);
    AVStream* St = avformat_new_stream(Oc, nullptr);
    if (!St) return Fail("Out of memory.");
    const int Ret = S.EncPar ? avcodec_parameters_copy(St->codecpar, S.EncPar.get())
                             : avcodec_parameters_from_context(St->codecpar, S.Enc.get());
    if (Ret < 0) return Fail("Could not set up the output stream: " + AVErrorText(Ret));
    St->time_base = S.EncTb;
    if (S.Type == AVMEDIA_TYPE_VIDEO)
      RetagHeader(St->codecpar->extradata, St->codecpar->extradata_size);
    if (S.Type == AVMEDIA_TYPE_VIDEO) {
      St->sample_aspect_ratio = S.Enc->sample_aspect_ratio;
      St->avg_frame_rate = S.Rate;
    }
    TagLanguage(S, St);
    // The encoder's buffer size and rates (CPB properties) tell disc muxers their VBV size.
    auto AddSideData = [St](AVPacketSideDataType Type, const void* Data, size_t Size) {
      if (uint8_t* Dst = av_stream_new_side_data(St, Type, Size)) memcpy(Dst, Data, Size);
    };
    if (S.EncPar) {
      for (const auto& [Type, Data] : S.EncSideData) AddSideData(Type, Data.data(), Data.size());
    } else {
      for (int K = 0; K < S.Enc->nb_coded_side_data; ++K)
        AddSideData(S.Enc->coded_side_data[K].type, S.Enc->coded_side_data[K].data,
                    S.Enc->coded_side_data[K].size);
    }
    S.Out = St;
    return true;
  }

  void SetOutputMetadata() {
    const TStreamInfo& I = Plan.StreamInfo;
    auto Meta = [&](const char* K, const std::string& V) {
      if (!V.empty()) av_dict_set(&Oc->metadata, K, V.c_str(), 0);
    };
    // Today's muxers know the year as "date" and the author as "artist" (ID3 TYER/TDRC and
    // TPE1, MP4 \251day and \251ART); under the old names they would be private tags.
    if (I.Year > 0) Meta("date", std::to_string(I.Year));
    if (I.Track > 0) Meta("track", std::to_string(I.Track));
    Meta("title", I.Title);
    Meta("artist", I.Author);
    Meta("copyright", I.Copyright);
    Meta("comment", I.Comment);
    Meta("album", I.Album);
    Meta("genre", I.Genre);
    if (I.TimeStamp >= 0) Meta("creation_time", CreationTime(I.TimeStamp));
  }

  // Once every stream's encoder is ready (or, with Force, with those that are): the output
  // streams, the header, and the packets that waited for it.
  bool TryWriteHeader(bool Force) {
    if (HeaderWritten) return true;
    if (!Force)
      for (const auto& S : States)
        if (!S->EncReady) return true;
    bool Any = false;
    for (auto& S : States) {
      if (!S->EncReady) continue;
      if (!AddOutputStream(*S)) return false;
      Any = true;
    }
    if (!Any) return Fail("Nothing could be decoded from the input.");
    if (std::string E; !Subs.AddStreams(Oc, E)) return Fail(E);
    AddCover();
    SetOutputMetadata();
    CopyChapters(Ic, Oc, Shift, TrimStart, TrimEnd);
    Oc->max_delay = static_cast<int>(Plan.MaxDelay >= 0 ? Plan.MaxDelay : 700000);
    TAVDict D;
    for (const auto& [K, V] : Plan.FormatOpts) D.Set(K, V);
    SetFastStart(D);
    const int Ret = avformat_write_header(Oc, D.Address());
    if (Ret < 0)
      return Fail("Could not write header for output file (incorrect codec parameters ?): " +
                  AVErrorText(Ret));
    LogUnused(D, "Muxer");
    HeaderWritten = true;
    WriteCover();
    for (auto& S : States) {
      while (!S->Queue.empty()) {
        TAVPacketPtr P = std::move(S->Queue.front());
        S->Queue.pop_front();
        if (S->Out && !Mux(*S, P.get())) return false;
      }
    }
    return true;
  }

  // A sound file's cover picture goes on, as it is, into a sound output (-vn) whose container
  // keeps one (MP3's ID3 picture, the MP4 family's cover atom). A video profile's output of a
  // sound file stays a sound file: a video player would show the cover as a one-picture video.
  void AddCover() {
    static const char* const Keeping[] = {"mp3", "ipod", "mp4", "mov"};
    bool Keeps = false;
    for (const char* Name : Keeping) Keeps = Keeps || strcmp(Oc->oformat->name, Name) == 0;
    if (!Keeps || !Plan.VideoOff) return;
    for (unsigned I = 0; I < Ic->nb_streams; ++I) {
      const AVStream* In = Ic->streams[I];
      const AVCodecID Id = In->codecpar->codec_id;
      if (!(In->disposition & AV_DISPOSITION_ATTACHED_PIC) || In->attached_pic.size <= 0 ||
          (Id != AV_CODEC_ID_MJPEG && Id != AV_CODEC_ID_PNG))
        continue;
      AVStream* St = avformat_new_stream(Oc, nullptr);
      if (!St) return;
      if (avcodec_parameters_copy(St->codecpar, In->codecpar) < 0) {
        EngineLog(TLogLevel::llWarning, "The cover picture could not be kept.");
        return;
      }
      St->codecpar->codec_tag = 0;
      St->disposition = AV_DISPOSITION_ATTACHED_PIC;
      St->time_base = In->time_base;
      av_dict_copy(&St->metadata, In->metadata, 0);
      CoverIn = In;
      CoverOut = St;
      return;
    }
  }

  void WriteCover() {
    if (!CoverOut) return;
    TAVPacketPtr P = MakePacket();
    if (av_packet_ref(P.get(), &CoverIn->attached_pic) < 0) return;
    P->stream_index = CoverOut->index;
    P->pts = P->dts = 0;
    P->duration = 0;
    const int Ret = av_interleaved_write_frame(Oc, P.get());
    if (Ret < 0)
      EngineLog(TLogLevel::llWarning, "The cover picture could not be kept: " + AVErrorText(Ret));
  }

  // An MP4-family file starts with its index, so that players and web servers can begin before
  // the end has arrived. The muxer rewrites the file for it, which a pipe cannot take.
  void SetFastStart(TAVDict& D) const {
    static const char* const Family[] = {"mp4", "mov", "ipod", "3gp", "3g2", "psp"};
    bool Mp4 = false;
    for (const char* Name : Family) Mp4 = Mp4 || strcmp(Oc->oformat->name, Name) == 0;
    const bool Seekable = Oc->pb && (Oc->pb->seekable & AVIO_SEEKABLE_NORMAL);
    if (Mp4 && Seekable && !av_dict_get(D.Get(), "movflags", nullptr, 0))
      D.Set("movflags", "+faststart");
  }

  // An encoder that tags its stream with a level of its own choice gets the one that fits.
  void RetagHeader(uint8_t* Data, int Size) {
    if (Data && Size > 0 && Plan.Mpeg4Retag.Simple >= 0)
      RetagMpeg4Level(Data, static_cast<size_t>(Size), Plan.Mpeg4Retag);
  }

  bool Mux(TStreamState& S, AVPacket* Pkt) {
    if (!HeaderWritten) {
      TAVPacketPtr Q = MakePacket();
      av_packet_move_ref(Q.get(), Pkt);
      S.Queue.push_back(std::move(Q));
      size_t Total = 0;
      for (const auto& St : States) Total += St->Queue.size();
      return Total < MaxQueuedPackets || TryWriteHeader(true);
    }
    if (!S.OutCopy && S.Type == AVMEDIA_TYPE_VIDEO && (Pkt->flags & AV_PKT_FLAG_KEY) &&
        av_packet_make_writable(Pkt) >= 0)
      RetagHeader(Pkt->data, Pkt->size);
    // Cues go in beside the pictures and sound of their time.
    const int64_t Ts = Pkt->dts != AV_NOPTS_VALUE ? Pkt->dts : Pkt->pts;
    if (Ts != AV_NOPTS_VALUE) {
      std::string E;
      const AVRational Tb = S.OutCopy ? S.In->time_base : S.EncTb;
      if (!Subs.MuxDue(Oc, av_rescale_q(Ts, Tb, AV_TIME_BASE_Q), E)) return Fail(E);
    }
    // The header went out without this stream (it started too late): its packets have no place.
    if (!S.Out) return true;
    Pkt->stream_index = S.Out->index;
    av_packet_rescale_ts(Pkt, S.OutCopy ? S.In->time_base : S.EncTb, S.Out->time_base);
    const int Ret = av_interleaved_write_frame(Oc, Pkt);
    if (Ret < 0) return Fail("Error writing the output file: " + AVErrorText(Ret));
    return true;
  }

  // Encoding stage: a copied packet, already shifted to the output's start.
  bool MuxCopied(TStreamState& S, AVPacket* Pkt) {
    if (Env.Progress) {
      const int64_t Ts = Pkt->pts != AV_NOPTS_VALUE ? Pkt->pts : Pkt->dts;
      if (Ts != AV_NOPTS_VALUE)
        Env.Progress(av_rescale_q(Ts + std::max<int64_t>(Pkt->duration, 0), S.In->time_base,
                                  AV_TIME_BASE_Q));
    }
    return Mux(S, Pkt);
  }

  bool RunHook(TStreamState& S, AVFrame* Fr, bool Output) {
    THookPicture& P = Output ? S.OutPic : S.InPic;
    bool& Off = Output ? S.OutHookOff : S.InHookOff;
    int& Count = Output ? S.OutCount : S.InCount;
    if (Off || !Env.VideoHook || (Env.HasVideoHook && !Env.HasVideoHook(Output))) return true;
    if (!P.Load(Fr)) {
      Off = true;
      EngineLog(
          TLogLevel::llWarning,
          Fmt("Task %d: the picture format cannot be handed to the video hook.", Env.TaskIndex));
      return true;
    }
    TVideoHookInfo Info;
    Info.TaskIndex = Env.TaskIndex;
    Info.Bitmap = &P.Bitmap;
    Info.FrameNumber = ++Count;
    Info.Picture = THookRect{0, 0, P.Bitmap.Width, P.Bitmap.Height};
    if (Output && !S.PictureRect.Empty() && S.PictureRect.Right <= P.Bitmap.Width &&
        S.PictureRect.Bottom <= P.Bitmap.Height)
      Info.Picture = S.PictureRect;
    Info.FramePTS =
        Fr->pts == AV_NOPTS_VALUE
            ? 0
            : av_rescale_q(Fr->pts, Output ? S.Enc->time_base : S.In->time_base, AV_TIME_BASE_Q);
    const bool Ok = Env.VideoHook(Info, Output);
    if (Info.StopHook) Off = true;
    if (!Ok || !Info.Update) return true;
    if (Info.HasChangedRect && Info.ChangedRect.Empty()) return true;
    if (av_frame_make_writable(Fr) < 0) return true;
    P.Store(Fr, Info.HasChangedRect ? &Info.ChangedRect : nullptr);
    return true;
  }

  // Sound is timed by the samples before it, so no source clock (milliseconds in Matroska, or
  // a resampler's rounding) puts a frame a tick early or late. Only a real gap or jump, beyond
  // a tenth of a second, is followed.
  static void CountInSamples(TStreamState& S, AVFrame* Fr, int SampleRate) {
    const int64_t Expected = S.NextSamplePts;
    if (Expected != AV_NOPTS_VALUE &&
        (Fr->pts == AV_NOPTS_VALUE || std::llabs(Fr->pts - Expected) < SampleRate / 10))
      Fr->pts = Expected;
    if (Fr->pts != AV_NOPTS_VALUE) S.NextSamplePts = Fr->pts + Fr->nb_samples;
  }

  // One sound frame (null: the flush) through the encoder, its packets kept for the muxer; End:
  // microseconds of output after the frame. On the sound lane, or the encoding stage without it.
  bool EncodeSound(TStreamState& S, AVFrame* Fr, AVRational SinkTb,
                   std::vector<TAVPacketPtr>& Packets, int64_t& End) {
    AVCodecContext* E = S.Enc.get();
    if (Fr) {
      if (Fr->pts != AV_NOPTS_VALUE) Fr->pts = av_rescale_q(Fr->pts, SinkTb, E->time_base);
      CountInSamples(S, Fr, E->sample_rate);
      if (Plan.AudioHook && Env.AudioHook) {
        TAudioHookInfo A;
        A.TaskIndex = Env.TaskIndex;
        A.PTS = av_rescale_q(Fr->pts, E->time_base, AV_TIME_BASE_Q);
        A.Buffer = Fr->data[0];
        A.Size = av_samples_get_buffer_size(nullptr, Fr->ch_layout.nb_channels, Fr->nb_samples,
                                            static_cast<AVSampleFormat>(Fr->format), 1);
        if (av_sample_fmt_is_planar(static_cast<AVSampleFormat>(Fr->format)))
          A.Size /= Fr->ch_layout.nb_channels;
        A.SampleRate = Fr->sample_rate;
        A.Channels = Fr->ch_layout.nb_channels;
        A.SampleFormat = Fr->format;
        Env.AudioHook(A);
      }
      End = av_rescale_q(Fr->pts + Fr->nb_samples, E->time_base, AV_TIME_BASE_Q);
    }
    int Ret = avcodec_send_frame(E, Fr);
    if (Ret < 0 && Ret != AVERROR_EOF) return Fail("Error while encoding: " + AVErrorText(Ret));
    TAVPacketPtr P = MakePacket();
    while (P && (Ret = avcodec_receive_packet(E, P.get())) >= 0) {
      Packets.push_back(std::move(P));
      P = MakePacket();
    }
    if (!P) return Fail("Out of memory.");
    if (Ret != AVERROR(EAGAIN) && Ret != AVERROR_EOF)
      return Fail("Error while encoding: " + AVErrorText(Ret));
    return true;
  }

  // Encoding stage: packets of S to the muxer, after the progress they stand for.
  bool MuxPackets(TStreamState& S, std::vector<TAVPacketPtr>& Packets, int64_t End) {
    if (End != AV_NOPTS_VALUE && Env.Progress) Env.Progress(End);
    for (auto& P : Packets)
      if (!Mux(S, P.get())) return false;
    Packets.clear();
    return true;
  }

  bool Encode(TStreamState& S, AVFrame* Fr, AVRational SinkTb) {
    if (S.Type != AVMEDIA_TYPE_VIDEO) {
      std::vector<TAVPacketPtr> Packets;
      int64_t End = AV_NOPTS_VALUE;
      return EncodeSound(S, Fr, SinkTb, Packets, End) && MuxPackets(S, Packets, End);
    }
    AVCodecContext* E = S.Enc.get();
    if (Fr) {
      if (Fr->pts != AV_NOPTS_VALUE) Fr->pts = av_rescale_q(Fr->pts, SinkTb, E->time_base);
      // Without the fps filter two source times can land on one output tick: keep the first.
      if (!S.UseFps && S.LastEncPts != AV_NOPTS_VALUE && Fr->pts <= S.LastEncPts) return true;
      S.LastEncPts = Fr->pts;
      Fr->pict_type = AV_PICTURE_TYPE_NONE;
      if (Plan.VideoOutputHook) RunHook(S, Fr, true);
      if (Env.Progress) Env.Progress(av_rescale_q(Fr->pts + 1, E->time_base, AV_TIME_BASE_Q));
    }
    int Ret = avcodec_send_frame(E, Fr);
    if (Ret < 0 && Ret != AVERROR_EOF) return Fail("Error while encoding: " + AVErrorText(Ret));
    while ((Ret = avcodec_receive_packet(E, EncPacket.get())) >= 0)
      if (!Mux(S, EncPacket.get())) return false;
    if (Ret != AVERROR(EAGAIN) && Ret != AVERROR_EOF)
      return Fail("Error while encoding: " + AVErrorText(Ret));
    return true;
  }

  bool Pull(TStreamState& S) {
    for (;;) {
      const int Ret = av_buffersink_get_frame(S.Filters.Sink, Filtered.get());
      if (Ret == AVERROR(EAGAIN)) return true;
      if (Ret == AVERROR_EOF) {
        S.FilterDone = true;
        return true;
      }
      if (Ret < 0) return Fail("Error while filtering: " + AVErrorText(Ret));
      TItem I;
      I.S = &S;
      // Sound goes to the sound lane; the encoding stage gets its place in the order.
      if (S.Type == AVMEDIA_TYPE_AUDIO && SoundOnLane && EncodeStage.joinable()) {
        I.Kind = TItem::Sound;
        I.Job = std::make_shared<TSoundJob>();
        I.Job->S = &S;
        I.Job->Frame = MakeFrame();
        if (!I.Job->Frame) return Fail("Out of memory.");
        av_frame_move_ref(I.Job->Frame.get(), Filtered.get());
        I.Job->Tb = av_buffersink_get_time_base(S.Filters.Sink);
        StartSoundStage();
        if (!Push(std::move(I))) return false;
        continue;
      }
      I.Picture = MakeFrame();
      if (!I.Picture) return Fail("Out of memory.");
      av_frame_move_ref(I.Picture.get(), Filtered.get());
      I.Tb = av_buffersink_get_time_base(S.Filters.Sink);
      if (!Push(std::move(I))) return false;
    }
  }

  bool OnDecoded(TStreamState& S, AVFrame* Fr) {
    const AVRational Tb = S.In->time_base;
    int64_t Pts = Fr->best_effort_timestamp;
    if (Pts == AV_NOPTS_VALUE) Pts = S.NextPts;
    if (Pts == AV_NOPTS_VALUE)
      Pts = Ic->start_time != AV_NOPTS_VALUE ? av_rescale_q(Ic->start_time, AV_TIME_BASE_Q, Tb) : 0;
    if (S.Type == AVMEDIA_TYPE_VIDEO) {
      const int64_t Duration =
          Fr->pkt_duration > 0 ? Fr->pkt_duration : av_rescale_q(1, av_inv_q(S.Rate), Tb);
      S.NextPts = Pts + Duration;
      S.SrcTb = Tb;
      Fr->pts = Pts - av_rescale_q(Shift, AV_TIME_BASE_Q, Tb);
      S.EndPts = Fr->pts + Duration;
    } else {
      if (Fr->sample_rate <= 0) return true;
      const AVRational SampleTb{1, Fr->sample_rate};
      S.NextPts = Pts + av_rescale_q(Fr->nb_samples, SampleTb, Tb);
      // Sound is timed in samples, as FFmpeg's own command line does: container times are often
      // coarser than one frame (and the decoder's skipped samples fall between their ticks),
      // which would otherwise make consecutive frames overlap.
      if (S.SrcTb.num && av_cmp_q(S.SrcTb, SampleTb)) S.RescaleLast = AV_NOPTS_VALUE;
      S.SrcTb = SampleTb;
      Fr->pts = av_rescale_delta(Tb, Pts - av_rescale_q(Shift, AV_TIME_BASE_Q, Tb), SampleTb,
                                 Fr->nb_samples, &S.RescaleLast, SampleTb);
      S.EndPts = Fr->pts + Fr->nb_samples;
    }
    if (S.Type == AVMEDIA_TYPE_VIDEO && Plan.VideoInputHook) RunHook(S, Fr, false);
    if (!EnsureGraph(S, Fr)) return false;
    const int Ret = av_buffersrc_add_frame_flags(S.Filters.Source, Fr, 0);
    if (Ret < 0) return Fail("Error while feeding the filters: " + AVErrorText(Ret));
    return Pull(S);
  }

  bool Decode(TStreamState& S, const AVPacket* Pkt) {
    int Ret = avcodec_send_packet(S.Dec.get(), Pkt);
    // A damaged packet is dropped; the decoder goes on with the next one.
    if (Ret < 0 && Ret != AVERROR_EOF && Ret != AVERROR(EAGAIN))
      EngineLog(TLogLevel::llVerbose, Fmt("Task %d: error decoding a packet: %s", Env.TaskIndex,
                                          AVErrorText(Ret).c_str()));
    while ((Ret = avcodec_receive_frame(S.Dec.get(), Frame.get())) >= 0) {
      const bool Ok = S.FilterDone || OnDecoded(S, Frame.get());
      av_frame_unref(Frame.get());
      if (!Ok) return false;
    }
    if (Ret == AVERROR_EOF) S.DecoderDone = true;
    return true;
  }

  // Decoding stage: a copied packet to the encoding stage, its times shifted to the output's
  // start.
  bool PushCopied(TStreamState& S, TAVPacketPtr P) {
    const int64_t Off = av_rescale_q(Shift, AV_TIME_BASE_Q, S.In->time_base);
    if (P->pts != AV_NOPTS_VALUE) P->pts -= Off;
    if (P->dts != AV_NOPTS_VALUE) P->dts -= Off;
    TItem I;
    I.Kind = TItem::Packet;
    I.S = &S;
    I.Copied = std::move(P);
    return Push(std::move(I));
  }

  // Decoding stage: the held packets of a copied stream go on, behind its Ready.
  bool StartCopy(TStreamState& S) {
    S.CopyStarted = true;
    TItem Ready;
    Ready.Kind = TItem::Ready;
    Ready.S = &S;
    Ready.Copy = true;
    if (!Push(std::move(Ready))) return false;
    std::vector<TAVPacketPtr> Held = std::move(S.Held);
    S.Held.clear();
    for (auto& P : Held)
      if (!PushCopied(S, std::move(P))) return false;
    return true;
  }

  // A copied stream whose packets turned out unfit for copying is decoded and encoded from its
  // start after all: the packets held so far go to its decoder first.
  bool FallBackToEncoding(TStreamState& S, const char* Why) {
    EngineLog(TLogLevel::llWarning,
              Fmt("Task %d: the %s stream cannot be copied (%s); it is encoded instead.",
                  Env.TaskIndex, S.Type == AVMEDIA_TYPE_VIDEO ? "video" : "audio", Why));
    S.Copy = false;
    StartEncodeStage();
    if (S.Type == AVMEDIA_TYPE_VIDEO) ChooseFrameRate(S);
    if (!OpenDecoder(S)) return false;
    std::vector<TAVPacketPtr> Held = std::move(S.Held);
    S.Held.clear();
    for (auto& P : Held)
      if (!Decode(S, P.get())) return false;
    return true;
  }

  // Matroska gives the first pictures of a stream with reordered pictures no decoding time: they
  // get the ones before the first stated time, a packet's duration apart, as FFmpeg's own command
  // line counts them. False when the held packets' times are not in order then.
  bool FillHeldDts(TStreamState& S) {
    int64_t Next = AV_NOPTS_VALUE;
    for (size_t I = S.Held.size(); I-- > 0;) {
      AVPacket* P = S.Held[I].get();
      if (P->dts == AV_NOPTS_VALUE) {
        if (Next == AV_NOPTS_VALUE) return false;
        const int64_t Step = P->duration > 0 ? P->duration : 1;
        P->dts = Next - Step;
      }
      if (Next != AV_NOPTS_VALUE && P->dts >= Next) return false;
      if (P->pts != AV_NOPTS_VALUE && P->pts < P->dts) return false;
      Next = P->dts;
    }
    return true;
  }

  // Decoding stage: one packet of a copied stream. The first ones are held until their times
  // show that the muxer can take them.
  bool CopyPacket(TStreamState& S, AVPacket* Pkt) {
    if (S.CopyStarted) {
      int64_t Dts = Pkt->dts;
      if (Dts == AV_NOPTS_VALUE && S.LastCopyDts != AV_NOPTS_VALUE)
        Dts = S.LastCopyDts + std::max<int64_t>(Pkt->duration, 1);
      const bool Sound = Dts != AV_NOPTS_VALUE && Dts > S.LastCopyDts &&
                         (Pkt->pts == AV_NOPTS_VALUE || Pkt->pts >= Dts);
      if (!Sound) {
        // Past the start the output's stream is fixed: a packet out of order is left out.
        if (!S.CopyWarned)
          EngineLog(TLogLevel::llWarning,
                    Fmt("Task %d: copied packets out of time order are left out.", Env.TaskIndex));
        S.CopyWarned = true;
        return true;
      }
      TAVPacketPtr Q = MakePacket();
      if (!Q || av_packet_ref(Q.get(), Pkt) < 0) return Fail("Out of memory.");
      Q->dts = S.LastCopyDts = Dts;
      return PushCopied(S, std::move(Q));
    }
    // AVI gives reordered pictures no presentation time, which MP4 cannot do without.
    if (Pkt->pts == AV_NOPTS_VALUE)
      return FallBackToEncoding(S, "packets without presentation times") && Decode(S, Pkt);
    TAVPacketPtr Q = MakePacket();
    if (!Q || av_packet_ref(Q.get(), Pkt) < 0) return Fail("Out of memory.");
    S.Held.push_back(std::move(Q));
    if (Pkt->dts == AV_NOPTS_VALUE)
      return S.Held.size() < MaxHeldPackets || FallBackToEncoding(S, "no decoding times");
    if (!FillHeldDts(S)) return FallBackToEncoding(S, "broken time stamps");
    S.LastCopyDts = S.Held.back()->dts;
    return S.Held.size() < CopyProbationPackets || StartCopy(S);
  }

  // Decoding stage at the end: what the decoders and filters still hold goes to the encoders.
  bool DrainDecoding() {
    for (auto& S : States) {
      if (!S->Copy || S->CopyStarted || S->Held.empty()) continue;
      const bool Ok =
          FillHeldDts(*S) ? StartCopy(*S) : FallBackToEncoding(*S, "broken time stamps");
      if (!Ok) return false;
    }
    for (auto& S : States)
      if (!StoppedFlag && !S->Copy && !S->DecoderDone && !S->FilterDone && !Decode(*S, nullptr))
        return false;
    for (auto& S : States) {
      if (S->Copy || !S->Filters || S->FilterDone) continue;
      // Closing at the end of the last frame gives the last picture its full duration.
      const int Ret = av_buffersrc_close(S->Filters.Source, S->EndPts, 0);
      if (Ret < 0) return Fail("Error while closing the filters: " + AVErrorText(Ret));
      if (!Pull(*S)) return false;
    }
    return true;
  }

  // Encoding stage at the end: header (if the streams never all started), encoder flush,
  // trailer.
  bool FinishOutput() {
    if (!TryWriteHeader(true)) return false;
    for (auto& S : States) {
      if (!S->Out || S->OutCopy) continue;
      // The sound lane flushes its encoder meanwhile; its packets come after the picture's.
      const bool Ok = SoundFlush && SoundFlush->S == S.get() ? MuxSound(*SoundFlush)
                                                             : Encode(*S, nullptr, AVRational{0, 1});
      if (!Ok) return false;
    }
    std::string SubError;
    if (!Subs.MuxDue(Oc, INT64_MAX, SubError)) return Fail(SubError);
    const int Ret = av_write_trailer(Oc);
    if (Ret < 0) return Fail("Error writing the end of the output file: " + AVErrorText(Ret));
    return true;
  }

  bool DecodeAll() {
    for (;;) {
      if (Env.WaitWhilePaused) Env.WaitWhilePaused();
      if (Env.StopRequested && Env.StopRequested()) {
        StoppedFlag = true;
        break;
      }
      if (Failed) return false;
      if (AllDone()) break;
      const int Ret = av_read_frame(Ic, Packet.get());
      if (Ret == AVERROR(EAGAIN)) {
        av_usleep(10000);
        continue;
      }
      if (Ret < 0) {
        // The file could not be read (an I/O error, not its end): what follows is missing, so
        // the output would be cut short without anyone knowing.
        const int IoError = Ic->pb ? Ic->pb->error : 0;
        if (IoError < 0 && IoError != AVERROR_EOF)
          return Fail("Error reading the input: " + AVErrorText(IoError));
        if (Ret == AVERROR(EIO)) return Fail("Error reading the input: " + AVErrorText(Ret));
        // Not the end either: the demuxer had no memory for the next packet.
        if (Ret == AVERROR(ENOMEM)) return Fail("out of memory");
        if (Ret != AVERROR_EOF)
          EngineLog(TLogLevel::llWarning, Fmt("Task %d: error reading the input: %s", Env.TaskIndex,
                                              AVErrorText(Ret).c_str()));
        break;
      }
      if (Subs.Wants(Packet->stream_index)) Subs.Feed(Packet.get());
      TStreamState* S = StateOf(Packet->stream_index);
      if (S && Joiner) Joiner->Join(Packet.get());
      const bool Ok = !S || S->DecoderDone || S->FilterDone ||
                      (S->Copy ? CopyPacket(*S, Packet.get()) : Decode(*S, Packet.get()));
      av_packet_unref(Packet.get());
      if (!Ok) return false;
    }
    return DrainDecoding();
  }

  void OpenSubtitles(int64_t StreamStart) {
    const int64_t Lo = TrimStart != UnsetTime ? TrimStart : Plan.CopyTimestamps ? INT64_MIN : 0;
    const int64_t Hi = TrimEnd != UnsetTime ? TrimEnd : INT64_MAX;
    Subs.Open(Ic, Plan, Oc->oformat, Shift, StreamStart, Lo, Hi, Env.TaskIndex);
  }

  bool Run() {
    if (!States.empty() && States.front()->Type == AVMEDIA_TYPE_VIDEO && !States.front()->Copy)
      ChooseFrameRate(*States.front());
    for (auto& S : States)
      if (!S->Copy && !OpenDecoder(*S)) return false;
    const int64_t StreamStart = Ic->start_time != AV_NOPTS_VALUE ? Ic->start_time : 0;
    if (Env.InputStartOffset != UnsetTime) {
      int64_t Ts = Env.InputStartOffset;
      if (!(Ic->iformat->flags & AVFMT_SEEK_TO_PTS)) Ts += StreamStart;
      if (avformat_seek_file(Ic, -1, INT64_MIN, Ts, Ts, 0) < 0)
        EngineLog(TLogLevel::llWarning,
                  Fmt("Task %d: could not seek to position %.3f", Env.TaskIndex, Ts / 1e6));
    }
    OpenSubtitles(StreamStart);
    for (auto& S : States)
      if (!S->Copy) StartEncodeStage();
    // The lane frees the thread that feeds the picture's encoder; without one (sound alone, the
    // picture copied) it would only add a hand-over per frame.
    SoundOnLane = Env.SoundLane && !States.empty() && States.front()->Type == AVMEDIA_TYPE_VIDEO &&
                  !States.front()->Copy;
    const bool Ok = DecodeAll();
    bool Any = false;
    for (auto& S : States) Any = Any || S->HasEnc || S->CopyStarted;
    if (Ok && !Any && !StoppedFlag) Fail("Nothing could be decoded from the input.");
    // Stopped before anything was decoded: nothing is written, and the empty file goes.
    TItem Last;
    Last.Kind = Ok && Any && !Failed ? TItem::Finish : TItem::Abort;
    if (Last.Kind == TItem::Finish && SoundStage.joinable())
      for (auto& S : States)
        if (S->Type == AVMEDIA_TYPE_AUDIO && !S->Copy) {
          Last.Job = std::make_shared<TSoundJob>();
          Last.Job->S = S.get();
        }
    Push(std::move(Last), true);
    if (EncodeStage.joinable()) EncodeStage.join();
    EndSoundStage();
    return !Failed;
  }
};

TTranscoder::TTranscoder(AVFormatContext* Input, int VideoIndex, int AudioIndex,
                         const TOutputPlan& Plan, AVFormatContext* Output, TTranscodeEnv Env)
    : F(std::make_unique<TImpl>()) {
  F->Ic = Input;
  F->Oc = Output;
  F->Plan = Plan;
  F->Env = std::move(Env);
  if (Plan.Video && VideoIndex >= 0) {
    auto S = std::make_unique<TStreamState>();
    S->Type = AVMEDIA_TYPE_VIDEO;
    S->In = Input->streams[VideoIndex];
    S->Copy = Plan.VideoCopy;
    F->States.push_back(std::move(S));
  }
  if (Plan.Audio && AudioIndex >= 0) {
    auto S = std::make_unique<TStreamState>();
    S->Type = AVMEDIA_TYPE_AUDIO;
    S->In = Input->streams[AudioIndex];
    S->Copy = Plan.AudioCopy;
    F->States.push_back(std::move(S));
  }
  // Times: the output starts at 0 at the requested start; -copyts keeps the input's own times.
  const int64_t StreamStart = Input->start_time != AV_NOPTS_VALUE ? Input->start_time : 0;
  const int64_t InOffset = F->Env.InputStartOffset != UnsetTime && F->Env.InputStartOffset > 0
                               ? F->Env.InputStartOffset
                               : 0;
  const int64_t OutOffset =
      Plan.StartOffset != UnsetTime && Plan.StartOffset > 0 ? Plan.StartOffset : 0;
  const bool Trimmed = InOffset > 0 || OutOffset > 0;
  const int64_t Start = StreamStart + InOffset + OutOffset;
  if (!Plan.CopyTimestamps) {
    F->Joiner.emplace(Input);
    F->Shift = Start;
    if (Trimmed) F->TrimStart = 0;
    if (Plan.RecordingTime != UnsetTime) F->TrimEnd = Plan.RecordingTime;
  } else {
    if (Trimmed) F->TrimStart = Start;
    if (Plan.RecordingTime != UnsetTime) F->TrimEnd = Start + Plan.RecordingTime;
  }
}

TTranscoder::~TTranscoder() = default;

bool TTranscoder::Run(std::string& Error) {
  const bool Ok = F->Run();
  if (!Ok) Error = F->Error.empty() ? "Conversion failed." : F->Error;
  return Ok;
}

bool TTranscoder::Stopped() const { return F->StoppedFlag; }
