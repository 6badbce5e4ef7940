#include "catalogue/EntyAudioCodc.h"

void TAudioCodc::SetSampleRateList(const std::string& Items) { SampleRateSetting.SetList(Items); }

void TAudioCodc::SetBitrateList(const std::string& Items) { BitrateSetting.SetList(Items); }

void TAudioCodc::SetChannelLists(const std::string& Items, const std::string& Data) {
  ChannelSetting.SetLists(Items, Data);
}

void TAudioCodc::SetCbrOrVbrList(const std::string& Items) { CbrOrVbrSetting.SetList(Items); }

void TAudioCodc::SetVbrQualityList(const std::string& Items) { VbrQualitySetting.SetList(Items); }
