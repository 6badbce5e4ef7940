/*
 * Parses comma text into the extension list, replacing the old one.
 */
#include "catalogue/EntyProfile.h"

void TProfile::SetExtNames(const std::string& CommaText) { ExtNames = ParseCommaText(CommaText); }
