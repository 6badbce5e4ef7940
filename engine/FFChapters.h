#pragma once
// The source's chapters in an output: containers that carry chapters (MP4, MOV, Matroska) get
// them, moved to the output's times and cut to the part of the source the output holds.

#include <cstdint>

struct AVFormatContext;

// Whether the muxer of Output writes chapters that players show.
bool TakesChapters(const AVFormatContext* Output);

// Copies Input's chapters into Output, before its header is written. Shift (microseconds) is
// taken off every input time; From and To (output times, microseconds, UnsetTime: open) bound
// what the output holds, so a chapter is cut to them and one outside them is left out. Does
// nothing for a container that does not take chapters. Returns how many were copied.
int CopyChapters(const AVFormatContext* Input, AVFormatContext* Output, int64_t Shift, int64_t From,
                 int64_t To);
