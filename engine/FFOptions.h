#pragma once
// The option records of one conversion task. Each field stands for one option of FFmpeg's
// command-line converter (named beside it); the converter gives every field that meaning.
// The records are plain values: the converter keeps its own copy of each record it is given.

#include <cstdint>
#include <string>
#include <vector>

// A 64-bit time field holding this value is not set, and the converter ignores it.
constexpr int64_t UnsetTime = INT64_MIN;

// Container metadata of an output.
struct TStreamInfo {
  double TimeStamp = -1;  // creation time in days since 1899-12-30; -1 none, 0 the set-up time
  int32_t Year = -1;      // given when > 0
  int32_t Track = -1;     // given when > 0
  std::string Title;      // texts are given when not empty (UTF-8)
  std::string Author;
  std::string Copyright;
  std::string Comment;
  std::string Album;
  std::string Genre;
};

// A text subtitle track: the Index-th subtitle stream (from 0) of a file.
struct TSubtitleTrack {
  std::string FileName;  // empty: the task's input; else a subtitle file (any text encoding)
  int Index = 0;
  std::string Language;  // language tag of the output's stream; empty: the source's own
};

// Margins in pixels of the upright source picture, as the output cuts them (CropLeft, ...).
struct TCropPixels {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool Any() const { return Left > 0 || Top > 0 || Right > 0 || Bottom > 0; }
};

struct TInputOptions {
  std::string InFileName;           // empty: the file name given to AddTask
  std::string ForceFormat;          // -f before the input; empty: detected
  int64_t StartOffset = UnsetTime;  // -ss before the input, microseconds
  int32_t ProgramId = -1;           // -programid; negative: not set
  int32_t AudioTrack = -1;          // -map 0:a:N, the N-th sound track from 0; negative: the best
  std::string ExtraOptions;         // "name=value" lines (LF, CR LF or "<CRLF>")
};

struct TOutputOptions {
  std::string OutFileName;             // empty: the file name given to SetOutputFile
  std::string FileExt;                 // not read by the converter
  std::string ForceFormat;             // -f; empty: chosen from the output file's extension
  int32_t PacketSize = -1;             // -packetsize, when > 0
  int32_t MuxRate = -1;                // -muxrate, when > 0
  float MuxDelay = -1.0f;              // -muxdelay (seconds), when > 0
  float MuxPreload = -1.0f;            // -muxpreload (seconds), when > 0
  std::string AudioEncoder;            // -acodec
  std::string AudioPreset;             // -apre
  bool DisableAudio = false;           // -an
  int32_t AudioVol = -1;               // -vol when >= 0 (256: unchanged)
  int32_t AudioChannels = -1;          // -ac
  int32_t AudioSampleRate = -1;        // -ar (Hz)
  int32_t AudioBitsPerSec = -1;        // -ab (bit/s), when > 0
  int32_t AudioBitrateTolerance = -1;  // -abt, when > 0
  std::string AudioLanguage;           // -alang
  int32_t AudioSync = 0;               // -async
  std::string AudioTag;                // -atag
  std::string VideoEncoder;            // -vcodec
  std::string VideoPreset;             // -vpre
  bool DisableVideo = false;           // -vn
  std::string VideoFrameRate;          // -r
  std::string VideoMaxFrameRate;       // -fpsmax; a higher rate is divided down to it
  std::string VideoFrameSize;          // -s (WxH)
  std::string VideoAspect;             // -aspect
  std::string
      VideoZoom;  // how the picture fills the frame: "stretch" (or empty), "letterbox", "crop"
  int32_t CropTop = -1;                // -croptop (pixels), when > 0
  int32_t CropBottom = -1;             // -cropbottom, when > 0
  int32_t CropLeft = -1;               // -cropleft, when > 0
  int32_t CropRight = -1;              // -cropright, when > 0
  int32_t GopSize = -1;                // -g, when > 0
  int32_t VideoBitsPerSec = -1;        // -b (bit/s), when > 0
  int32_t VideoMaxRate = -1;           // -maxrate, when > 0
  int32_t VideoMinRate = -1;           // -minrate, when > 0
  int32_t VideoBitrateTolerance = -1;  // -bt, when > 0
  int32_t VideoBufferSize = -1;        // -bufsize, when > 0
  int32_t VideoSync = -1;              // -vsync
  std::string VideoTag;                // -vtag (four-character code)
  std::string VideoFilters;            // -vf
  std::string VideoLanguage;           // -vlang
  std::string SubtitleEncoder;         // -scodec
  std::string SubtitlePreset;          // -spre
  bool DisableSubtitle = false;        // -sn
  // -map of subtitle streams: kept as streams in containers that take text subtitles (as
  // mov_text in the MP4 family, as they are in Matroska); -c:s is SubtitleEncoder when given.
  std::vector<TSubtitleTrack> SubtitleTracks;
  // -vf subtitles=: the track drawn into the pictures, after the crop; Burn false: none.
  bool BurnSubtitle = false;
  TSubtitleTrack BurnTrack;
  bool CopyTimestamps = false;         // -copyts
  int64_t StartOffset = UnsetTime;     // -ss after the input, microseconds
  int64_t RecordingTime = UnsetTime;   // -t, microseconds
  TStreamInfo StreamInfo;
  int32_t Target = 0;              // -target: 1 vcd, 2 svcd, 3 dvd, other: none
  int32_t TargetNorm = 0;          // 0 auto, 1 pal, 2 ntsc, other auto
  int32_t TargetFallbackNorm = 1;  // when auto cannot decide: 1 pal, other ntsc
  bool EnableAudioHook = false;
  bool EnableVideoInputHook = false;
  bool EnableVideoOutputHook = false;
  int32_t HookPixelBits = 24;  // bits per pixel of the hook bitmaps
  std::string ExtraOptions;    // "name=value" lines (LF, CR LF or "<CRLF>")
  // -c:v copy, -c:a copy: the stream's packets go into the output as they are, the encoder
  // fields of that stream unused. A stream whose packets cannot be copied is encoded instead.
  bool VideoCopy = false;
  bool AudioCopy = false;
};

// Set every field to its initial value.
void InitInputOptions(TInputOptions& Options);
void InitOutputOptions(TOutputOptions& Options);
