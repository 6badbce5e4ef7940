#pragma once
// Adding a file to the media list: the prober opens it once, and what the item keeps (its facts
// and the first video picture for the row's thumbnail) comes back; the file is closed again
// before this returns, so a long list holds no descriptors or decoder buffers.

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/EntySubtitles.h"
#include "engine/FFSoundTracks.h"
#include "engine/FFStreamFacts.h"

struct TProbedMedia {
  // What TMediaItemData::LoadFacts reads.
  std::string FilePath;
  std::string InfoText;
  int64_t DurationUs = -1;
  bool HasVideo = false;
  // The streams a conversion would take, for the stream-copy rule.
  TStreamFacts Streams;
  // The source's subtitle tracks and the subtitle files beside it.
  std::vector<TSubtitleSource> Subtitles;
  // Every sound track, in the file's order.
  std::vector<TSoundTrack> SoundTracks;
  // The source's own tags (catalogue/TagSettings.h reads the item's from them).
  std::vector<std::pair<std::string, std::string>> Tags;
  // The first video picture at its own size; null without video or when it failed.
  QImage FirstPicture;
  // The operation log's line for a first picture that failed; empty otherwise.
  std::string PictureError;
};

// Sets the media libraries up unless that has happened already; false with ErrorText when they
// cannot be used.
bool EnsureMediaLibraries(const std::string& Folder, std::string& ErrorText);

// The facts of FileName, or nothing (with the prober's reason in ErrorText, when given) when it
// does not open.
std::optional<TProbedMedia> ProbeMedia(const std::string& FileName,
                                       std::string* ErrorText = nullptr);
