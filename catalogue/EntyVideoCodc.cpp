#include "catalogue/EntyVideoCodc.h"

void TVideoCodc::SetSizeLists(const std::string& Items, const std::string& Data) {
  SizeSetting.SetLists(Items, Data);
}

void TVideoCodc::SetBitrateList(const std::string& Items) { BitrateSetting.SetList(Items); }

void TVideoCodc::SetFrameRateLists(const std::string& Items, const std::string& Data) {
  FrameRateSetting.SetLists(Items, Data);
}

void TVideoCodc::SetZoomLists(const std::string& Items, const std::string& Data) {
  ZoomSetting.SetLists(Items, Data);
}

void TVideoCodc::SetAspectLists(const std::string& Items, const std::string& Data) {
  AspectSetting.SetLists(Items, Data);
}

void TVideoCodc::SetLevelList(const std::string& Items) { LevelSetting.SetList(Items); }
