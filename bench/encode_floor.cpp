// The floor of a conversion's time: libx264 alone, with the converter's own settings, encoding
// pictures already decoded and scaled. bench_convert.sh runs it beside the converter.
//
//   encode-floor SOURCE WxH RATE BITS_PER_SECOND
//
// Decodes SOURCE's video and scales every picture to WxH 4:2:0 (as the converter's scale
// filter does) into memory first; then times opening the encoder, sending every picture at RATE
// and draining it. The source's frame rate must be RATE: pictures are taken as they come. Prints
// "seconds S" and the "options: ..." text libx264 writes into the stream.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/FFOutputPlan.h"
#include "engine/FFRaii.h"
#include "engine/MediaLibraries.h"

extern "C" {
#include <libavutil/imgutils.h>
#include <libavutil/parseutils.h>
}

namespace {

struct TSource {
  TAVInputContextPtr Input;
  TAVCodecContextPtr Decoder;
  int Stream = -1;
};

bool OpenSource(const char* File, TSource& S) {
  AVFormatContext* Ic = nullptr;
  if (avformat_open_input(&Ic, File, nullptr, nullptr) < 0) return false;
  S.Input.reset(Ic);
  if (avformat_find_stream_info(Ic, nullptr) < 0) return false;
  const AVCodec* Codec = nullptr;
  S.Stream = av_find_best_stream(Ic, AVMEDIA_TYPE_VIDEO, -1, -1, &Codec, 0);
  if (S.Stream < 0) return false;
  S.Decoder.reset(avcodec_alloc_context3(Codec));
  avcodec_parameters_to_context(S.Decoder.get(), Ic->streams[S.Stream]->codecpar);
  TAVDict D;
  D.Set("threads", "auto");
  return avcodec_open2(S.Decoder.get(), Codec, D.Address()) >= 0;
}

// Every picture of the source, scaled to Width x Height 4:2:0.
std::vector<TAVFramePtr> DecodeAndScale(TSource& S, int Width, int Height) {
  std::vector<TAVFramePtr> Pictures;
  TSwsContextPtr Scaler;
  TAVPacketPtr Packet = MakePacket();
  TAVFramePtr Decoded = MakeFrame();
  auto Receive = [&] {
    while (avcodec_receive_frame(S.Decoder.get(), Decoded.get()) >= 0) {
      const AVFrame* F = Decoded.get();
      if (!Scaler)
        Scaler.reset(sws_getContext(F->width, F->height, static_cast<AVPixelFormat>(F->format),
                                    Width, Height, AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                    nullptr, nullptr));
      TAVFramePtr Out = MakeFrame();
      Out->width = Width;
      Out->height = Height;
      Out->format = AV_PIX_FMT_YUV420P;
      av_frame_get_buffer(Out.get(), 0);
      sws_scale(Scaler.get(), F->data, F->linesize, 0, F->height, Out->data, Out->linesize);
      Pictures.push_back(std::move(Out));
      av_frame_unref(Decoded.get());
    }
  };
  while (av_read_frame(S.Input.get(), Packet.get()) >= 0) {
    if (Packet->stream_index == S.Stream) avcodec_send_packet(S.Decoder.get(), Packet.get());
    av_packet_unref(Packet.get());
    Receive();
  }
  avcodec_send_packet(S.Decoder.get(), nullptr);
  Receive();
  return Pictures;
}

// The video settings the converter gives libx264 for these options (no sound, an MP4 output).
bool ConverterPlan(const TSource& S, const std::string& Size, const std::string& Rate, int Bits,
                   TOutputPlan& Plan) {
  TOutputOptions O;
  InitOutputOptions(O);
  O.VideoFrameSize = Size;
  O.VideoFrameRate = Rate;
  O.VideoEncoder = "libx264";
  O.VideoPreset = "libx264-default";
  O.VideoBitsPerSec = Bits;
  O.DisableAudio = true;
  TInputFacts In;
  In.HasVideo = true;
  In.Width = S.Decoder->width;
  In.Height = S.Decoder->height;
  In.FrameRate = S.Input->streams[S.Stream]->avg_frame_rate;
  std::string Error;
  if (BuildOutputPlan(O, "floor.mp4", In, Plan, Error)) return true;
  std::fprintf(stderr, "encode-floor: %s\n", Error.c_str());
  return false;
}

// The aspect of one output pixel, as the scale filter sets it.
AVRational ScaledAspect(const TSource& S, int Width, int Height) {
  const AVRational Sar = S.Decoder->sample_aspect_ratio;
  if (!Sar.num) return Sar;
  AVRational Q;
  av_reduce(&Q.num, &Q.den, static_cast<int64_t>(Sar.num) * Height * S.Decoder->width,
            static_cast<int64_t>(Sar.den) * Width * S.Decoder->height, INT32_MAX);
  return Q;
}

// libx264 writes its settings as text into the first picture's packet.
std::string X264Options(const AVPacket* P) {
  const std::string Data(reinterpret_cast<const char*>(P->data), P->size);
  const size_t From = Data.find("options: ");
  if (From == std::string::npos) return "";
  return Data.substr(From, Data.find('\0', From) - From);
}

// Seconds from opening the encoder until its last packet; the settings text in Options.
double Encode(const TOutputPlan& Plan, AVRational Sar, std::vector<TAVFramePtr>& Pictures,
              std::string& Options) {
  const auto Start = std::chrono::steady_clock::now();
  TAVCodecContextPtr Enc(avcodec_alloc_context3(Plan.VideoCodec));
  AVCodecContext* E = Enc.get();
  E->width = Plan.Width;
  E->height = Plan.Height;
  E->pix_fmt = Plan.PixFmt;
  E->sample_aspect_ratio = Sar;
  E->framerate = Plan.FrameRate;
  E->time_base = av_inv_q(Plan.FrameRate);
  if (Plan.Format->flags & AVFMT_GLOBALHEADER) E->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  TAVDict D;
  for (const auto& [K, V] : Plan.VideoOpts) D.Set(K, V);
  D.Set("threads", "auto");
  if (avcodec_open2(E, Plan.VideoCodec, D.Address()) < 0) return -1;
  TAVPacketPtr Packet = MakePacket();
  auto Drain = [&] {
    while (avcodec_receive_packet(E, Packet.get()) >= 0) {
      if (Options.empty()) Options = X264Options(Packet.get());
      av_packet_unref(Packet.get());
    }
  };
  for (size_t I = 0; I < Pictures.size(); ++I) {
    Pictures[I]->pts = static_cast<int64_t>(I);
    avcodec_send_frame(E, Pictures[I].get());
    Drain();
  }
  avcodec_send_frame(E, nullptr);
  Drain();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
}
}  // namespace

