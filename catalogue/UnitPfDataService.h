#pragma once
// Reads the profile catalogue (index, profile and codec files) into the model.

#include <memory>
#include <string>

#include "catalogue/EntyGeneral.h"

struct _xmlDoc;

// Frees a libxml2 document.
struct TXmlDocDeleter {
  void operator()(_xmlDoc* Doc) const;
};
using TXmlDocPtr = std::unique_ptr<_xmlDoc, TXmlDocDeleter>;

class TPfDataService {
 public:
  // AppPath becomes BaseFolder with a "/" after it; an empty BaseFolder stands for the working
  // folder at this moment (the program's base of every relative path).
  explicit TPfDataService(const std::string& BaseFolder = std::string());
  ~TPfDataService();
  TPfDataService(const TPfDataService&) = delete;
  TPfDataService& operator=(const TPfDataService&) = delete;

  std::string AppPath;                // ends with "/"
  std::unique_ptr<TGeneral> General;  // the whole catalogue
  TXmlDocPtr GeneralDoc;              // last index document read
  TXmlDocPtr ProfileDoc;              // last profile document read
  TXmlDocPtr VideoCodecDoc;           // last video codec document read
  TXmlDocPtr AudioCodecDoc;           // last audio codec document read

  // Reads AppPath + Folder + FileName and every profile and codec file it names (their hrefs
  // relative to AppPath + Folder), filling General. Returns false at the first failure, keeping
  // what was complete by then (catalogue entries already added) and the reason in
  // LastErrorText: the file name with the parser's, the converter's or our own message.
  bool LoadCatalogue(const std::string& Folder, const std::string& FileName);

  const std::string& LastErrorText() const { return FLastErrorText; }

 private:
  std::string FLastErrorText;
};
