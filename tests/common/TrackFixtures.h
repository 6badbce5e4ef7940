#pragma once
// A film with two sound tracks and chapters, and the pitch of a converted file's sound, for the
// tests of choosing a sound track and keeping chapters.

#include <string>

// The tones of the film's two sound tracks.
inline constexpr double FirstTrackHz = 440;
inline constexpr double SecondTrackHz = 1000;

// A 3 s 64x48 Matroska film: track 1 a 440 Hz mono tone tagged "eng" and marked default, track
// 2 a 1000 Hz stereo tone tagged "chi" and titled "Second"; chapters "One", "Two", "Three" of
// one second each. True when ffmpeg made it.
bool MakeTwoTrackFilm(const std::string& Path);

// The frequency in Hz of the first sound track of File (its zero crossings over its length),
// decoded by the ffmpeg command; 0 when it has no sound.
double ToneFrequency(const std::string& File);
