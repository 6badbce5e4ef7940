/*
 * Asks FFmpeg and SDL themselves for their versions at run time, because the version macros in
 * their headers would give the build's versions instead.
 */
#include "engine/LibraryVersions.h"

#include <SDL.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace {

// FFmpeg packs a version as major << 16 | minor << 8 | micro, so 3876196 becomes "59.37.100".
std::string Dotted(unsigned Version) {
  return std::to_string(AV_VERSION_MAJOR(Version)) + "." +
         std::to_string(AV_VERSION_MINOR(Version)) + "." +
         std::to_string(AV_VERSION_MICRO(Version));
}

}  // namespace

TLibraryVersions RunTimeLibraryVersions() {
  TLibraryVersions V;
  V.FFmpeg = av_version_info();
  V.LibAVCodec = Dotted(avcodec_version());
  V.LibAVFormat = Dotted(avformat_version());
  SDL_version Linked;
  SDL_GetVersion(&Linked);
  V.SDL = std::to_string(Linked.major) + "." + std::to_string(Linked.minor) + "." +
          std::to_string(Linked.patch);
  return V;
}
