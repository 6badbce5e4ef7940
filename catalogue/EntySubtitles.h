#pragma once
// The subtitle tracks an item can keep or burn in: the source's own subtitle streams first (in
// their order), then the subtitle files beside it with the same base name.

#include <string>
#include <vector>

struct TSubtitleSource {
  std::string FileName;  // empty: a stream of the source; else the file beside it
  int Index = 0;         // among the source's subtitle streams (0 for a file)
  std::string Language;  // ISO 639-2 tag ("chi", "eng"); empty: undetermined
  std::string Codec;     // FFmpeg's codec name ("subrip", "ass", "mov_text", "dvd_subtitle")
  std::string Title;
  bool Text = true;  // text cues; false: pictures (DVD, PGS), which are not kept or burnt in
};

// What the item does with them: the tracks kept as streams (indexes into the list) and the one
// drawn into the pictures (-1: none).
struct TSubtitleChoice {
  std::vector<int> Kept;
  int Burnt = -1;
};
