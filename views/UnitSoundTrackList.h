#pragma once
// The audio page's "音轨:" list: one entry per sound track of the source, in the file's order
// and numbered from 1 as the item details window lists them.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "catalogue/EntyMediaInfo.h"
#include "engine/FFSoundTracks.h"

// "2: eng, ac3, 6 声道, Director" (the language undetermined: "未定"; no title: none).
QString SoundTrackEntry(int Number, const TSoundTrack& Track);
QStringList SoundTrackEntries(const std::vector<TSoundTrack>& Tracks);
// The entry the list shows for Item among Count tracks: its choice, else the first; -1 without
// tracks.
int SoundTrackIndex(const TMediaInfo& Item, int Count);
// The language the interface speaks, as a code SameLanguage reads ("zh", "en").
std::string InterfaceLanguage();
