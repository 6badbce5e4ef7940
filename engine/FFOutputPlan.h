#pragma once
// Turns a TOutputOptions record into the concrete set-up of one output: muxer, encoders, their
// FFmpeg options, filter settings and trims. Applies the record in the converter's order: the
// disc target with its norms, the encoders, the presets, ExtraOptions, the other fields in record
// order, the frame size, the filters, the hook switches. Internal to the converter.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/FFMpeg4Level.h"
#include "engine/FFOptions.h"
#include "engine/FFOrientation.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

// How a picture of another shape fills the output's frame: stretched (the sample aspect keeps the
// display aspect), scaled inside with black bars, or scaled to cover with the overflow cut.
enum class TZoom { Stretch, Letterbox, Crop };

// What the converter knows of the input when it sets up the output.
struct TInputFacts {
  bool HasVideo = false;
  int Width = 0;  // of the upright picture
  int Height = 0;
  TOrientation Orientation;  // how the stored pictures stand upright
  AVFieldOrder FieldOrder = AV_FIELD_UNKNOWN;
  AVRational FrameRate{0, 1};
  bool SinglePicture = false;  // a still picture (PNG, JPEG, BMP...): one frame to encode
  bool HasAudio = false;
  int SampleRate = 0;
  int Channels = 0;
};

using TOptionMap = std::map<std::string, std::string>;

struct TOutputPlan {
  std::string FileName;
  const AVOutputFormat* Format = nullptr;

  bool Video = false;  // the output carries a video stream
  bool VideoOff = false;  // -vn: the output is to carry no video, whatever the source has
  const AVCodec* VideoCodec = nullptr;
  TOptionMap VideoOpts;  // encoder options (as FFmpeg's -name value after the input)
  int Width = 0;         // 0: the (cropped) source size
  int Height = 0;
  AVRational FrameRate{0, 1};     // 0: the source's rate
  AVRational MaxFrameRate{0, 1};  // 0: no cap
  bool HasAspect = false;
  AVRational Aspect{0, 1};
  TZoom Zoom = TZoom::Stretch;
  // The display aspects the output can signal: empty any; else the container or disc allows
  // only these (DVD and SVCD 4:3 and 16:9, VCD 4:3).
  std::vector<AVRational> AllowedAspects;
  bool SquarePixels = false;  // the container stores no sample aspect (FLV, SWF, RealMedia)
  AVPixelFormat PixFmt = AV_PIX_FMT_NONE;  // NONE: the encoder's best match for the source
  int CropTop = 0, CropBottom = 0, CropLeft = 0, CropRight = 0;  // of the upright picture
  TOrientation Orientation;                                      // turned upright before the crop
  bool Deinterlace = false;      // an interlaced source made progressive first
  bool KeepInterlacing = false;  // an interlaced source to an interlaced disc: fields kept
  AVFieldOrder FieldOrder = AV_FIELD_UNKNOWN;
  int VideoSync = -1;
  uint32_t VideoTag = 0;
  std::string VideoLanguage;
  std::string VideoFilters;
  TMpeg4Levels Mpeg4Retag;  // levels put into the stream's header (-1: left as written)

  bool Audio = false;
  const AVCodec* AudioCodec = nullptr;
  TOptionMap AudioOpts;
  int SampleRate = 0;  // 0: the source's (or the nearest the encoder takes)
  int Channels = 0;
  int Volume = -1;  // -vol; 256 unchanged
  int AudioSync = 0;
  uint32_t AudioTag = 0;
  std::string AudioLanguage;

  TOptionMap FormatOpts;  // muxer options
  int64_t MaxDelay = -1;  // microseconds; -1: FFmpeg's 0.7 s

  int64_t StartOffset = UnsetTime;
  int64_t RecordingTime = UnsetTime;
  bool CopyTimestamps = false;
  TStreamInfo StreamInfo;

  // Streams copied as they are (their encoder stays set up for a fallback).
  bool VideoCopy = false;
  bool AudioCopy = false;

  // Subtitle streams kept (none with -sn); the encoder is SubtitleCodec, or when null the one
  // the container takes (SubtitleCodecFor). The burnt-in track, when BurnSubtitle.
  std::vector<TSubtitleTrack> SubtitleTracks;
  const AVCodec* SubtitleCodec = nullptr;
  bool BurnSubtitle = false;
  TSubtitleTrack BurnTrack;

  bool VideoInputHook = false;
  bool VideoOutputHook = false;
  bool AudioHook = false;
};

// False with the converter's error text in Error.
bool BuildOutputPlan(const TOutputOptions& Options, const std::string& FileName,
                     const TInputFacts& Input, TOutputPlan& Plan, std::string& Error);

// The source's own facts of its picture: how it stands upright (Width and Height become the
// upright size) and its field order.
void ReadPictureFacts(const AVStream* Stream, TInputFacts& Facts);
bool IsInterlaced(AVFieldOrder Order);

// The filters that come first in the video chain, before the crop and the scale: fields made
// into whole pictures, then the picture stood upright. First is the first decoded picture.
std::vector<std::string> SourcePictureFilters(const TOutputPlan& Plan, const AVFrame* First);

// Where a picture of W x H stored pixels of sample aspect Sar (0: square) goes in an output
// frame of FrameW x FrameH: scaled to ScaleW x ScaleH, then padded (Letterbox) or cut (Crop) at
// X, Y to the frame; the output's pixels have the sample aspect OutSar.
struct TPictureFit {
  TZoom Mode = TZoom::Stretch;  // Stretch: scaled to the frame, nothing else
  int ScaleW = 0, ScaleH = 0;
  int X = 0, Y = 0;
  AVRational OutSar{0, 1};  // 0: whatever the scaling leaves (Stretch without an aspect)
};
TPictureFit FitPicture(int W, int H, AVRational Sar, int FrameW, int FrameH,
                       const TOutputPlan& Plan);

// Rate, or when it is above Max (and Max is set) Rate divided by the smallest whole number that
// brings it to Max or below: 59.94 -> 29.97, 50 -> 25, 120 -> 30. Never raised.
AVRational CappedFrameRate(AVRational Rate, AVRational Max);

// "name=value" lines separated by LF, CR LF or "<CRLF>"; false when a line has no '='.
bool ParseExtraOptions(const std::string& Text, TOptionMap& Out, std::string& Error);

// The muxer for a file name: from the extension, with the extensions that have no muxer of their
// own name mapped to the one that writes them (m4r, vcd, svcd, dvd).
const AVOutputFormat* GuessOutputFormat(const std::string& FileName);
