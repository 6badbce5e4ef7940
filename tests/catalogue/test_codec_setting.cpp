// A codec choice's settings: each setting's four parts live in one TCodecSetting, reachable under
// the model's own field names too, and the list a picked caption's value comes from.

#include <gtest/gtest.h>

#include "catalogue/EntyAudioCodc.h"
#include "catalogue/EntyVideoCodc.h"

namespace {

TEST(CodecSetting, TheModelsNamesAreTheSettingsParts) {
  TVideoCodc V;
  V.Size = "320x240";
  V.DefaultZoom = "fit";
  V.SetAspectLists("4:3,16:9", "1.333,1.777");
  EXPECT_EQ(V.SizeSetting.Value, "320x240");
  EXPECT_EQ(V.ZoomSetting.Default, "fit");
  EXPECT_EQ(&*V.AspectData, &*V.AspectSetting.Data);
  V.BitrateSetting.Value = "768K";
  EXPECT_EQ(V.Bitrate, "768K");
  // Settings are separate: nothing leaked into a neighbour.
  EXPECT_EQ(V.FrameRate, "");
  EXPECT_FALSE(V.ZoomItems.has_value());

  TAudioCodc A;
  A.SetChannelLists("Mono,Stereo", "1,2");
  A.Channels = "2";
  EXPECT_EQ(A.ChannelSetting.Value, "2");
  EXPECT_EQ(*A.ChannelSetting.Items, (TStringList{"Mono", "Stereo"}));
  EXPECT_EQ(A.Bitrate, "");
}

TEST(CodecSetting, StoredValuesComeFromDataOrFromTheCaptionsThemselves) {
  TCodecSetting Size;
  EXPECT_FALSE(Size.StoredList().has_value());
  Size.SetLists("Small,Large", "320x240,640x480");
  EXPECT_EQ(*Size.StoredList(), (TStringList{"320x240", "640x480"}));

  TCodecSetting Bitrate;
  Bitrate.SetList("256K,512K");
  EXPECT_FALSE(Bitrate.Data.has_value());
  EXPECT_EQ(*Bitrate.StoredList(), (TStringList{"256K", "512K"}));
  // A later SetList replaces the captions only.
  Size.SetList("S,L");
  EXPECT_EQ(*Size.Items, (TStringList{"S", "L"}));
  EXPECT_EQ(*Size.StoredList(), (TStringList{"320x240", "640x480"}));
}

}  // namespace
