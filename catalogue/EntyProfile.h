#pragma once
// One conversion profile of a catalogue.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/CommaText.h"
#include "catalogue/EntyAudioCodc.h"
#include "catalogue/EntyMetadata.h"
#include "catalogue/EntyVideoCodc.h"
#include "catalogue/TextLanguage.h"

class TProfile {
 public:
  TProfile() = default;
  TProfile(const TProfile&) = delete;
  TProfile& operator=(const TProfile&) = delete;

  TStringList ExtNames;  // output extensions the user may pick, without dots
  std::vector<std::unique_ptr<TVideoCodc>> VideoCodecs;  // owned, in file order
  std::vector<std::unique_ptr<TAudioCodc>> AudioCodecs;  // owned, in file order
  std::string UniqueId;
  std::string Name;  // short name; also a format tag the task options test
  std::string FullName;
  std::string Description;
  std::string FullNameEn;  // English forms, empty when the file gives none
  std::string DescriptionEn;
  std::string Catalog;
  std::string Icon;
  std::unique_ptr<TMetadata> Metadata;  // present when the profile file has a metadata element
  std::string DefaultExt;               // without the dot
  std::string DefaultVideoCodec;        // Name of the video choice applied by default
  std::string DefaultAudioCodec;        // Name of the audio choice applied by default

  void SetExtNames(const std::string& CommaText);
  // FullName and Description in the catalogue's language (catalogue/TextLanguage.h).
  const std::string& DisplayFullName() const;
  const std::string& DisplayDescription() const;
};
