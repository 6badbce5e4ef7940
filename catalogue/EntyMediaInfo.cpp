#include "catalogue/EntyMediaInfo.h"

#include "catalogue/CodecSettings.h"

void CopyVideoCodecToItem(TMediaInfo& Info, const TVideoCodc& Codec) {
  Info.VideoCodec = &Codec;
  Info.VideoCodecId = Codec.Codec;
  for (const TVideoSettingRow& Row : VideoSettings())
    if (Row.ItemField) Info.*Row.ItemField = Codec.*Row.ItemSource;
}

void CopyAudioCodecToItem(TMediaInfo& Info, const TAudioCodc& Codec) {
  Info.AudioCodec = &Codec;
  Info.AudioCodecId = Codec.Codec;
  for (const TAudioSettingRow& Row : AudioSettings())
    if (Row.ItemField) Info.*Row.ItemField = Codec.*Row.ItemSource;
}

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

void ApplyProfileToMediaInfo(TMediaInfo& Info, const TProfile* P) {
  if (P == nullptr) return;
  Info.Profile = P;
  if (const TVideoCodc* V = FindVideoCodec(*P, P->DefaultVideoCodec))
    CopyVideoCodecToItem(Info, *V);
  if (const TAudioCodc* A = FindAudioCodec(*P, P->DefaultAudioCodec)) {
    CopyAudioCodecToItem(Info, *A);
    Info.Volume = 100;
  }
  Info.OutputExt = P->DefaultExt;
  Info.Metadata = P->Metadata.get();
}
