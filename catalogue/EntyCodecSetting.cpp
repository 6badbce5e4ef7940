/*
 * Turns comma texts into one setting's choice lists; the setters leave Value and Default
 * untouched.
 */
#include "catalogue/EntyCodecSetting.h"

void TCodecSetting::SetLists(const std::string& ItemsText, const std::string& DataText) {
  Items = ParseCommaText(ItemsText);
  Data = ParseCommaText(DataText);
}

void TCodecSetting::SetList(const std::string& ItemsText) { Items = ParseCommaText(ItemsText); }
