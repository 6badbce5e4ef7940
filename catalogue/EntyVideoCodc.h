#pragma once
// One video codec choice of a profile: its encoder, its settings and their choice lists.

#include <string>

#include "catalogue/EntyCodecSetting.h"

// Each setting is one TCodecSetting: choice lists (captions, and for some settings the parallel
// stored values), the value in use, and the codec file's default. The loader decides which parts
// are filled; a list that was never set is absent.
//
// The model's own names for the parts (SizeItems, Size, DefaultSize, ...) are kept as aliases of
// the settings' members, so code may use either. The aliases bind to this object's settings,
// which is why a codec choice is never copied (the catalogue holds each one once).
class TVideoCodc {
 public:
  TVideoCodc() = default;
  TVideoCodc(const TVideoCodc&) = delete;
  TVideoCodc& operator=(const TVideoCodc&) = delete;

  TCodecSetting SizeSetting;
  TCodecSetting BitrateSetting;  // caption = value
  TCodecSetting FrameRateSetting;
  TCodecSetting ZoomSetting;    // Value never filled by the loader
  TCodecSetting AspectSetting;  // Value never filled by the loader
  TCodecSetting LevelSetting;   // caption = value; Value never filled by the loader

  TOptStringList& SizeItems = SizeSetting.Items;
  TOptStringList& SizeData = SizeSetting.Data;
  TOptStringList& BitrateItems = BitrateSetting.Items;
  TOptStringList& FrameRateItems = FrameRateSetting.Items;
  TOptStringList& FrameRateData = FrameRateSetting.Data;
  TOptStringList& ZoomItems = ZoomSetting.Items;
  TOptStringList& ZoomData = ZoomSetting.Data;
  TOptStringList& AspectItems = AspectSetting.Items;
  TOptStringList& AspectData = AspectSetting.Data;
  TOptStringList& LevelItems = LevelSetting.Items;
  std::string Name;
  std::string Codec;
  std::string& Size = SizeSetting.Value;
  std::string& DefaultSize = SizeSetting.Default;
  std::string& Bitrate = BitrateSetting.Value;
  std::string& DefaultBitrate = BitrateSetting.Default;
  std::string& FrameRate = FrameRateSetting.Value;
  std::string& DefaultFrameRate = FrameRateSetting.Default;
  std::string& Zoom = ZoomSetting.Value;
  std::string& DefaultZoom = ZoomSetting.Default;
  std::string& Aspect = AspectSetting.Value;
  std::string& DefaultAspect = AspectSetting.Default;
  std::string& Level = LevelSetting.Value;
  std::string& DefaultLevel = LevelSetting.Default;
  bool SameQuality = false;
  // The codec file forbids copying a source stream that already fits: players of this target
  // need exactly what the encoder makes (<stream_copy>never</stream_copy>).
  bool NeverCopy = false;
  bool Pass = false;

  // Each setter makes new lists from comma texts, replacing any lists held before.
  void SetSizeLists(const std::string& Items, const std::string& Data);
  void SetBitrateList(const std::string& Items);
  void SetFrameRateLists(const std::string& Items, const std::string& Data);
  void SetZoomLists(const std::string& Items, const std::string& Data);
  void SetAspectLists(const std::string& Items, const std::string& Data);
  void SetLevelList(const std::string& Items);
};