int main(int Argc, char** Argv) {
  if (Argc != 5) {
    std::fprintf(stderr, "usage: encode-floor SOURCE WxH RATE BITS_PER_SECOND\n");
    return 2;
  }
  std::string Error;
  if (!LoadLibraries("", Error)) {
    std::fprintf(stderr, "encode-floor: %s\n", Error.c_str());
    return 1;
  }
  av_log_set_level(AV_LOG_ERROR);
  TSource S;
  TOutputPlan Plan;
  if (!OpenSource(Argv[1], S)) {
    std::fprintf(stderr, "encode-floor: cannot decode %s\n", Argv[1]);
    return 1;
  }
  if (!ConverterPlan(S, Argv[2], Argv[3], std::atoi(Argv[4]), Plan)) return 1;
  std::vector<TAVFramePtr> Pictures = DecodeAndScale(S, Plan.Width, Plan.Height);
  std::string Options;
  const double Seconds = Encode(Plan, ScaledAspect(S, Plan.Width, Plan.Height), Pictures, Options);
  if (Pictures.empty() || Seconds < 0) {
    std::fprintf(stderr, "encode-floor: nothing was encoded\n");
    return 1;
  }
  std::printf("pictures %zu\nseconds %.3f\n%s\n", Pictures.size(), Seconds, Options.c_str());
  return 0;
}
