#pragma once
// The prober: opens a media file (video, audio or a still picture), describes it, and decodes
// pictures of its first video stream, e.g. for a thumbnail. One instance per file; not shared
// between threads.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Bitmap24.h"
#include "engine/FFSoundTracks.h"
#include "engine/FFStreamFacts.h"

struct AVFormatContext;
struct AVIOContext;
struct AVFrame;

// Facts of the open file. Times in microseconds; -1 where unknown.
struct TFileStreamInfo {
  int64_t Duration = -1;
  int64_t StartTime = -1;
  int64_t BitRate = -1;   // bit/s
  int64_t FileSize = -1;  // bytes
  std::string FormatName;
  int VideoStreamCount = 0;
  int AudioStreamCount = 0;
  // Of the first video stream; 0 without video.
  int FrameWidth = 0;
  int FrameHeight = 0;
  double FrameRate = 0;
  // Of the first audio stream; 0 without audio.
  int SampleRate = 0;
  int Channels = 0;
  // The container's tags (name, value), then those of the first sound stream (where Ogg and
  // some others keep them).
  std::vector<std::pair<std::string, std::string>> Tags;
};

class TFFDecoder {
 public:
  TFFDecoder();
  ~TFFDecoder();
  TFFDecoder(const TFFDecoder&) = delete;
  TFFDecoder& operator=(const TFFDecoder&) = delete;

  // Opens FileName (UTF-8), with the container format ForcedFormat, or detected when empty.
  // Closes any file opened before. False leaves the reason in LastErrorText.
  // With Reader, the bytes come from it instead (not owned; it must outlive the open file), under
  // the same input rules, and FileName only names them (its extension still counts for a
  // playlist); the fuzz targets read from memory so.
  bool LoadFile(const std::string& FileName, const std::string& ForcedFormat = "",
                AVIOContext* Reader = nullptr);
  void CloseFile();
  bool FileLoaded() const;

  // The path of the open file.
  std::string ProbeFileName() const;
  // Lines separated by CR LF describing the open file and its streams.
  std::string FileInfoText() const;
  TFileStreamInfo GetFileStreamInfo() const;
  int VideoStreamCount() const;
  // The streams the converter would take from the open file, as a stream copy sees them.
  TStreamFacts GetStreamFacts() const;
  // Every sound track of the open file, in the file's order.
  std::vector<TSoundTrack> GetSoundTracks() const;

  // Decodes the next picture of StreamIndex (-1: the first video stream). False at the end, on
  // an error or without video.
  bool DecodeFrame(int StreamIndex = -1);
  // The last decoded picture as 24-bit RGB at its own size.
  bool CopyFrameToBitmap(TBitmap24& Bitmap);

  std::string LastErrorText() const;

  // For engine parts that build on the open file (the player): the demuxer and the last decoded
  // picture, both owned by the prober; nullptr when there is none.
  AVFormatContext* FormatContext() const;
  const AVFrame* CurrentFrame() const;

 private:
  struct TImpl;
  std::unique_ptr<TImpl> F;
};
