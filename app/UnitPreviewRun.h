#pragma once
// A switch for measuring playback in the desktop program: "--preview-play FILE" (or the
// environment variable MEVRANO_PREVIEW_PLAY=FILE) starts without the splash's pause, adds FILE
// to the media list, plays it in the preview panel and ends the program when playback stops.

#include <QString>
#include <QStringList>

#include "app/AppStartup.h"

// True when Arguments (the program's, its name first) or the environment ask for a preview
// run; File is then the file to play.
bool PreviewPlayRequested(const QStringList& Arguments, QString& File);
// Start-up options that run File in the preview panel and quit at its end (exit code 1 when it
// cannot be played).
TStartupOptions PreviewPlayOptions(const QString& File);
