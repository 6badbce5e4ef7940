#pragma once
// What a conversion state code does to a row: its status text and which of the gauge, the profile
// picture and the item's flags change. A field left empty is not touched by that code.

#include <optional>
#include <string>

// The conversion states a row can show.
enum TItemStateCode {
  iscFinished = 0,
  iscConverting = 1,
  iscPaused = 2,
  iscResumed = 3,
  iscStopped = 4,
  iscStopping = 5,
};

struct TItemStateLook {
  bool Known = false;  // false: an unknown code; the row shows "发生错误!" and changes nothing
  std::string StatusText;
  std::optional<bool> GaugeVisible;
  std::optional<int> GaugeValue;
  std::optional<bool> PictureEnabled;
  std::optional<bool> Converting;
  std::optional<bool> Stopping;
};

TItemStateLook ItemStateLook(int Code, int Percent);
