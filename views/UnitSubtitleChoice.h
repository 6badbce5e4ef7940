#pragma once
// The general page's subtitle list: its entries ("无", each track, "全部") and how a picked entry
// with the "烧录字幕" box becomes the item's choice, and back. Outputs that take no text subtitles
// (AVI, FLV, the disc targets, 3GP) can only have one burnt in, and the list says so.

#include <QString>
#include <QStringList>
#include <optional>

#include "catalogue/EntyMediaInfo.h"
#include "engine/FFOptions.h"

// The entries for Item's tracks; Soft: the output takes text subtitles as streams.
QStringList SubtitleEntries(const TMediaInfo& Item, bool Soft);
// The choice an entry (its row in the list) and the box give. "全部" with the box burns the first
// track in and keeps the others as streams.
TSubtitleChoice SubtitleChoiceOf(int Row, bool Burn, int Count, bool Soft);
// The row that shows Choice.
int SubtitleRowOf(const TSubtitleChoice& Choice, int Count);
// The track a preview draws into the pictures: the one the output burns in; none without one.
std::optional<TSubtitleTrack> PreviewSubtitleOf(const TMediaInfo& Item);
// What a track is called in the list: "2: 中文 (subrip)", "3: film.zh.srt (中文)". A picture
// track says when the output cannot keep it (KeepsPictures false) and can only burn it in.
QString SubtitleTrackText(const TSubtitleSource& S, int Number, bool KeepsPictures = false);
