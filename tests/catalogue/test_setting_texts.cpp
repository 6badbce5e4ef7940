// The one reading of each setting text: bit rates, integers and frame sizes, as the encoder, the
// size estimate, the pages and the command line all take them.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "catalogue/SettingTexts.h"

namespace {

// Runs tables of setting texts through the parsers and compares each result with the expected
// value, an empty optional marking text that must be refused. Bit rates, integers and frame sizes
// each have a table, and the fallback forms are checked beside the plain parsers. SCOPED_TRACE
// puts the offending text into a failure message, so a new case is just a new row.
TEST(SettingTexts, BitRates) {
  struct TCase {
    const char* Text;
    std::optional<int> Kbit;
  };
  // Fractions of a kilobit are cut, not rounded: 2.0005M is 2000.5 and gives 2000. The upper limit
  // keeps bits per second within int: 2147483K gives 2147483000, while 2147484K would pass
  // 2147483647.
  const TCase Cases[] = {
      {"128K", 128},
      {"128k", 128},
      {"1M", 1000},
      {"1.5M", 1500},
      {"0.128m", 128},
      {"2.0005M", 2000},
      {"768.9K", 768},
      {"0K", 0},
      {"2147483K", 2147483},
      {"2147484K", std::nullopt},
      {"3000M", std::nullopt},
      {"default", std::nullopt},
      {"128", std::nullopt},
      {"K", std::nullopt},
      {".K", std::nullopt},
      {"128KB", std::nullopt},
      {" 128K", std::nullopt},
      {"-128K", std::nullopt},
      {"1.2.3K", std::nullopt},
      {"1e3K", std::nullopt},
      {"", std::nullopt},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(ParseBitrateKbit(C.Text), C.Kbit);
    // The fallback is in kilobits too, so "default" gives 64000; "0K" is a valid reading and gives
    // 0, not the fallback.
    EXPECT_EQ(BitsPerSecOr(C.Text, 64), C.Kbit.value_or(64) * 1000);
  }
}

TEST(SettingTexts, DefaultBecomesTheCodecsOwnBitRate) {
  EXPECT_EQ(ResolveBitrate("default", "384K"), "384K");
  EXPECT_EQ(ResolveBitrate("128k", "384K"), "128k");
  EXPECT_EQ(ResolveBitrate("Default", "384K"), "Default");  // the word is exact
}

TEST(SettingTexts, Integers) {
  struct TCase {
    // A std::string, because a const char* would end at the embedded NUL and the last case would
    // read as a valid 12.
    std::string Text;
    std::optional<long long> Value;
  };
  const TCase Cases[] = {
      {"44100", 44100},
      {"  2", 2},
      {"-3", -3},
      {"+7", 7},
      {"", std::nullopt},
      {"   ", std::nullopt},
      {"2 ", std::nullopt},
      {"- 3", std::nullopt},
      {"12a", std::nullopt},
      {"0x10", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {std::string("12\0"
                   "3",
                   4),
       std::nullopt},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    EXPECT_EQ(ParseInteger(C.Text), C.Value);
  }
  EXPECT_EQ(IntegerOr("48000", 22050), 48000);
  // 2^32 fits long long, so narrowing without a range check would typically give 0 here.
  EXPECT_EQ(IntegerOr("4294967296", 22050), 22050);  // beyond int
  EXPECT_EQ(IntegerOr("stereo", 2), 2);
}

TEST(SettingTexts, FrameSizes) {
  struct TCase {
    const char* Text;
    bool Read;
    int W, H;
  };
  // Only the form is judged, so a negative width is read as it stands; 3000000000 is refused
  // because it exceeds int.
  const TCase Cases[] = {
      {"640x480", true, 640, 480}, {"64x48", true, 64, 48},    {"-2x480", true, -2, 480},
      {"640X480", false, 0, 0},    {"640x", false, 0, 0},      {"x480", false, 0, 0},
      {"ignore_me", false, 0, 0},  {"640x480x2", false, 0, 0}, {"3000000000x2", false, 0, 0},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Text);
    const std::optional<TFrameSize> S = ParseFrameSize(C.Text);
    ASSERT_EQ(S.has_value(), C.Read);
    if (!S) continue;
    EXPECT_EQ(S->Width, C.W);
    EXPECT_EQ(S->Height, C.H);
  }
}

}  // namespace
