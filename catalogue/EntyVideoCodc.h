#pragma once
// One video codec choice of a profile: its encoder, its settings and their choice lists.

#include <string>

#include "catalogue/CommaText.h"

// Each setting has up to three parts: choice lists (captions, and for some settings the
// parallel stored values), the value in use, and the codec file's default. Which are filled, and
// from where, is the settings table's (catalogue/CodecSettings.h); a list never set is absent.
class TVideoCodc {
 public:
  TOptStringList SizeItems;
  TOptStringList SizeData;
  TOptStringList BitrateItems;  // caption = value
  TOptStringList FrameRateItems;
  TOptStringList FrameRateData;
  TOptStringList ZoomItems;
  TOptStringList ZoomData;
  TOptStringList AspectItems;
  TOptStringList AspectData;
  TOptStringList LevelItems;  // caption = value
  std::string Name;
  std::string Codec;
  std::string Size;
  std::string DefaultSize;
  std::string Bitrate;
  std::string DefaultBitrate;
  std::string FrameRate;
  std::string DefaultFrameRate;
  std::string Zoom;  // never filled by the loader
  std::string DefaultZoom;
  std::string Aspect;  // never filled by the loader
  std::string DefaultAspect;
  std::string Level;  // never filled by the loader
  std::string DefaultLevel;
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
