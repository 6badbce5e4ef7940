#include "catalogue/EntyMediaInfo.h"

void ApplyProfileToMediaInfo(TMediaInfo& Info, const TProfile* P) {
  if (P == nullptr) return;
  Info.Profile = P;
  for (const auto& V : P->VideoCodecs) {
    if (V->Name != P->DefaultVideoCodec) continue;
    Info.VideoCodecId = V->Codec;
    Info.FrameSize = V->Size;
    Info.VideoBitrate = V->Bitrate;
    Info.Aspect = V->Aspect;
    Info.FrameRate = V->FrameRate;
    // The item's zoom mode is the codec file's default: the choice's own Zoom is never filled.
    Info.Zoom = V->DefaultZoom;
    Info.VideoCodec = V.get();
    break;
  }
  for (const auto& A : P->AudioCodecs) {
    if (A->Name != P->DefaultAudioCodec) continue;
    Info.AudioCodecId = A->Codec;
    Info.AudioBitrate = A->Bitrate;
    Info.SampleRate = A->SampleRate;
    Info.Channels = A->Channels;
    Info.Volume = 100;
    Info.AudioCodec = A.get();
    break;
  }
  Info.OutputExt = P->DefaultExt;
  Info.Metadata = P->Metadata.get();
}
