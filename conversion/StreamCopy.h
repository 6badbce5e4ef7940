#pragma once
// Stream copy: a source stream that already is what the item's encoder would make (its codec,
// profile, level, size, rate, bit rate and container) goes into the output packet by packet
// instead of being decoded and encoded again, which is many times faster and loses nothing.

#include <string>

#include "engine/FFOptions.h"
#include "engine/FFStreamFacts.h"

// The first reason a stream does not fit; Fits when it does.
enum class TCopyMismatch {
  Fits,
  NoStream,      // the source has no such stream, or the output none
  AlwaysEncode,  // the user asked for encoding
  Forbidden,     // the codec file forbids copying
  Effects,       // trim, crop, watermark, filters, volume
  Codec,
  Profile,
  Level,
  FrameSize,
  Aspect,
  FrameRate,
  PixelFormat,  // not 8-bit 4:2:0
  Interlaced,
  Hdr,
  Turned,  // a display matrix the converter would apply
  BitRate,
  SampleRate,
  Channels,
  Container,  // the muxer does not take the packets as they are
};

// What the item adds to its options.
struct TCopyConditions {
  bool AlwaysEncode = false;
  bool VideoForbidden = false;  // the video codec file forbids copying
  bool AudioForbidden = false;
  bool Trimmed = false;
  bool Watermark = false;
  bool PhoneTarget = false;  // an iPhone profile: HEVC within what the phones play
};

struct TCopyFit {
  TCopyMismatch Video = TCopyMismatch::NoStream;
  TCopyMismatch Audio = TCopyMismatch::NoStream;
  bool VideoFits() const { return Video == TCopyMismatch::Fits; }
  bool AudioFits() const { return Audio == TCopyMismatch::Fits; }
};

// The fit rule: which of Source's streams the output O (as the task options built it) may take
// as they are.
TCopyFit StreamCopyFit(const TStreamFacts& Source, const TOutputOptions& O,
                       const TCopyConditions& C);

// Marks the fitting streams of O for copying (VideoCopy, AudioCopy).
void ApplyStreamCopy(const TStreamFacts& Source, const TCopyConditions& C, TOutputOptions& O);

// What a task copies, as the row and the log say it.
struct TCopiedStreams {
  bool Video = false;
  bool Audio = false;
  bool Any() const { return Video || Audio; }
};
// The row's status while converting: "直接复制" when nothing is encoded, the copied part named
// otherwise ("视频直接复制": the sound is encoded; short enough for the status column); empty
// when nothing is copied (the usual text stays).
std::string CopyStatusText(const TCopiedStreams& Copied, bool Encodes);
// The log line for a task that copies something; empty when it copies nothing.
std::string CopyLogLine(const std::string& FileName, const TCopiedStreams& Copied);
