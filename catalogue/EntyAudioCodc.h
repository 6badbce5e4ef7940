#pragma once
// One audio codec choice of a profile: its encoder, its settings and their choice lists.

#include <string>

#include "catalogue/EntyCodecSetting.h"

// Laid out like TVideoCodc: one TCodecSetting per setting, with the model's own names for the
// parts kept as aliases of the settings' members (so a codec choice is never copied).
class TAudioCodc {
 public:
  TAudioCodc() = default;
  TAudioCodc(const TAudioCodc&) = delete;
  TAudioCodc& operator=(const TAudioCodc&) = delete;

  TCodecSetting SampleRateSetting;  // caption = value
  TCodecSetting BitrateSetting;     // caption = value
  TCodecSetting ChannelSetting;
  TCodecSetting CbrOrVbrSetting;    // caption = value; Value never filled by the loader
  TCodecSetting VbrQualitySetting;  // caption = value; Value never filled by the loader

  TOptStringList& SampleRateItems = SampleRateSetting.Items;
  TOptStringList& BitrateItems = BitrateSetting.Items;
  TOptStringList& ChannelItems = ChannelSetting.Items;
  TOptStringList& ChannelData = ChannelSetting.Data;
  TOptStringList& CbrOrVbrItems = CbrOrVbrSetting.Items;
  TOptStringList& VbrQualityItems = VbrQualitySetting.Items;
  std::string Name;
  std::string Codec;
  std::string& SampleRate = SampleRateSetting.Value;
  std::string& DefaultSampleRate = SampleRateSetting.Default;
  std::string& Bitrate = BitrateSetting.Value;
  std::string& DefaultBitrate = BitrateSetting.Default;
  std::string& Channels = ChannelSetting.Value;
  std::string& DefaultChannels = ChannelSetting.Default;
  std::string& CbrOrVbr = CbrOrVbrSetting.Value;
  std::string& DefaultCbrOrVbr = CbrOrVbrSetting.Default;
  std::string& VbrQuality = VbrQualitySetting.Value;
  std::string& DefaultVbrQuality = VbrQualitySetting.Default;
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
