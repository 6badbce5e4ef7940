// The aspect rule the player and the screen widget share, and the player's decoding threads.

#include <gtest/gtest.h>

#include <string>

#include "engine/PlayerDisplay.h"
#include "engine/PlayerSession.h"

namespace {
// One row of the table. A Ratio of 0 keeps the frame's own proportions, -1 fills the screen, and a
// positive value is the width divided by the height.
struct TAspectCase {
  const char* Name;
  int ScreenW, ScreenH, FrameW, FrameH;
  float Ratio;
  // Width of a pixel over its height, counted only when Ratio is 0: 720 * 16/15 = 768, and 768x576
  // is 4:3. A value of 0 counts as 1.
  double SampleAspect;
  // Sizes round to the nearest pixel and offsets round down: 4:3 at height 157 is 209.33 wide, so
  // 209, and the left edge is (220 - 209) / 2 = 5.5, so 5.
  TDisplayRect Expected;
};

// The preview panel's screen is 220x157; its proportion choices are 0, -1, 4/3, 16/9, 1.85, 2.35.
const TAspectCase Cases[] = {
    {"own 4:3 is as high as the screen", 220, 157, 640, 480, 0, 1, {5, 0, 210, 157}},
    {"own 16:9 is as wide as the screen", 220, 157, 1920, 1080, 0, 1, {0, 16, 220, 124}},
    {"fill takes the whole screen", 220, 157, 1920, 1080, -1, 1, {0, 0, 220, 157}},
    {"4:3 choice on a 16:9 frame", 220, 157, 1920, 1080, 4.0f / 3, 1, {5, 0, 210, 157}},
    {"2.35 choice", 220, 157, 640, 480, 2.35f, 1, {0, 31, 220, 94}},
    {"1.85 choice", 345, 260, 640, 480, 1.85f, 1, {0, 37, 345, 186}},
    {"pixel shape counts for own proportions", 220, 157, 720, 576, 0, 16.0 / 15, {5, 0, 210, 157}},
    {"pixel shape is ignored for a chosen ratio",
     220,
     157,
     720,
     576,
     16.0f / 9,
     16.0 / 15,
     {0, 16, 220, 124}},
    {"nonsense pixel shape means square", 200, 200, 100, 50, 0, 0, {0, 50, 200, 100}},
    {"tall frame is centred sideways", 300, 100, 100, 200, 0, 1, {125, 0, 50, 100}},
    {"a width the height limits is rounded to even", 300, 101, 100, 200, 0, 1, {125, 0, 50, 101}},
    {"as wide as an odd screen keeps its width", 221, 157, 1920, 1080, 0, 1, {0, 16, 221, 124}},
    {"screen without size", 0, 157, 640, 480, 0, 1, {0, 0, 0, 0}},
    {"frame without size", 220, 157, 0, 0, 0, 1, {0, 0, 0, 0}},
    {"extreme ratio keeps at least a pixel", 100, 100, 640, 480, 10000.0f, 1, {0, 49, 100, 1}},
};

TEST(PlayerDisplayTest, AspectRectangleFollowsTheRule) {
  for (const auto& C : Cases) {
    // Names the row in a failure message, since all rows share the same checks.
    SCOPED_TRACE(C.Name);
    const TDisplayRect R =
        AspectRectangle(C.ScreenW, C.ScreenH, C.FrameW, C.FrameH, C.Ratio, C.SampleAspect);
    EXPECT_EQ(R.Left, C.Expected.Left);
    EXPECT_EQ(R.Top, C.Expected.Top);
    EXPECT_EQ(R.Width, C.Expected.Width);
    EXPECT_EQ(R.Height, C.Expected.Height);
    // Always inside the screen.
    EXPECT_GE(R.Left, 0);
    EXPECT_GE(R.Top, 0);
    EXPECT_LE(R.Left + R.Width, std::max(C.ScreenW, 0));
    EXPECT_LE(R.Top + R.Height, std::max(C.ScreenH, 0));
  }
}
}  // namespace

namespace {
// A preview-sized picture decodes on one thread (frame threads cost more processor time than
// they save there); big or fast pictures get more, never more than the processors or 4.
TEST(PlayerDisplayTest, DecodingThreadsFollowThePictureRate) {
  struct TCase {
    int Width, Height;
    double Rate;
    int Cores, Expected;
  } const Cases[] = {
      {640, 480, 30, 8, 1},   {1280, 720, 30, 8, 1},  {1280, 720, 60, 8, 2},
      {1920, 1080, 30, 8, 3}, {1920, 1080, 60, 8, 4}, {3840, 2160, 60, 2, 2},
      {3840, 2160, 30, 1, 1}, {640, 480, 0, 8, 1},    {1920, 1080, 1e9, 8, 3},
      {0, 0, 30, 8, 1},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Width) + "x" + std::to_string(C.Height) + "@" +
                 std::to_string(C.Rate) + " on " + std::to_string(C.Cores));
    EXPECT_EQ(PictureDecoderThreads(C.Width, C.Height, C.Rate, C.Cores), C.Expected);
  }
}
}  // namespace
