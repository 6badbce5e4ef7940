#include "catalogue/EntyProfileAdp.h"

#include "catalogue/TextLanguage.h"

TProfile* TProfileAdp::ProfileAt(std::size_t Position, std::string* Reason) const {
  std::size_t SkippedBefore = 0;
  for (const TSkippedProfile& S : SkippedProfiles) {
    if (S.Position == Position) {
      if (Reason) *Reason = S.Reason;
      return nullptr;
    }
    if (S.Position < Position) ++SkippedBefore;
  }
  const std::size_t Loaded = Position - SkippedBefore;
  return Loaded < Profiles.size() ? Profiles[Loaded].get() : nullptr;
}

std::size_t TProfileAdp::PositionOf(std::size_t LoadedIndex) const {
  // Skipped positions are recorded in rising order: each one at or below the running position
  // pushes it one further.
  std::size_t Position = LoadedIndex;
  for (const TSkippedProfile& S : SkippedProfiles)
    if (S.Position <= Position) ++Position;
  return Position;
}

const std::string& TProfileAdp::DisplayViewName() const {
  return InCatalogueLanguage(ViewName, ViewNameEn);
}
