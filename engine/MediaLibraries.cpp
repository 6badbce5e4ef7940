/*
 * Compares the FFmpeg versions in the headers with those of the loaded libraries. LoadLibraries
 * runs the check under GLock and records success in GLoaded, which LibrariesLoaded reads under the
 * same lock. Success is final, while a failure is not recorded, so the next call checks again.
 */
#include "engine/MediaLibraries.h"

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {
std::mutex GLock;
bool GLoaded = false;

struct TLibraryVersion {
  const char* Name;
  unsigned BuiltAgainst;
  unsigned AtRunTime;
};

// Major versions must agree: FFmpeg breaks its ABI between major versions.
bool CheckVersions(std::string& ErrorText) {
  const TLibraryVersion Libraries[] = {
      {"libavutil", LIBAVUTIL_VERSION_INT, avutil_version()},
      {"libavcodec", LIBAVCODEC_VERSION_INT, avcodec_version()},
      {"libavformat", LIBAVFORMAT_VERSION_INT, avformat_version()},
      {"libavfilter", LIBAVFILTER_VERSION_INT, avfilter_version()},
      {"libswscale", LIBSWSCALE_VERSION_INT, swscale_version()},
      {"libswresample", LIBSWRESAMPLE_VERSION_INT, swresample_version()},
  };
  // The first mismatch ends the search, so ErrorText names one library even when several differ.
  for (const auto& L : Libraries) {
    // Minor versions may differ: built against 59.37, a run-time 59.40 passes and 60.3 fails.
    if (AV_VERSION_MAJOR(L.BuiltAgainst) != AV_VERSION_MAJOR(L.AtRunTime)) {
      ErrorText = std::string(L.Name) + " version mismatch: built against " +
                  std::to_string(AV_VERSION_MAJOR(L.BuiltAgainst)) + "." +
                  std::to_string(AV_VERSION_MINOR(L.BuiltAgainst)) + ", found " +
                  std::to_string(AV_VERSION_MAJOR(L.AtRunTime)) + "." +
                  std::to_string(AV_VERSION_MINOR(L.AtRunTime)) + ".";
      return false;
    }
  }
  return true;
}
}  // namespace

bool LibrariesLoaded() {
  std::lock_guard<std::mutex> L(GLock);
  return GLoaded;
}

bool LoadLibraries(const std::string& /*Folder*/, std::string& ErrorText) {
  std::lock_guard<std::mutex> L(GLock);
  // ErrorText is written only on failure; success leaves the caller's text as it was.
  if (GLoaded) return true;
  if (!CheckVersions(ErrorText)) return false;
  GLoaded = true;
  return true;
}
