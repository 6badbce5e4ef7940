#pragma once
// How the main window shares out the room it has beyond its design size, without a widget.

#include <QSize>

// The client area's size at the design, and the least the window can be made.
inline constexpr QSize DesignClientSize{1199, 650};
inline constexpr QSize MinimumClientSize{1000, 560};
// The control panel's design height, and the share of the extra height its log takes.
inline constexpr int ControlPanelDesignHeight = 116;
inline constexpr int LogShareOfExtraHeight = 4;  // one part in four; the list takes the rest

// The control panel's height for a client area ClientHeight pixels high: its design height,
// and a quarter of what the window has beyond the design (for the log), never less.
inline int ControlPanelHeight(int ClientHeight) {
  const int Extra = ClientHeight - DesignClientSize.height();
  return ControlPanelDesignHeight + (Extra > 0 ? Extra / LogShareOfExtraHeight : 0);
}
