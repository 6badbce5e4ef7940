#pragma once
// Trim effect of a media item.

#include <cstdint>

class TDurationEft {
 public:
  bool Applied = false;
  std::int64_t StartTime = 0;     // microseconds
  int StartMark = 0;              // seek-bar position of the start
  std::int64_t DurationTime = 0;  // microseconds
  int EndMark = 0;                // seek-bar position of the end
};
