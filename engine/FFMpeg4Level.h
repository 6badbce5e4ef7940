#pragma once
// The profile-and-level tag of MPEG-4 Part 2 video: the first level of its profile whose largest
// picture and picture rate the stream keeps within. FFmpeg's own encoder takes the level as an
// option; libxvid writes a level of its own choice, which the converter puts right in the
// stream's header.

#include <cstddef>
#include <cstdint>

extern "C" {
#include <libavutil/rational.h>
}

// The levels an output of that size, rate and bit rate fits (Simple Profile 1 to 6, where 4
// stands for 4a; Advanced Simple Profile 0 to 5); the highest when it fits none.
struct TMpeg4Levels {
  int Simple = -1;
  int AdvancedSimple = -1;
};
TMpeg4Levels Mpeg4LevelsFor(int Width, int Height, AVRational Rate, long KbitPerSec);

// Rewrites the level of the visual object sequence header (00 00 01 B0) in Data, keeping its
// profile; false when Data holds none, or a profile other than these two.
bool RetagMpeg4Level(uint8_t* Data, size_t Size, const TMpeg4Levels& Levels);
