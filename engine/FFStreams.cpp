/*
 * Picks a stream by testing FFmpeg's own choice against the caller's wish before scanning the
 * rest, and opens decoders from a stream's codec parameters.
 */
#include "engine/FFStreams.h"

namespace {
bool InProgram(const AVProgram* Program, int Index) {
  if (!Program) return true;
  for (unsigned K = 0; K < Program->nb_stream_indexes; ++K)
    if (static_cast<int>(Program->stream_index[K]) == Index) return true;
  return false;
}

bool Qualifies(const AVFormatContext* Input, int Index, AVMediaType Type, const TStreamWish& Wish) {
  const AVStream* St = Input->streams[Index];
  if (St->codecpar->codec_type != Type || St->codecpar->codec_id == AV_CODEC_ID_NONE) return false;
  if (!Wish.CoverArt && (St->disposition & AV_DISPOSITION_ATTACHED_PIC)) return false;
  return InProgram(Wish.Program, Index);
}
}  // namespace

int ChooseStream(const AVFormatContext* Input, AVMediaType Type, const TStreamWish& Wish) {
  const int Best =
      av_find_best_stream(const_cast<AVFormatContext*>(Input), Type, -1, Wish.Related, nullptr, 0);
  // FFmpeg is not told of the wished program or the cover art rule, so its choice is tested again.
  // A negative Best, its error code, goes on to the scan as well.
  if (Best >= 0 && Qualifies(Input, Best, Type, Wish)) return Best;
  for (unsigned I = 0; I < Input->nb_streams; ++I)
    if (Qualifies(Input, static_cast<int>(I), Type, Wish)) return static_cast<int>(I);
  return -1;
}

int OpenStreamDecoder(const AVStream* Stream, int Threads, TAVCodecContextPtr& Decoder) {
  const AVCodec* Codec = avcodec_find_decoder(Stream->codecpar->codec_id);
  if (!Codec) return AVERROR_DECODER_NOT_FOUND;
  TAVCodecContextPtr Ctx(avcodec_alloc_context3(Codec));
  if (!Ctx) return AVERROR(ENOMEM);
  int Ret = avcodec_parameters_to_context(Ctx.get(), Stream->codecpar);
  if (Ret < 0) return Ret;
  // Lets the decoder convert packet times, for instance when it drops skipped samples from the
  // start of sound.
  Ctx->pkt_timebase = Stream->time_base;
  Ctx->thread_count = Threads;
  Ret = avcodec_open2(Ctx.get(), Codec, nullptr);
  if (Ret < 0) return Ret;
  // Handed over only once open: on an earlier return Ctx frees itself and the caller's Decoder is
  // unchanged.
  Decoder = std::move(Ctx);
  return 0;
}
