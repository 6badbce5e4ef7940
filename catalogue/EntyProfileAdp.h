#pragma once
// One catalogue (a target device or format) and its profiles.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/EntyProfile.h"

using TProfileList = std::vector<std::unique_ptr<TProfile>>;

// A profile the index lists but whose file (or one of whose codec files) could not be read.
struct TSkippedProfile {
  std::size_t Position = 0;  // among the index's entries of the catalogue, from 0
  std::string Reason;        // the broken file and why
};

class TProfileAdp {
 public:
  TProfileAdp() = default;
  TProfileAdp(const TProfileAdp&) = delete;
  TProfileAdp& operator=(const TProfileAdp&) = delete;

  TProfileList Profiles;   // owned, in file order
  std::string Name;        // the catalogue's key
  std::string Icon;        // icon number
  std::string ViewName;    // display name
  std::string ViewNameEn;  // its English form, empty when the index gives none
  // ViewName in the catalogue's language (catalogue/TextLanguage.h).
  const std::string& DisplayViewName() const;
  // The entries left out of Profiles, by position. Positions count them, so a profile keeps its
  // number (CATALOGUE/N on the command line) when an earlier file is broken.
  std::vector<TSkippedProfile> SkippedProfiles;

  // The profile the index lists at Position, or nullptr when there is none there or it was
  // skipped (then Reason, when given, gets why).
  TProfile* ProfileAt(std::size_t Position, std::string* Reason = nullptr) const;
  // Position, as ProfileAt counts, of Profiles[LoadedIndex].
  std::size_t PositionOf(std::size_t LoadedIndex) const;
};
