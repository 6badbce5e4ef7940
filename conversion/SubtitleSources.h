#pragma once
// Where an item's subtitle tracks come from (the source's own streams, then the subtitle files
// beside it with the same base name: film.srt, film.zh.srt, film.chs.ass) and how the item's
// choice becomes the converter's subtitle fields. The general page and mevrano-cli number the
// tracks the same way: in this list's order, from 1.

#include <string>
#include <vector>

#include "catalogue/EntyMediaInfo.h"
#include "engine/FFOptions.h"

class TFFDecoder;

// The subtitle files beside SourcePath, in name order: the same base name, an optional part
// naming the language, and a text subtitle extension (srt, ass, ssa, vtt).
std::vector<TSubtitleSource> SubtitleFilesBeside(const std::string& SourcePath);

// The ISO 639-2 tag a file name's language part stands for ("zh", "chs", "cht" -> "chi",
// "en" -> "eng"); a three-letter code stays as it is; empty when the part names no language.
std::string LanguageFromNamePart(const std::string& Part);

// The open source's subtitle streams, then the files beside it.
std::vector<TSubtitleSource> ProbeSubtitles(TFFDecoder& Decoder);

// The item's choice in the output record: kept tracks as streams, the burnt-in one drawn into
// the pictures. Picture tracks kept where the output is not MKV and indexes outside the list
// are passed over.
void ApplySubtitleChoice(const TMediaInfo& Item, TOutputOptions& Options);
// The kept picture tracks that output cannot carry and that are not burnt in either (indexes
// into Item.Subtitles, in the choice's order): they would reach the output in no form.
std::vector<int> PictureTracksLeftOut(const TMediaInfo& Item);

// Whether outputs with that extension (without the dot) take text subtitles as streams; the
// others can only have them burnt in.
bool ExtensionTakesSoftSubtitles(const std::string& Ext);
// Whether they keep picture subtitle tracks as they are (MKV).
bool ExtensionTakesPictureSubtitles(const std::string& Ext);

// mevrano-cli's --subtitles value: "all", "none" or "N[,M...]" counting from 1 over Count
// tracks; false with the reason in Error.
bool ParseSubtitleNumbers(const std::string& Text, int Count, std::vector<int>& Kept,
                          std::string& Error);
