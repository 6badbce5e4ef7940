#pragma once
// Subtitles of one task: the text tracks kept as streams of the output, and the track drawn into
// the pictures. A subtitle file is read in whatever text encoding it has and goes to FFmpeg as a
// UTF-8 copy under a name of our own. Nothing here fails a task: a track that cannot be used
// costs one log line and is left out. Internal to the converter.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/FFOptions.h"
#include "engine/FFRaii.h"

struct TOutputPlan;

// Bytes of a subtitle file as UTF-8: a byte order mark (UTF-8, UTF-16 LE/BE) says the encoding;
// without one, valid UTF-8 stays as it is and anything else is read as GB18030. False with Why
// when the bytes are no text (NUL bytes, or not GB18030 either).
bool SubtitleTextToUtf8(const std::string& Bytes, std::string& Utf8, std::string& Why);

// A file removed when its owner goes.
class TTempFile {
 public:
  TTempFile() = default;
  ~TTempFile();
  TTempFile(const TTempFile&) = delete;
  TTempFile& operator=(const TTempFile&) = delete;
  // A fresh file in the temporary folder holding Text, named mevrano-sub-XXXXXX + Ext.
  bool Create(const std::string& Text, const std::string& Ext);
  const std::string& Name() const { return FName; }

 private:
  std::string FName;
};

// FileName's text as a UTF-8 copy in Copy, checked to be a text subtitle file FFmpeg reads;
// false with Why otherwise.
bool PrepareSubtitleFile(const std::string& FileName, TTempFile& Copy, std::string& Why);

// Text quoted for one level of FFmpeg's option and graph parsing: nothing inside can end the
// value, the filter or the graph.
std::string QuoteFilterArg(const std::string& Text);

// The encoder a container takes text subtitles with (Source: the source track's codec, kept
// where the container takes it as it is); null when it takes none.
const AVCodec* SubtitleCodecFor(const AVOutputFormat* Format, AVCodecID Source);

// Whether a container of that muxer carries text subtitles at all.
bool ContainerTakesTextSubtitles(const AVOutputFormat* Format);
// Whether it keeps picture subtitle tracks (DVD, Blu-ray, DVB) as they are: Matroska only.
bool ContainerTakesPictureSubtitles(const AVOutputFormat* Format);

// A subtitle stream of an input, as the item lists it.
struct TSubtitleStreamInfo {
  std::string Codec;     // FFmpeg's codec name
  std::string Language;  // the stream's tag; empty without one ("und" counts as none)
  std::string Title;
  bool Text = false;  // text cues (not pictures)
};
// Input's subtitle streams in their order.
std::vector<TSubtitleStreamInfo> ListSubtitleStreams(const AVFormatContext* Input);

class TSubtitleTracks {
 public:
  TSubtitleTracks();
  ~TSubtitleTracks();
  // Opens what the plan asks for. Offset: microseconds taken off a time of Input's own streams
  // to get the output's; files beside the input count from the input's start (StreamStart).
  // Cues outside [Lo, Hi) of the output's time are left out, and the rest cut to it.
  void Open(AVFormatContext* Input, const TOutputPlan& Plan, const AVOutputFormat* Format,
            int64_t Offset, int64_t StreamStart, int64_t Lo, int64_t Hi, int TaskIndex);
  // Whether a packet of Input's stream Index belongs to a kept track.
  bool Wants(int Index) const;
  // A packet of a kept stream of the input (decoding stage).
  void Feed(const AVPacket* Pkt);
  // The output streams, before the header; false with Error.
  bool AddStreams(AVFormatContext* Output, std::string& Error);
  // Muxes the cues that start at or before UntilUs of the output's time (all: INT64_MAX).
  bool MuxDue(AVFormatContext* Output, int64_t UntilUs, std::string& Error);
  // The filter that draws the burnt-in track; empty without one. It reads pictures timed as the
  // track: the output's time plus BurnOffset() microseconds, Width x Height in size (a picture
  // track is scaled to them).
  // Before a frame rate filter (BeforeFps), a picture track's overlay gets one more picture at
  // the end: it ends the pictures at the start of their last one, which that filter would drop.
  std::string BurnFilters(int Width, int Height, bool BeforeFps = false) const;
  int64_t BurnOffset() const;
  // The burnt-in track did not work out: pictures go on without it.
  void DropBurn(const std::string& Why);
  bool Burning() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};

// One subtitle track drawn into the player's pictures with the converter's own filter, so that
// the preview shows the burnt-in cues the output will have. Play thread only.
class TSubtitleBurner {
 public:
  TSubtitleBurner();
  ~TSubtitleBurner();
  // Track of the open Input; false (with a log line) when it cannot be drawn. The output cuts
  // Crop off before it draws the cues, so they are drawn on what is left of each picture, in
  // its place: where and as large as the output has them.
  bool Open(AVFormatContext* Input, const TSubtitleTrack& Track, const TCropPixels& Crop = {});
  // Frame replaced by itself with the cues of Us (microseconds from the file's start) drawn
  // in; left as it is when drawing fails.
  void Draw(AVFrame* Frame, int64_t Us);

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
