#pragma once
// Shared fixtures of the engine tests: clips made with the ffmpeg command (kept in the build
// folder and shared by the test processes), temporary folders, ffprobe facts, and pumping the
// built-in dispatcher the way the UI thread would.

#include <chrono>
#include <functional>
#include <map>
#include <string>

#include "common/TempFolder.h"

namespace EngineMedia {
// The clip made by the ffmpeg arguments Args (the output written as OUT), made on first use.
// Empty when ffmpeg failed.
std::string Clip(const std::string& Name, const std::string& Args);

// Seconds of Width x Height MPEG-4 video at Rate with a 440 Hz MP3 tone (44.1 kHz mono), AVI.
std::string AviClip(double Seconds, int Width = 64, int Height = 48, int Rate = 25);

// A folder of its own, removed with everything in it at the end of the scope: the tests' one
// temporary folder, with the engine tests' names for its paths.
class TTempDir : private TTempFolder {
 public:
  std::string Path(const std::string& Name) const { return File(Name); }
  const std::string& Dir() const { return TTempFolder::Path(); }
};

// ffprobe's facts of a file: "format.NAME" and "TYPE.NAME" for the first stream of that codec
// type ("video.width", "audio.sample_rate"); empty map when ffprobe failed.
std::map<std::string, std::string> Probe(const std::string& File);
double ProbeDouble(const std::map<std::string, std::string>& P, const std::string& Key);

// Runs a shell command; returns its standard output (and sets ExitCode when given).
std::string Run(const std::string& Command, int* ExitCode = nullptr);
std::string Quote(const std::string& S);

// The maximum volume of the file's sound in dB (ffmpeg's volumedetect); -1000 on failure.
double MaxVolume(const std::string& File);

// Every video frame decoded to raw Pixel format (e.g. "rgb24", "yuv420p"), all frames joined.
std::string RawFrames(const std::string& File, const std::string& Pixel = "rgb24");

// Libraries loaded and the calling thread made the built-in dispatcher's UI thread.
void PrepareEngine();
// Runs queued reports on this thread until Done() holds or Limit passes (a guard against a
// hang, not a measurement). Returns Done().
bool PumpUntil(const std::function<bool()>& Done,
               std::chrono::milliseconds Limit = std::chrono::seconds(120));
// Runs queued reports for Period.
void PumpFor(std::chrono::milliseconds Period);
// Runs the reports queued so far (those made before what a test waited for); returns how many.
int DeliverQueued();
}  // namespace EngineMedia
