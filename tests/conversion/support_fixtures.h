#pragma once
// Fixtures of the conversion tests: temporary folders, small clips made with the ffmpeg command,
// running programs, and ffprobe's view of an output (an independent check of what we wrote).

#include <map>
#include <string>
#include <vector>

#include "common/TempFolder.h"

// A clip of Seconds with a test picture of Size ("64x48") at 25 fps and a 440 Hz tone, made by
// the ffmpeg command; Extra goes before the output name (codec choices and the like).
std::string MakeClip(const TTempFolder& Dir, const std::string& Name, const std::string& Size,
                     int Seconds, const std::string& Extra = "");

struct TRunResult {
  int ExitCode = -1;
  std::string Out;
  std::string Err;
};
// Runs Command through the shell, collecting standard output and error.
TRunResult RunCommand(const std::string& Command);
// Quotes a text for the shell.
std::string ShellQuote(const std::string& Text);

// ffprobe's facts of a file: "format.<key>" and "<stream type>.<key>" of the first stream of each
// type (e.g. "video.codec_name", "audio.profile", "format.format_name"); empty when it refuses.
std::map<std::string, std::string> ProbeFile(const std::string& File);

// The types of the top-level boxes of an MP4-family file, in file order ("ftyp", "moov",
// "mdat"...); empty when the file cannot be read.
std::vector<std::string> TopLevelBoxes(const std::string& File);

// The lines of Text that are not empty, in order.
std::vector<std::string> NonEmptyLines(const std::string& Text);

// The path of mevrano-cli and of the shipped data folder.
std::string CliPath();
std::string DataFolder();
