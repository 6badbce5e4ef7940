// Every encoder the shipped catalogue names exists in the linked FFmpeg, so a later FFmpeg
// without one fails here rather than on a user's machine.

#include <gtest/gtest.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <set>
#include <string>

#include "catalogue/UnitPfDataService.h"

namespace {

TEST(ShippedCatalogue, EveryEncoderNamedExistsInTheLinkedFFmpeg) {
  TPfDataService Service;  // the working folder, i.e. the build folder
  ASSERT_TRUE(Service.LoadCatalogue("Profile/", "general.xml")) << Service.LastErrorText();
  std::set<std::string> Encoders;
  for (const TCatalogLine& Line : Service.General->Catalogs)
    for (const auto& P : Line.Catalog->Profiles) {
      for (const auto& V : P->VideoCodecs) Encoders.insert(V->Codec);
      for (const auto& A : P->AudioCodecs) Encoders.insert(A->Codec);
    }
  EXPECT_GE(Encoders.size(), 10u);
  for (const std::string& Name : Encoders) {
    const AVCodec* Codec = avcodec_find_encoder_by_name(Name.c_str());
    EXPECT_NE(Codec, nullptr) << "encoder '" << Name << "' is not in this FFmpeg";
  }
}

}  // namespace
