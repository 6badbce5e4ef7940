/*
 * Reads from an opened input what decides whether a stream can be copied without re-encoding, and
 * asks FFmpeg what an encoder makes and a muxer accepts. ReadStreamFacts takes the stated values
 * and marks an unknown bit rate as -1. MeasureBitRates and FillRatesFromFile then replace only
 * rates still below zero, the first from packets, the second from the file's total, so a stated
 * rate is kept.
 */
#include "engine/FFStreamFacts.h"

#include <algorithm>
#include <vector>

#include "engine/FFColour.h"
#include "engine/FFInputPolicy.h"
#include "engine/FFOrientation.h"
#include "engine/FFOutputPlan.h"
#include "engine/FFRaii.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/pixdesc.h>
}

namespace {
// Enough of the file's start to tell a stream's rate, little enough to add a file quickly.
constexpr int MeasuredPackets = 3000;
// Over a shorter span than this half second a few large packets would give a misleading rate, so
// the rate stays unknown.
constexpr int64_t MinMeasuredUs = 500000;

// The average rate comes first; the stream's base rate stands in when there is none, and a
// fraction that is not positive gives 0.
double StreamRate(const AVStream* St) {
  const AVRational R = St->avg_frame_rate.num > 0 ? St->avg_frame_rate : St->r_frame_rate;
  return R.num > 0 && R.den > 0 ? av_q2d(R) : 0;
}

// YUVJ420P is the same layout with full-range samples, so it counts too.
bool IsYuv420p8(int Format) {
  const auto F = static_cast<AVPixelFormat>(Format);
  return F == AV_PIX_FMT_YUV420P || F == AV_PIX_FMT_YUVJ420P;
}

TVideoStreamFacts VideoFacts(const AVStream* St) {
  const AVCodecParameters* P = St->codecpar;
  TVideoStreamFacts V;
  V.Codec = avcodec_get_name(P->codec_id);
  V.Profile = P->profile;
  V.Level = P->level;
  V.Width = P->width;
  V.Height = P->height;
  V.FrameRate = StreamRate(St);
  V.Yuv420p8 = IsYuv420p8(P->format);
  // Unknown counts as progressive, as the converter itself treats it.
  V.Progressive = !IsInterlaced(P->field_order);
  V.Sdr = !IsHdrTransfer(P->color_trc);
  V.Turned = !StreamOrientation(St).Upright();
  V.BitRate = P->bit_rate > 0 ? P->bit_rate : -1;
  V.HasGlobalHeader = P->extradata_size > 0;
  return V;
}

TAudioStreamFacts AudioFacts(const AVStream* St) {
  const AVCodecParameters* P = St->codecpar;
  TAudioStreamFacts A;
  A.Codec = avcodec_get_name(P->codec_id);
  A.Profile = P->profile;
  A.SampleRate = P->sample_rate;
  A.Channels = P->ch_layout.nb_channels;
  A.BitRate = P->bit_rate > 0 ? P->bit_rate : -1;
  A.HasGlobalHeader = P->extradata_size > 0;
  return A;
}
}  // namespace

TStreamFacts ReadStreamFacts(const AVFormatContext* Input, int VideoIndex, int AudioIndex) {
  TStreamFacts F;
  if (!Input) return F;
  const int Count = static_cast<int>(Input->nb_streams);
  if (VideoIndex >= 0 && VideoIndex < Count) {
    F.HasVideo = true;
    F.Video = VideoFacts(Input->streams[VideoIndex]);
  }
  if (AudioIndex >= 0 && AudioIndex < Count) {
    F.HasAudio = true;
    F.Audio = AudioFacts(Input->streams[AudioIndex]);
  }
  return F;
}

