#pragma once
// Which of a source's sound tracks an item converts. Tracks are counted from 0 here, in the
// file's order; the user sees them counted from 1.

#include <string>
#include <vector>

#include "engine/FFSoundTracks.h"

// Whether a track's language tag names no language ("", "und").
bool UndeterminedLanguage(const std::string& Tag);
// Whether the track tag Tag ("chi", "zho", "zh-CN", "eng") and the language Language (a two-
// or three-letter code, "zh", "en", "chi") name the same language.
bool SameLanguage(const std::string& Tag, const std::string& Language);

// The track an item starts with: the one the source marks as default, else the first; when that
// one's language is undetermined, the first track in InterfaceLanguage (a code as above; empty:
// none) wins. -1 without tracks.
int DefaultSoundTrack(const std::vector<TSoundTrack>& Tracks, const std::string& InterfaceLanguage);
// The first track in Language, or -1.
int SoundTrackInLanguage(const std::vector<TSoundTrack>& Tracks, const std::string& Language);
