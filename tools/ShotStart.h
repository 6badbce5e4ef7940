// What the screenshot tools share: the program started with the given files and without its
// splash pauses, so a tool can take its pictures as soon as the window runs.
#pragma once

#include "app/AppStartup.h"

// The files of argv[First] up to argv[End - 1].
inline TStartupOptions ShotStart(char** argv, int First, int End) {
  TStartupOptions Options;
  Options.PauseMs = 0;
  Options.FadeMs = 0;
  for (int I = First; I < End; ++I) Options.Paths.push_back(argv[I]);
  return Options;
}
