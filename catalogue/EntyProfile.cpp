/*
 * Fills the extension list by the comma-text rule and picks display texts by language, Chinese
 * when English is empty.
 */
#include "catalogue/EntyProfile.h"

void TProfile::SetExtNames(const std::string& CommaText) { ExtNames = ParseCommaText(CommaText); }

const std::string& TProfile::DisplayFullName() const {
  return InCatalogueLanguage(FullName, FullNameEn);
}

const std::string& TProfile::DisplayDescription() const {
  return InCatalogueLanguage(Description, DescriptionEn);
}
