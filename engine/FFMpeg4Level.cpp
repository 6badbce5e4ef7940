/*
 * Chooses a level for each of two profiles by comparing macroblocks per picture, macroblocks per
 * second and bit rate with a table, then writes the one matching the stream's profile over the tag
 * byte in its header.
 */
#include "engine/FFMpeg4Level.h"

#include <vector>

namespace {
struct TLevel {
  int Level;
  long MacroBlocks, MacroBlocksPerSec, KbitPerSec;
};

// Rows must stay in ascending order, since FirstFitting returns the first match and falls back to
// the last row.
const std::vector<TLevel> SimpleLevels = {{1, 99, 1485, 64},      {2, 396, 5940, 128},
                                          {3, 396, 11880, 384},   {4, 1200, 36000, 4000},
                                          {5, 1620, 40500, 8000}, {6, 3600, 108000, 12000}};
const std::vector<TLevel> AdvancedSimpleLevels = {{0, 99, 2970, 128},    {1, 99, 2970, 128},
                                                  {2, 396, 5940, 384},   {3, 396, 11880, 768},
                                                  {4, 792, 23760, 3000}, {5, 1620, 48600, 8000}};

int FirstFitting(const std::vector<TLevel>& Levels, long Blocks, double BlocksPerSec, long Kbit) {
  // The half block of slack keeps rounding in the double from pushing a stream at the exact limit
  // up a level.
  for (const TLevel& L : Levels)
    if (Blocks <= L.MacroBlocks && BlocksPerSec <= L.MacroBlocksPerSec + 0.5 &&
        Kbit <= L.KbitPerSec)
      return L.Level;
  return Levels.back().Level;
}
}  // namespace

TMpeg4Levels Mpeg4LevelsFor(int Width, int Height, AVRational Rate, long KbitPerSec) {
  if (Rate.num <= 0 || Rate.den <= 0) Rate = AVRational{25, 1};
  // Partial macroblocks count whole. 352x288 at 25 fps gives 22 * 18 = 396 blocks and 9900 per
  // second; at 500 kbit/s that is Simple 4 but Advanced Simple 3.
  const long Blocks = static_cast<long>((Width + 15) / 16) * ((Height + 15) / 16);
  const double BlocksPerSec = Blocks * av_q2d(Rate);
  return {FirstFitting(SimpleLevels, Blocks, BlocksPerSec, KbitPerSec),
          FirstFitting(AdvancedSimpleLevels, Blocks, BlocksPerSec, KbitPerSec)};
}

bool RetagMpeg4Level(uint8_t* Data, size_t Size, const TMpeg4Levels& Levels) {
  // The bound keeps the tag byte inside Data; only the first header found is handled.
  for (size_t I = 0; I + 4 < Size; ++I) {
    if (Data[I] != 0 || Data[I + 1] != 0 || Data[I + 2] != 1 || Data[I + 3] != 0xB0) continue;
    uint8_t& Tag = Data[I + 4];
    // Simple Profile's levels are 0x01..0x08 (0x08: level 0), Advanced Simple's 0xF0..0xF7.
    if ((Tag & 0xF0) == 0xF0 && Levels.AdvancedSimple >= 0)
      Tag = static_cast<uint8_t>(0xF0 | Levels.AdvancedSimple);
    else if (Tag <= 0x08 && Levels.Simple >= 0)
      Tag = static_cast<uint8_t>(Levels.Simple);
    else
      return false;
    return true;
  }
  return false;
}
