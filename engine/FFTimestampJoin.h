#pragma once
// Joins the time stamps of inputs whose clock may restart (MPEG-TS and other formats that say so
// with AVFMT_TS_DISCONT), as FFmpeg's own command line does: one offset per input, moved whenever
// a stream's decoding time jumps backwards or far forwards, so that `cat a.ts b.ts` plays as long
// as both parts. Formats without the flag pass through untouched.

#include <cstdint>
#include <vector>

struct AVFormatContext;
struct AVPacket;

class TTimestampJoiner {
 public:
  // A jump of more than this (in either direction) is a restart of the clock.
  static constexpr int64_t JumpThresholdUs = 10 * 1000000LL;
  // A packet this far behind the stream's last one is a restart too, however short the jump.
  static constexpr int64_t BehindThresholdUs = 100000;

  explicit TTimestampJoiner(const AVFormatContext* Input);

  // Whether the input's format may restart its clock.
  bool Active() const { return Active_; }
  // Moves Pkt's times (in its stream's time base) onto the joined clock. Only packets of the
  // streams being converted go through here.
  void Join(AVPacket* Pkt);
  // The offset added so far, in microseconds.
  int64_t OffsetUs() const { return Offset; }

 private:
  struct TStream {
    int64_t NextDts = INT64_MIN;  // microseconds: where the next packet is expected
    int64_t LastDts = INT64_MIN;
  };
  const AVFormatContext* Ic;
  bool Active_ = false;
  int64_t Offset = 0;
  int64_t LastTs = INT64_MIN;  // microseconds, the input's last decoding time (any stream)
  std::vector<TStream> Streams;

  int64_t DurationUs(const AVPacket* Pkt) const;
  void Move(AVPacket* Pkt, int64_t DeltaUs);
};
