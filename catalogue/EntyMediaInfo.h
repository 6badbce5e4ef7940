#pragma once
// One media item of the list: the facts of its source file and its conversion settings.

#include <memory>
#include <string>

#include "catalogue/EntyAudioCodc.h"
#include "catalogue/EntyCropEft.h"
#include "catalogue/EntyDurationEft.h"
#include "catalogue/EntyMetadata.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/EntySubtitles.h"
#include "catalogue/EntyVideoCodc.h"
#include "catalogue/EntyWaterMarkEft.h"

// Settings are texts in the form the profile files give them (frame sizes "WxH" or "ignore_me",
// bit rates "NNNK", extensions without the dot; catalogue/SettingTexts.h reads them); they
// become numbers only when the task options are built. Catalogue objects are referred to, never
// owned: the catalogue outlives every item. The effect records belong to the item.
// The tags the output's container gets (catalogue/TagSettings.h lists them); filled from the
// source's own when the item is added. Empty: not written. Year and track hold digits only.
struct TMediaTags {
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string Year;
  std::string Track;
  std::string Genre;
  std::string Comment;
};

class TMediaInfo {
 public:
  TMediaInfo() = default;
  TMediaInfo(const TMediaInfo&) = delete;
  TMediaInfo& operator=(const TMediaInfo&) = delete;

  std::string ItemName;  // the item's key in the media list
  std::string FileName;  // without folder
  std::string FilePath;  // full path
  std::string FileSize;
  std::string FormatName;
  std::string InfoText;               // the whole probe report
  std::string SourceFrameSize;        // "WxH"
  const TProfile* Profile = nullptr;  // not owned
  std::string StartTime;              // "00:00:00"
  std::string Duration;               // "00:00:00"
  std::string OutputExt;              // without the dot
  std::string VideoCodecId;
  std::string FrameSize;
  std::string VideoBitrate;
  std::string Aspect;
  std::string FrameRate;
  std::string Zoom;
  std::string AudioCodecId;
  std::string AudioBitrate;
  std::string SampleRate;
  std::string Channels;
  int Volume = 0;                          // percent
  const TVideoCodc* VideoCodec = nullptr;  // not owned
  const TAudioCodc* AudioCodec = nullptr;  // not owned
  const TMetadata* Metadata = nullptr;     // the profile's, shared by all items using it
  TMediaTags Tags;
  // The user's "总是重新编码": streams that already fit are encoded anyway.
  bool AlwaysEncode = false;
  std::vector<TSubtitleSource> Subtitles;  // the source's subtitle tracks and files beside it
  TSubtitleChoice SubtitleChoice;          // none kept, none burnt in unless the user picks
  // The source's sound track converted, counted from 0 in the file's order; -1: the one the
  // converter finds best (a source with one track or none).
  int AudioTrack = -1;
  bool Stopping = false;
  bool Converting = false;
  std::unique_ptr<TDurationEft> DurationEft;     // owned; absent until first used
  std::unique_ptr<TCropEft> CropEft;             // owned
  std::unique_ptr<TWarterMarkEft> WaterMarkEft;  // owned
};

// The first of P's choices whose Name is Name exactly, or nullptr.
const TVideoCodc* FindVideoCodec(const TProfile& P, const std::string& Name);
const TAudioCodc* FindAudioCodec(const TProfile& P, const std::string& Name);
