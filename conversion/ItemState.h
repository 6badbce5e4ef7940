#pragma once
// The conversion states of an item, as the queue reports them and a row shows them: the status
// text and which of the gauge, the profile picture and the item's flags a state changes. A field
// left empty is not touched by that state.

#include <optional>
#include <string>

#include "catalogue/EntyMediaInfo.h"

// The values are the state codes rows have always been given.
enum class TItemState : int {
  Finished = 0,
  Converting = 1,
  Paused = 2,
  Resumed = 3,
  Stopped = 4,
  Stopping = 5,
  Waiting = 6,  // in the run, waiting for a task to end before it starts
};

struct TItemStateLook {
  bool Known =
      false;  // false: a value outside the enum; the row shows "发生错误!" and changes nothing
  std::string StatusText;
  std::optional<bool> GaugeVisible;
  std::optional<int> GaugeValue;
  std::optional<bool> PictureEnabled;
  std::optional<bool> Converting;
  std::optional<bool> Stopping;
};

TItemStateLook ItemStateLook(TItemState State, int Percent);
// Sets the item's Converting and Stopping flags as the state's look says (the run does this
// once per report; a row only shows the state).
void SetItemFlags(TMediaInfo& Item, TItemState State);
// The status text of the state; empty for a value outside the enum.
std::string StateText(TItemState State);