void FillRatesFromFile(const AVFormatContext* Input, TStreamFacts& F) {
  // What is still unknown: the file's rate less the other stream's.
  const int64_t FileRate = Input->bit_rate > 0 ? Input->bit_rate : -1;
  // With 5000000 for the file and 128000 for the audio, the video gets 4872000. Audio takes the
  // whole file rate only when there is no video.
  if (FileRate > 0 && F.HasVideo && F.Video.BitRate < 0)
    F.Video.BitRate = FileRate - (F.HasAudio && F.Audio.BitRate > 0 ? F.Audio.BitRate : 0);
  if (FileRate > 0 && F.HasAudio && F.Audio.BitRate < 0 && !F.HasVideo) F.Audio.BitRate = FileRate;
}

// Each sum points at the rate it will fill in F, so a failed open or too short a stretch leaves
// that rate unknown.
void MeasureBitRates(const std::string& FileName, int VideoIndex, int AudioIndex, TStreamFacts& F) {
  AVFormatContext* Raw = nullptr;
  if (OpenInputSafely(&Raw, FileName, nullptr, nullptr) < 0) return;
  TAVInputContextPtr Input(Raw);
  TAVPacketPtr Pkt = MakePacket();
  struct TSum {
    int Index;
    int64_t* Rate;
    int64_t Bytes = 0, First = AV_NOPTS_VALUE, Last = AV_NOPTS_VALUE;
  };
  std::vector<TSum> Sums;
  if (F.HasVideo && F.Video.BitRate < 0) Sums.push_back({VideoIndex, &F.Video.BitRate});
  if (F.HasAudio && F.Audio.BitRate < 0) Sums.push_back({AudioIndex, &F.Audio.BitRate});
  // Packets of all streams count towards the limit, not just the measured ones.
  for (int Count = 0; Count < MeasuredPackets && av_read_frame(Raw, Pkt.get()) >= 0; ++Count) {
    for (TSum& S : Sums) {
      if (Pkt->stream_index != S.Index || S.Index >= static_cast<int>(Raw->nb_streams)) continue;
      const AVRational Tb = Raw->streams[S.Index]->time_base;
      const int64_t Ts = Pkt->pts != AV_NOPTS_VALUE ? Pkt->pts : Pkt->dts;
      if (Ts == AV_NOPTS_VALUE) continue;
      const int64_t Us = av_rescale_q(Ts + std::max<int64_t>(Pkt->duration, 0), Tb, AV_TIME_BASE_Q);
      if (S.First == AV_NOPTS_VALUE) S.First = av_rescale_q(Ts, Tb, AV_TIME_BASE_Q);
      // Packets come in decoding order, so a later one may end earlier; the maximum keeps the span
      // from shrinking.
      S.Last = std::max(S.Last == AV_NOPTS_VALUE ? Us : S.Last, Us);
      S.Bytes += Pkt->size;
    }
    av_packet_unref(Pkt.get());
  }
  // 250000 bytes over 1000000 us give 2000000 bit/s.
  for (TSum& S : Sums)
    if (S.First != AV_NOPTS_VALUE && S.Last - S.First >= MinMeasuredUs)
      *S.Rate = S.Bytes * 8 * AV_TIME_BASE / (S.Last - S.First);
}

std::string EncoderCodecName(const std::string& Encoder) {
  const AVCodec* C = avcodec_find_encoder_by_name(Encoder.c_str());
  return C ? avcodec_get_name(C->id) : std::string();
}

bool ContainerTakesCopy(const std::string& FileName, const std::string& Codec,
                        bool HasGlobalHeader) {
  const AVOutputFormat* Format = GuessOutputFormat(FileName);
  const AVCodecDescriptor* D = avcodec_descriptor_get_by_name(Codec.c_str());
  if (!Format || !D) return false;
  // The muxer would lack the codec headers it has to store apart, so this refuses before asking
  // about the codec.
  if ((Format->flags & AVFMT_GLOBALHEADER) && !HasGlobalHeader) return false;
  // 1: listed; a negative answer: the muxer keeps no list, and takes what it is given.
  return avformat_query_codec(Format, D->id, FF_COMPLIANCE_NORMAL) != 0;
}
