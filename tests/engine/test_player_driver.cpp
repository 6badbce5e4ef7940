// engine-play, the headless driver: what it prints for a good file, a seek, a time limit, the
// off-screen screen and the open/stop cycles, and how it refuses a damaged file.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support_player_media.h"

namespace {
struct TRun {
  int Status = -1;
  std::vector<std::string> Lines;
  std::vector<long long> Positions;
  std::string Find(const std::string& Prefix) const {
    for (const auto& L : Lines)
      if (L.rfind(Prefix, 0) == 0) return L;
    return "";
  }
};

TRun Play(const std::string& Args) {
  const std::string Cmd =
      "SDL_AUDIODRIVER=dummy '" MEVRANO_BUILD_DIR "/engine-play' " + Args + " 2>&1";
  TRun R;
  FILE* P = popen(Cmd.c_str(), "r");
  if (!P) return R;
  char Buf[4096];
  while (std::fgets(Buf, sizeof(Buf), P)) {
    std::string L(Buf);
    if (!L.empty() && L.back() == '\n') L.pop_back();
    if (L.rfind("Position ", 0) == 0) R.Positions.push_back(std::stoll(L.substr(9)));
    R.Lines.push_back(L);
  }
  R.Status = pclose(P);
  return R;
}

TEST(PlayerDriverTest, PrintsTheFileOpenReportAndPositionsToTheEnd) {
  const TRun R = Play("'" + PlayerMedia::SoundAndPicture(2) + "' --sink 320x240");
  ASSERT_EQ(R.Status, 0);
  EXPECT_EQ(R.Find("FileOpen"), "FileOpen duration=2000000 frame=160x120 screen=0x0");
  EXPECT_NE(R.Find("Info File Name:"), "");
  ASSERT_GE(R.Positions.size(), 10u);
  EXPECT_GE(R.Positions.back(), 1900000);
  EXPECT_LE(R.Positions.back(), 2000000);
  // 25 pictures a second for two seconds, each painted.
  const std::string Pictures = R.Find("Pictures ");
  ASSERT_NE(Pictures, "");
  EXPECT_GE(std::stoi(Pictures.substr(9)), 40);
}

TEST(PlayerDriverTest, SeekAndTimeLimit) {
  const TRun R = Play("'" + PlayerMedia::SoundAndPicture(3) + "' --seek 2 --for 0.5");
  ASSERT_EQ(R.Status, 0);
  ASSERT_FALSE(R.Positions.empty());
  // The seek follows the open at once: at most the very first report comes from before it.
  size_t Before = 0;
  for (long long P : R.Positions) Before += P < 1500000;
  EXPECT_LE(Before, 1u);
  EXPECT_GE(R.Positions.back(), 2000000);
  EXPECT_LT(R.Positions.back(), 2900000);  // stopped after half a second
}

TEST(PlayerDriverTest, CyclesReportMemory) {
  const TRun R = Play("'" + PlayerMedia::SoundOnly(2) + "' --for 0.2 --cycles 3");
  ASSERT_EQ(R.Status, 0);
  EXPECT_NE(R.Find("Cycle 3 rss_kb="), "");
  int Opens = 0;
  for (const auto& L : R.Lines) Opens += L.rfind("FileOpen", 0) == 0;
  EXPECT_EQ(Opens, 3);
}

TEST(PlayerDriverTest, DamagedFileIsRefused) {
  const std::string Bad = PlayerMedia::TextFile("driver-garbage.mp4", std::string(3000, 'z'));
  const TRun R = Play("'" + Bad + "'");
  EXPECT_NE(R.Status, 0);
  EXPECT_NE(R.Find("engine-play: Could not open"), "");
  EXPECT_EQ(R.Find("FileOpen"), "");
  EXPECT_NE(Play("--bogus").Status, 0);
}
}  // namespace
