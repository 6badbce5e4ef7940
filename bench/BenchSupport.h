// What the window benchmarks share: pinning to two processors, a display-less Qt, a scratch
// folder and a lavfi-made clip. Plain C++ so that any benchmark can take it.
#pragma once

#include <filesystem>
#include <string>

namespace bench {

// The first two processors the benchmark may use (cores 0 and 1 unless started under taskset).
// Call it before any thread exists, so that every thread inherits it.
bool PinToTwoCores();

// The offscreen platform when there is no display and none was asked for.
void UseOffscreenWithoutDisplay();

// A new folder under the temporary one, named after the benchmark.
std::filesystem::path ScratchFolder(const std::string& Tag);

// A testsrc clip of Size ("320x240") with a sine track, Seconds long; false when ffmpeg fails.
bool MakeClip(const std::filesystem::path& Clip, const std::string& Size, int Seconds);

}  // namespace bench
