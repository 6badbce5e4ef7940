#include "engine/FFEncoderLimits.h"

#include <cstring>

#include "engine/StringFormat.h"

extern "C" {
#include <libavutil/imgutils.h>
}

namespace {
// -1 is the record's "not given"; every other value at or below 0 is a value given.
bool Given(int32_t BitsPerSec) { return BitsPerSec != -1; }

bool Is(const AVCodec* Codec, const char* Name) { return Codec && std::strcmp(Codec->name, Name) == 0; }

// The largest sound bit rate an encoder takes, or 0 where it sets none of its own. FFmpeg's AAC
// encoder clamps to 6144 bits per channel and frame of 1024 samples; the others fail to open.
int64_t MaxAudioBitsPerSec(const TOutputPlan& Plan, const TInputFacts& In) {
  const AVCodec* C = Plan.AudioCodec;
  const int Channels = Plan.Channels > 0 ? Plan.Channels : In.Channels;
  const int Rate = Plan.SampleRate > 0 ? Plan.SampleRate : In.SampleRate;
  if (Is(C, "aac") && Channels > 0 && Rate > 0) return int64_t(6144) * Channels * Rate / 1024;
  if (Is(C, "libmp3lame")) return 320000;
  if (Is(C, "mp2") || Is(C, "mp2fixed")) return 384000;
  if (Is(C, "ac3") || Is(C, "ac3_fixed")) return 640000;
  if (Is(C, "libopus") && Channels > 0) return int64_t(256000) * Channels;
  return 0;
}

// The largest side of a picture the encoder's headers can carry; 0: none of its own.
int MaxPictureSide(const AVCodec* C) {
  if (!C) return 0;
  switch (C->id) {
    case AV_CODEC_ID_MPEG1VIDEO:
    case AV_CODEC_ID_MPEG2VIDEO:
      return 4095;
    case AV_CODEC_ID_MPEG4:
      return 8191;
    case AV_CODEC_ID_H263P:
      return 2048;
    case AV_CODEC_ID_H264:
    case AV_CODEC_ID_HEVC:
      return 16384;
    default:
      return 0;
  }
}

// The picture sizes H.263 (not H.263+) knows.
bool H263Size(int W, int H) {
  static const int Sizes[][2] = {{128, 96}, {176, 144}, {352, 288}, {704, 576}, {1408, 1152}};
  for (const auto& S : Sizes)
    if (S[0] == W && S[1] == H) return true;
  return false;
}

std::string Kbit(int64_t BitsPerSec) { return Fmt("%lld kbit/s", static_cast<long long>(BitsPerSec / 1000)); }

bool CheckBitRate(const char* Field, int32_t Value, int64_t Max, std::string& Error) {
  if (!Given(Value)) return true;
  // Any rate above nothing is one the encoders take, however small (a plain number is bits).
  if (Value <= 0) {
    Error = Fmt("%s %s is outside what the encoder takes (above 0).", Field, Kbit(Value).c_str());
    return false;
  }
  if (Max > 0 && Value > Max) {
    Error = Fmt("%s %s is outside what the encoder takes (at most %s).", Field, Kbit(Value).c_str(),
                Kbit(Max).c_str());
    return false;
  }
  return true;
}

bool CheckFrameRate(const TOutputOptions& O, const TOutputPlan& Plan, std::string& Error) {
  if (O.VideoFrameRate.empty() || Plan.FrameRate.num <= 0) return true;
  const AVRational R = CappedFrameRate(Plan.FrameRate, Plan.MaxFrameRate);
  const char* Why = nullptr;
  // Below one picture a second a short source gives no picture at all.
  if (av_cmp_q(R, AVRational{1, 1}) < 0) Why = "at least 1";
  // MPEG-4 Part 2, H.263 and Flash video code the clock in 16 bits.
  const AVCodecID Id = Plan.VideoCodec->id;
  if (!Why && (Id == AV_CODEC_ID_MPEG4 || Id == AV_CODEC_ID_H263 || Id == AV_CODEC_ID_H263P ||
               Id == AV_CODEC_ID_FLV1) && R.num > 65535)
    Why = "a clock of at most 65535 ticks a second";
  // MPEG-1 and MPEG-2 know only the rates of their list.
  if (!Why && Plan.VideoCodec->supported_framerates) {
    bool Listed = false;
    for (const AVRational* L = Plan.VideoCodec->supported_framerates; L->num; ++L)
      Listed = Listed || av_cmp_q(*L, R) == 0;
    if (!Listed) Why = "one of the rates of its standard";
  }
  if (!Why) return true;
  Error = Fmt("Frame rate %s is outside what the encoder takes (%s).", O.VideoFrameRate.c_str(), Why);
  return false;
}

bool CheckFrameSize(const TOutputOptions& O, const TOutputPlan& Plan, std::string& Error) {
  if (O.VideoFrameSize.empty() || Plan.Width <= 0 || Plan.Height <= 0) return true;
  const int W = Plan.Width, H = Plan.Height;
  const int Max = MaxPictureSide(Plan.VideoCodec);
  std::string Why;
  if (av_image_check_size2(W, H, INT64_MAX, AV_PIX_FMT_NONE, 0, nullptr) < 0)
    Why = "a picture that large cannot be held";
  else if (Max > 0 && (W > Max || H > Max))
    Why = Fmt("at most %d on either side", Max);
  else if (Plan.VideoCodec->id == AV_CODEC_ID_H263 && !H263Size(W, H))
    Why = "128x96, 176x144, 352x288, 704x576 or 1408x1152";
  if (Why.empty()) return true;
  Error = Fmt("Frame size %dx%d is outside what the encoder takes (%s).", W, H, Why.c_str());
  return false;
}
}  // namespace

bool CheckEncoderLimits(const TOutputOptions& O, const TInputFacts& In, const TOutputPlan& Plan,
                        std::string& Error) {
  if (Plan.Video && (!CheckBitRate("Video bit rate", O.VideoBitsPerSec, 0, Error) ||
                     !CheckFrameRate(O, Plan, Error) || !CheckFrameSize(O, Plan, Error)))
    return false;
  if (Plan.Audio &&
      !CheckBitRate("Audio bit rate", O.AudioBitsPerSec, MaxAudioBitsPerSec(Plan, In), Error))
    return false;
  return true;
}
