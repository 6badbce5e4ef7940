#include <algorithm>
#include <cstring>
#include <string>

#include "engine/Bitmap24.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "fuzz/FuzzTargets.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
}

namespace {

// The input's bytes as a seekable file for FFmpeg's I/O.
struct TMemoryFile {
  const std::uint8_t* Data;
  std::size_t Size;
  std::size_t Pos = 0;
};

int ReadMemory(void* Opaque, std::uint8_t* Buf, int BufSize) {
  auto* M = static_cast<TMemoryFile*>(Opaque);
  const std::size_t N = std::min<std::size_t>(static_cast<std::size_t>(BufSize), M->Size - M->Pos);
  if (N == 0) return AVERROR_EOF;
  std::memcpy(Buf, M->Data + M->Pos, N);
  M->Pos += N;
  return static_cast<int>(N);
}

std::int64_t SeekMemory(void* Opaque, std::int64_t Offset, int Whence) {
  auto* M = static_cast<TMemoryFile*>(Opaque);
  if (Whence & AVSEEK_SIZE) return static_cast<std::int64_t>(M->Size);
  std::int64_t Base = 0;
  switch (Whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      Base = 0;
      break;
    case SEEK_CUR:
      Base = static_cast<std::int64_t>(M->Pos);
      break;
    case SEEK_END:
      Base = static_cast<std::int64_t>(M->Size);
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (Offset > static_cast<std::int64_t>(M->Size) - Base || Offset < -Base) return AVERROR(EINVAL);
  M->Pos = static_cast<std::size_t>(Base + Offset);
  return static_cast<std::int64_t>(M->Pos);
}

struct TAvioDeleter {
  void operator()(AVIOContext* Io) const {
    if (Io == nullptr) return;
    av_freep(&Io->buffer);
    avio_context_free(&Io);
  }
};

void SetUpOnce() {
  static const bool Done = [] {
    std::string Error;
    FuzzCheck(LoadLibraries("", Error), "the media libraries do not load");
    // Millions of broken inputs: FFmpeg's complaints about them would only slow the run.
    av_log_set_level(AV_LOG_QUIET);
    return true;
  }();
  (void)Done;
}

}  // namespace

int FuzzMediaProbe(const std::uint8_t* Data, std::size_t Size) {
  SetUpOnce();
  TMemoryFile File{Data, Size};
  constexpr int BufferSize = 4096;
  auto* Buffer = static_cast<std::uint8_t*>(av_malloc(BufferSize));
  FuzzCheck(Buffer != nullptr, "no memory for the reader's buffer");
  std::unique_ptr<AVIOContext, TAvioDeleter> Reader(
      avio_alloc_context(Buffer, BufferSize, 0, &File, ReadMemory, nullptr, SeekMemory));
  FuzzCheck(Reader != nullptr, "no memory for the reader");

  // The name's extension decides whether a playlist is taken (the user opened it on purpose)
  // or refused, so both ways are tried: the first byte picks the name.
  static const char* const Names[] = {"fuzz-input", "fuzz-input.m3u8", "fuzz-input.ffconcat",
                                      "fuzz-input.mpd"};
  const std::string Name = Names[Size > 0 ? Data[0] % 4 : 0];
  TFFDecoder Prober;
  if (!Prober.LoadFile(Name, "", Reader.get())) {
    FuzzCheck(!Prober.LastErrorText().empty(), "a refused input gives no reason");
    return 0;
  }
  const std::string Info = Prober.FileInfoText();
  FuzzCheck(Info.rfind("File Name: " + Name + "\r\n", 0) == 0, "the description lacks the name");
  const TFileStreamInfo Facts = Prober.GetFileStreamInfo();
  FuzzCheck(Facts.VideoStreamCount >= 0 && Facts.AudioStreamCount >= 0, "negative stream counts");
  // The first picture, as a thumbnail takes it.
  TBitmap24 Picture;
  if (Prober.DecodeFrame()) Prober.CopyFrameToBitmap(Picture);
  Prober.CloseFile();
  return 0;
}
