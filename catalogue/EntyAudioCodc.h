#pragma once
// One audio codec choice of a profile: its encoder, its settings and their choice lists.

#include <string>

#include "catalogue/CommaText.h"

// Laid out like TVideoCodc; the settings table (catalogue/CodecSettings.h) says which parts of
// each setting are filled, and from where.
class TAudioCodc {
 public:
  TOptStringList SampleRateItems;  // caption = value
  TOptStringList BitrateItems;     // caption = value
  TOptStringList ChannelItems;
  TOptStringList ChannelData;
  TOptStringList CbrOrVbrItems;    // caption = value
  TOptStringList VbrQualityItems;  // caption = value
  std::string Name;
  std::string Codec;
  std::string SampleRate;
  std::string DefaultSampleRate;
  std::string Bitrate;
  std::string DefaultBitrate;
  std::string Channels;
  std::string DefaultChannels;
  std::string CbrOrVbr;  // never filled by the loader
  std::string DefaultCbrOrVbr;
  std::string VbrQuality;  // never filled by the loader
  std::string DefaultVbrQuality;
  // The codec file forbids copying a source stream that already fits: players of this target
  // need exactly what the encoder makes (<stream_copy>never</stream_copy>).
  bool NeverCopy = false;

  // Each setter makes new lists from comma texts, replacing any lists held before.
  void SetSampleRateList(const std::string& Items);
  void SetBitrateList(const std::string& Items);
  void SetChannelLists(const std::string& Items, const std::string& Data);
  void SetCbrOrVbrList(const std::string& Items);
  void SetVbrQualityList(const std::string& Items);
};
