#include "engine/FFTimestampJoin.h"

extern "C" {
#include <libavformat/avformat.h>
}

namespace {
constexpr int64_t Unset = INT64_MIN;

int64_t ToUs(int64_t Ts, AVRational Tb) {
  return av_rescale_q_rnd(Ts, Tb, AV_TIME_BASE_Q,
                          static_cast<AVRounding>(AV_ROUND_NEAR_INF | AV_ROUND_PASS_MINMAX));
}
}  // namespace

TTimestampJoiner::TTimestampJoiner(const AVFormatContext* Input)
    : Ic(Input),
      Active_(Input && Input->iformat && (Input->iformat->flags & AVFMT_TS_DISCONT)),
      Streams(Input ? Input->nb_streams : 0) {}

// How long the packet lasts, for where the next one should start: its own duration, else one
// picture at the stream's rate or one frame of sound.
int64_t TTimestampJoiner::DurationUs(const AVPacket* Pkt) const {
  const AVStream* St = Ic->streams[Pkt->stream_index];
  if (Pkt->duration > 0) return ToUs(Pkt->duration, St->time_base);
  const AVCodecParameters* P = St->codecpar;
  if (P->codec_type == AVMEDIA_TYPE_VIDEO) {
    const AVRational R = St->avg_frame_rate.num > 0 ? St->avg_frame_rate : St->r_frame_rate;
    if (R.num > 0 && R.den > 0) return av_rescale(AV_TIME_BASE, R.den, R.num);
  }
  if (P->codec_type == AVMEDIA_TYPE_AUDIO && P->frame_size > 0 && P->sample_rate > 0)
    return av_rescale(AV_TIME_BASE, P->frame_size, P->sample_rate);
  return 0;
}

void TTimestampJoiner::Move(AVPacket* Pkt, int64_t DeltaUs) {
  const AVRational Tb = Ic->streams[Pkt->stream_index]->time_base;
  const int64_t D = av_rescale_q(DeltaUs, AV_TIME_BASE_Q, Tb);
  if (Pkt->dts != AV_NOPTS_VALUE) Pkt->dts += D;
  if (Pkt->pts != AV_NOPTS_VALUE) Pkt->pts += D;
}

void TTimestampJoiner::Join(AVPacket* Pkt) {
  if (!Active_ || Pkt->stream_index < 0 || Pkt->stream_index >= static_cast<int>(Streams.size()))
    return;
  TStream& S = Streams[Pkt->stream_index];
  if (Offset != 0) Move(Pkt, Offset);
  if (Pkt->dts == AV_NOPTS_VALUE) return;
  const AVMediaType Type = Ic->streams[Pkt->stream_index]->codecpar->codec_type;
  int64_t Dts = ToUs(Pkt->dts, Ic->streams[Pkt->stream_index]->time_base);
  if (S.NextDts == Unset) {
    // A stream's first packet, far from the other streams' clock: this stream restarted first.
    if ((Type == AVMEDIA_TYPE_VIDEO || Type == AVMEDIA_TYPE_AUDIO) && LastTs != Unset) {
      const int64_t Delta = Dts - LastTs;
      if (Delta < -JumpThresholdUs || Delta > JumpThresholdUs) {
        Offset -= Delta;
        Move(Pkt, -Delta);
        Dts -= Delta;
      }
    }
  } else {
    const int64_t Delta = Dts - S.NextDts;
    // Decoding times only: presentation times run ahead of them where pictures are reordered.
    if (Delta < -JumpThresholdUs || Delta > JumpThresholdUs ||
        Dts + BehindThresholdUs < S.LastDts) {
      // The clock restarted: the packet goes where this stream was expected to go on.
      Offset -= Delta;
      Move(Pkt, -Delta);
      Dts -= Delta;
    }
  }
  S.LastDts = Dts;
  S.NextDts = Dts + DurationUs(Pkt);
  LastTs = Dts;
}
