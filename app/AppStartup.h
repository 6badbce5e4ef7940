#pragma once
// The program's start-up, in its fixed order: splash, main window (hub, catalogue, tools), skin,
// pause, fade-out, message loop.

#include <functional>
#include <string>
#include <vector>

class QApplication;
class TListSaver;
class TMainApp;

struct TStartupOptions {
  int PauseMs = 1000;  // the splash stays this long after the main window was made
  int FadeMs = 1000;   // then fades out for this long
  // Files and folders handed on the command line: added to the list once the window is shown.
  std::vector<std::string> Paths;
  // The list is kept in the state folder while the program runs, offered back after an unclean
  // end, and the outputs a killed run left unfinished are removed at start.
  bool KeepList = false;
  // One window per user: a start while a window runs hands Paths to it and ends (with 0).
  bool SingleWindow = false;
  // Runs once the list is kept, before OnRunning (tests wait on its saves).
  std::function<void(TListSaver&)> OnListSaver;
  // Runs once the main window is shown and the message loop has started (tests end the loop
  // from here).
  std::function<void(TMainApp&)> OnRunning;
};

// Runs the program in App and returns its exit code.
int RunMevrano(QApplication& App, const TStartupOptions& Options = TStartupOptions());
