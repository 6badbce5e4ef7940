#pragma once
// Small media files made with the ffmpeg command, for tests that need a real file to open.

#include <string>

// Runs the ffmpeg command with Args (quiet, overwriting) writing Output; true when it made it.
bool RunFfmpeg(const std::string& Args, const std::string& Output);
// A Seconds long W x H clip with a test picture at 25 fps and a 440 Hz tone.
bool MakeClip(const std::string& Path, int W, int H, double Seconds = 1.0);
// A Seconds long tone without picture.
bool MakeAudio(const std::string& Path, double Seconds = 1.0);
// A still W x H picture.
bool MakePicture(const std::string& Path, int W, int H);
// A file that no prober opens.
void MakeGarbage(const std::string& Path);
