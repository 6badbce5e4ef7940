#pragma once
// A small H.264/AAC profile for tests that convert through the queue. Header only: the engine's
// tests share tests/common/ but do not link the catalogue.

#include <memory>
#include <string>

#include "catalogue/EntyAudioCodc.h"
#include "catalogue/EntyProfile.h"
#include "catalogue/EntyVideoCodc.h"

struct TMp4Profile {
  TProfile P;
  // FrameSize empty: no scaling, the output keeps the (cropped) source size.
  explicit TMp4Profile(const std::string& FrameSize = "64x48",
                       const std::string& VideoBitrate = "200K") {
    P.Name = "MP4";
    P.DefaultExt = "mp4";
    auto V = std::make_unique<TVideoCodc>();
    V->Name = "H.264";
    V->Codec = "libx264";
    V->Size = FrameSize;
    V->Bitrate = VideoBitrate;
    V->FrameRate = "25";
    P.VideoCodecs.push_back(std::move(V));
    auto A = std::make_unique<TAudioCodc>();
    A->Name = "AAC";
    A->Codec = "aac";
    A->Bitrate = "64K";
    A->SampleRate = "44100";
    A->Channels = "2";
    P.AudioCodecs.push_back(std::move(A));
    P.DefaultVideoCodec = "H.264";
    P.DefaultAudioCodec = "AAC";
  }
};
