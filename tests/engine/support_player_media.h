#pragma once
// Small media files for the player tests, made once with the ffmpeg command and kept in the
// build folder (each test runs as its own process, so they are shared through files).

#include <string>

namespace PlayerMedia {
// The path of the clip made by the ffmpeg arguments Args (output file last, given as OUT),
// creating it when it does not exist yet. Empty when ffmpeg failed.
std::string Clip(const std::string& Name, const std::string& Args);

// A clip of Seconds, Width x Height at 25 pictures a second (H.264) with a 440 Hz tone (AAC).
std::string SoundAndPicture(double Seconds, int Width = 160, int Height = 120);
std::string PictureOnly(double Seconds);
std::string SoundOnly(double Seconds);
// A single PNG picture of 64x48.
std::string StillPicture();
// A plain red 1920x1080 clip, half a second long.
std::string RedFullHd();
// A file holding Text (for damaged files).
std::string TextFile(const std::string& Name, const std::string& Text);
}  // namespace PlayerMedia
