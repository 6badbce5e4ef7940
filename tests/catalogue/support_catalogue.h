#pragma once
// Fixtures of the catalogue tests: a temporary working folder and a few-line catalogue in it.

#include <map>
#include <string>

#include "common/TempFolder.h"

// Texts of one small catalogue below Profile/, keyed by file name relative to Profile/. Tests
// change single files before writing them out.
struct TCatalogueFiles {
  std::map<std::string, std::string> Files;

  // One catalogue "apple" with one profile "iphone.xml" that has one video choice (h264.xml)
  // and one audio choice (aac.xml).
  static TCatalogueFiles Basic();
  // Writes every file below Folder/Profile/.
  void WriteTo(const TTempFolder& Folder) const;
};

// Makes the text of an index with the given catalogue entries (each a complete element text).
std::string IndexXml(const std::string& CatalogueEntries);

// Re-encodes UTF-8 text into Charset with iconv; the test fails when the conversion does.
std::string Reencode(const std::string& Utf8, const char* Charset);
