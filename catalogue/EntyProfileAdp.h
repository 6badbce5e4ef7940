#pragma once
// One catalogue (a target device or format) and its profiles.

#include <memory>
#include <string>
#include <vector>

#include "catalogue/EntyProfile.h"

using TProfileList = std::vector<std::unique_ptr<TProfile>>;

class TProfileAdp {
 public:
  TProfileAdp() = default;
  TProfileAdp(const TProfileAdp&) = delete;
  TProfileAdp& operator=(const TProfileAdp&) = delete;

  TProfileList Profiles;  // owned, in file order
  std::string Name;       // the catalogue's key
  std::string Icon;       // icon number
  std::string ViewName;   // display name
};
