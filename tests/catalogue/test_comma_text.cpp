// The comma-text rule that turns the catalogue's choice-list attributes into lists.

#include <gtest/gtest.h>

#include "catalogue/CommaText.h"
#include "catalogue/EntyAudioCodc.h"
#include "catalogue/EntyVideoCodc.h"

namespace {

struct TCommaCase {
  const char* Text;
  std::vector<std::string> Parts;
};

class CommaText : public testing::TestWithParam<TCommaCase> {};

TEST_P(CommaText, SplitsAsTheRuleSays) {
  EXPECT_EQ(ParseCommaText(GetParam().Text), GetParam().Parts)
      << "text: [" << GetParam().Text << "]";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommaText,
    testing::Values(
        TCommaCase{"", {}}, TCommaCase{"   ", {}}, TCommaCase{"a", {"a"}},
        TCommaCase{"320x240,640x480", {"320x240", "640x480"}},
        // A blank outside quotes ends a part just like a comma.
        TCommaCase{"Full Screen", {"Full", "Screen"}},
        TCommaCase{"\"Full Screen\"", {"Full Screen"}},
        TCommaCase{"\"Full Screen\",Fit", {"Full Screen", "Fit"}}, TCommaCase{"a , b", {"a", "b"}},
        TCommaCase{"  a,b  ", {"a", "b"}},
        // Control characters count as blanks.
        TCommaCase{"a\tb\nc", {"a", "b", "c"}}, TCommaCase{"a,,b", {"a", "", "b"}},
        TCommaCase{",a", {"", "a"}},
        // A comma as the very last character adds an empty part; followed by a blank it does not.
        TCommaCase{"a,", {"a", ""}}, TCommaCase{"a, ", {"a"}},
        TCommaCase{"\"a,b\",c", {"a,b", "c"}}, TCommaCase{"\"say \"\"hi\"\"\"", {"say \"hi\""}},
        // An unclosed quote runs to the end of the text.
        TCommaCase{"\"open, end", {"open, end"}},
        // Text right after a closing quote starts the next part.
        TCommaCase{"\"ab\"cd", {"ab", "cd"}},
        // UTF-8 bytes are above the blank: they are text, never separators.
        TCommaCase{"适应,全屏 模式", {"适应", "全屏", "模式"}}));

TEST(CommaTextSetters, EachSetterMakesItsListsAndReplacesOldOnes) {
  TVideoCodc V;
  EXPECT_FALSE(V.SizeItems.has_value());
  V.SetSizeLists("\"320 x 240\",640x480", "320x240,640x480");
  ASSERT_TRUE(V.SizeItems && V.SizeData);
  EXPECT_EQ(*V.SizeItems, (TStringList{"320 x 240", "640x480"}));
  EXPECT_EQ(*V.SizeData, (TStringList{"320x240", "640x480"}));
  V.SetSizeLists("1x1", "");
  EXPECT_EQ(*V.SizeItems, (TStringList{"1x1"}));
  ASSERT_TRUE(V.SizeData.has_value());  // an empty text still makes a list, an empty one
  EXPECT_TRUE(V.SizeData->empty());
  // Other settings' lists are untouched by a setter.
  EXPECT_FALSE(V.BitrateItems || V.FrameRateItems || V.ZoomItems || V.AspectItems || V.LevelItems);

  TAudioCodc A;
  A.SetChannelLists("Mono,Stereo", "1,2");
  EXPECT_EQ(*A.ChannelItems, (TStringList{"Mono", "Stereo"}));
  EXPECT_EQ(*A.ChannelData, (TStringList{"1", "2"}));
  EXPECT_FALSE(A.SampleRateItems || A.BitrateItems || A.CbrOrVbrItems || A.VbrQualityItems);
}

}  // namespace
