#include "catalogue/EntyMediaInfo.h"

void CopyVideoCodecToItem(TMediaInfo& Info, const TVideoCodc& Codec) {
  Info.VideoCodec = &Codec;
  Info.VideoCodecId = Codec.Codec;
  Info.FrameSize = Codec.Size;
  Info.VideoBitrate = Codec.Bitrate;
  Info.Aspect = Codec.Aspect;
  Info.FrameRate = Codec.FrameRate;
  Info.Zoom = Codec.DefaultZoom;
}

void CopyAudioCodecToItem(TMediaInfo& Info, const TAudioCodc& Codec) {
  Info.AudioCodec = &Codec;
  Info.AudioCodecId = Codec.Codec;
  Info.AudioBitrate = Codec.Bitrate;
  Info.SampleRate = Codec.SampleRate;
  Info.Channels = Codec.Channels;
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
