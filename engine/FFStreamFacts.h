#pragma once
// What a stream copy has to know of a source's chosen streams: enough to tell whether its
// packets may go into an output as they are. The prober reads them when a file is added, the
// converter when it sets a task up; both choose the streams the same way (FFStreams).

#include <cstdint>
#include <string>

struct AVFormatContext;

struct TVideoStreamFacts {
  std::string Codec;  // FFmpeg's codec name: "h264", "hevc", "mpeg4", ...
  int Profile = -99;  // FFmpeg's profile number; -99 unknown
  int Level = -99;    // as the stream codes it (H.264 41 = 4.1, HEVC 123 = 4.1); -99 unknown
  int Width = 0;      // stored size (a turned picture does not fit anyway)
  int Height = 0;
  double FrameRate = 0;   // pictures a second; 0 unknown
  bool Yuv420p8 = false;  // 8-bit 4:2:0
  bool Progressive = false;
  bool Sdr = false;              // no HDR transfer (PQ, HLG)
  bool Turned = false;           // a display matrix asks for a turn or a mirror
  int64_t BitRate = -1;          // bit/s; -1 unknown
  bool HasGlobalHeader = false;  // parameter sets in the stream's extradata
};

struct TAudioStreamFacts {
  std::string Codec;  // "aac", "mp3", ...
  int Profile = -99;  // AAC: 1 LC, 4 HE, ...
  int SampleRate = 0;
  int Channels = 0;
  int64_t BitRate = -1;
  bool HasGlobalHeader = false;
};

struct TStreamFacts {
  bool HasVideo = false;
  bool HasAudio = false;
  TVideoStreamFacts Video;
  TAudioStreamFacts Audio;
};

// The facts of the given streams (-1: none), as the container states them.
TStreamFacts ReadStreamFacts(const AVFormatContext* Input, int VideoIndex, int AudioIndex);
// Matroska and others state no rate per stream: the packets of the file's start tell it. The
// file is opened anew (under the same input rules), so the caller's reading position stays.
void MeasureBitRates(const std::string& FileName, int VideoIndex, int AudioIndex,
                     TStreamFacts& Facts);
// A rate still unknown: what the file's rate leaves after the other stream's.
void FillRatesFromFile(const AVFormatContext* Input, TStreamFacts& Facts);

// The codec an encoder makes ("libx264" -> "h264"); empty for an unknown encoder.
std::string EncoderCodecName(const std::string& Encoder);

// Whether the muxer of FileName (its extension, as GuessOutputFormat reads it) takes packets of
// Codec as they are: it knows the codec (or does not say), and a container that keeps codec
// headers apart (MP4, Matroska) gets one from the stream's extradata.
bool ContainerTakesCopy(const std::string& FileName, const std::string& Codec,
                        bool HasGlobalHeader);
