/*
 * Each setter parses comma text into its choice list, which is then present even if the text was
 * empty.
 */
#include "catalogue/EntyAudioCodc.h"

void TAudioCodc::SetSampleRateList(const std::string& Items) {
  SampleRateItems = ParseCommaText(Items);
}

void TAudioCodc::SetBitrateList(const std::string& Items) { BitrateItems = ParseCommaText(Items); }

// The two texts are split separately, and their part counts are not compared.
void TAudioCodc::SetChannelLists(const std::string& Items, const std::string& Data) {
  ChannelItems = ParseCommaText(Items);
  ChannelData = ParseCommaText(Data);
}

void TAudioCodc::SetCbrOrVbrList(const std::string& Items) {
  CbrOrVbrItems = ParseCommaText(Items);
}

void TAudioCodc::SetVbrQualityList(const std::string& Items) {
  VbrQualityItems = ParseCommaText(Items);
}
