/*
 * Parses comma texts into the choice lists of a video codec. Each setter replaces its own lists
 * and leaves the value in use and the default as they were. Keeping captions and stored values
 * parallel is up to the caller.
 */
#include "catalogue/EntyVideoCodc.h"

void TVideoCodc::SetSizeLists(const std::string& Items, const std::string& Data) {
  SizeItems = ParseCommaText(Items);
  SizeData = ParseCommaText(Data);
}

void TVideoCodc::SetBitrateList(const std::string& Items) { BitrateItems = ParseCommaText(Items); }

void TVideoCodc::SetFrameRateLists(const std::string& Items, const std::string& Data) {
  FrameRateItems = ParseCommaText(Items);
  FrameRateData = ParseCommaText(Data);
}

void TVideoCodc::SetZoomLists(const std::string& Items, const std::string& Data) {
  ZoomItems = ParseCommaText(Items);
  ZoomData = ParseCommaText(Data);
}

void TVideoCodc::SetAspectLists(const std::string& Items, const std::string& Data) {
  AspectItems = ParseCommaText(Items);
  AspectData = ParseCommaText(Data);
}

void TVideoCodc::SetLevelList(const std::string& Items) { LevelItems = ParseCommaText(Items); }
