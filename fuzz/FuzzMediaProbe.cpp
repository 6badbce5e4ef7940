#include <string>

#include "engine/Bitmap24.h"
#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/MemoryReader.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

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
  TMemoryReader Reader(Data, Size);
  // The name's extension decides whether a playlist is taken (the user opened it on purpose)
  // or refused, so both ways are tried: the first byte picks the name.
  static const char* const Names[] = {"fuzz-input", "fuzz-input.m3u8", "fuzz-input.ffconcat",
                                      "fuzz-input.mpd"};
  const std::string Name = Names[Size > 0 ? Data[0] % 4 : 0];
  TFFDecoder Prober;
  if (!Prober.LoadFile(Name, "", Reader.Context())) {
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
