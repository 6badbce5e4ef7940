#pragma once
// Choosing and opening the streams the engine decodes. The prober, the converter and the player
// pick their streams and open their decoders the same way; each words its own messages.

#include "engine/FFRaii.h"

struct TStreamWish {
  const AVProgram* Program = nullptr;  // only streams of this program
  int Related = -1;                    // prefer a stream that goes with this one
  bool CoverArt = false;               // a picture attached to a sound file counts as video
};

// The stream of Type to decode: FFmpeg's best one when it qualifies, otherwise the first that
// does; -1 without one. A stream qualifies when it has a codec and is no cover art (unless the
// wish allows it).
int ChooseStream(const AVFormatContext* Input, AVMediaType Type, const TStreamWish& Wish = {});

// Opens a decoder for Stream on Threads threads (0: as many as FFmpeg finds fit), its frames
// timed in the stream's time base. Returns 0, or FFmpeg's error code: AVERROR_DECODER_NOT_FOUND
// when no decoder knows the codec.
int OpenStreamDecoder(const AVStream* Stream, int Threads, TAVCodecContextPtr& Decoder);
