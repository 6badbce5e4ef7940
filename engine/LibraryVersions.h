#pragma once
// The versions of the media libraries the program runs with (as loaded, not as built against),
// for the about box.

#include <string>

struct TLibraryVersions {
  std::string FFmpeg;      // FFmpeg's own release text, e.g. "5.1.4-0+deb12u1"
  std::string LibAVCodec;  // "59.37.100"
  std::string LibAVFormat;
  std::string SDL;  // "2.26.5"
};

TLibraryVersions RunTimeLibraryVersions();
