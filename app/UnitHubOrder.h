#pragma once
// The order in which the window's views hear the hub's announcements.

class TPfDataAdapter;

// The name the main window listens to the hub under (the views' names are their own).
inline constexpr const char* MainWindowHubName = "main-window";

// Profile: control panel, media list (which applies the profile), quick parameter panel, main
// window, parameter page bar. Item: main window, preview panel, control panel, quick parameter
// panel, page bar. Item settings: the media list first (its rows' estimates), then the quick
// panel and the page bar.
void OrderHubListeners(TPfDataAdapter& Hub);
