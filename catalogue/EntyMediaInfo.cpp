/*
 * Looks up codec choices by exact, case-sensitive name; the pointer returned stays owned by the
 * profile and dies with it.
 */
#include "catalogue/EntyMediaInfo.h"

const TVideoCodc* FindVideoCodec(const TProfile& P, const std::string& Name) {
  for (const auto& C : P.VideoCodecs)
    if (C->Name == Name) return C.get();
  return nullptr;
}

const TAudioCodc* FindAudioCodec(const TProfile& P, const std::string& Name) {
  for (const auto& C : P.AudioCodecs)
    if (C->Name == Name) return C.get();
  return nullptr;
}
