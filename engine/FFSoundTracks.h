#pragma once
// The sound tracks of a source: every audio stream in the order of the file (the order the item
// details window lists them), so that "track 2" means the same to the user, the prober and the
// converter.

#include <string>
#include <vector>

#include "engine/FFStreamFacts.h"

struct AVFormatContext;

struct TSoundTrack {
  int StreamIndex = -1;  // in the file
  std::string Language;  // the file's tag as it is ("eng", "chi", "zh"); empty when untagged
  std::string Codec;     // FFmpeg's codec name
  int Channels = 0;
  std::string Title;        // empty when the file names none
  bool Default = false;     // the file marks it as the one to play
  TAudioStreamFacts Facts;  // what a stream copy of this track is decided on
};

std::vector<TSoundTrack> ReadSoundTracks(const AVFormatContext* Input);

// The stream index of sound track Track (counted from 0), or -1 when the input has no such
// track.
int SoundTrackStream(const AVFormatContext* Input, int Track);
