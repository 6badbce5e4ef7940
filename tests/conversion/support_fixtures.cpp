/*
 * Runs shell commands for the conversion tests and reads back what they produced. RunCommand sends
 * both output streams to temporary files and returns their contents with the exit code. MakeClip
 * and ProbeFile are built on it: the first throws when ffmpeg fails, the second returns an empty
 * map when ffprobe does. TopLevelBoxes reads box headers straight from the file without a command.
 */
#include "support_fixtures.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

// Nothing can be escaped inside single quotes, so each quote in Text closes the string, adds an
// escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& Text) {
  std::string Q = "'";
  for (char C : Text) {
    if (C == '\'')
      Q += "'\\''";
    else
      Q += C;
  }
  return Q + "'";
}

TRunResult RunCommand(const std::string& Command) {
  TTempFolder Tmp;
  std::string OutFile = Tmp / "out", ErrFile = Tmp / "err";
  // The parentheses make the redirections cover the whole of Command, even when it is a list or a
  // pipeline.
  std::string Full = "(" + Command + ") >" + ShellQuote(OutFile) + " 2>" + ShellQuote(ErrFile);
  int Status = std::system(Full.c_str());
  TRunResult R;
  // -1 means that the shell did not end by a normal exit, so there is no exit code to take.
  R.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
  auto Slurp = [](const std::string& F) {
    std::ifstream In(F, std::ios::binary);
    std::ostringstream S;
    S << In.rdbuf();
    return S.str();
  };
  // Both files must be read before the return, because Tmp deletes them when it goes out of scope.
  R.Out = Slurp(OutFile);
  R.Err = Slurp(ErrFile);
  return R;
}

std::string MakeClip(const TTempFolder& Dir, const std::string& Name, const std::string& Size,
                     int Seconds, const std::string& Extra) {
  std::string Out = Dir / Name;
  std::string Cmd =
      "ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=" + Size +
      ":rate=25:duration=" + std::to_string(Seconds) +
      " -f lavfi -i sine=frequency=440:sample_rate=44100:duration=" + std::to_string(Seconds) +
      " -shortest " + Extra + " " + ShellQuote(Out);
  TRunResult R = RunCommand(Cmd);
  if (R.ExitCode != 0) throw std::runtime_error("cannot make the clip: " + R.Err);
  return Out;
}

std::map<std::string, std::string> ProbeFile(const std::string& File) {
  std::map<std::string, std::string> Facts;
  TRunResult R =
      RunCommand("ffprobe -v error -show_format -show_streams -of flat=s=_ " + ShellQuote(File));
  if (R.ExitCode != 0) return Facts;
  // Lines like streams_stream_0_codec_type="video" and format_duration="2.000000".
  std::map<std::string, std::map<std::string, std::string>> Streams;
  std::istringstream In(R.Out);
  std::string Line;
  while (std::getline(In, Line)) {
    size_t Eq = Line.find('=');
    if (Eq == std::string::npos) continue;
    std::string Key = Line.substr(0, Eq), Value = Line.substr(Eq + 1);
    // Text values lose their surrounding quotes; bare numbers stay as they are.
    if (Value.size() >= 2 && Value.front() == '"') Value = Value.substr(1, Value.size() - 2);
    const std::string StreamHead = "streams_stream_";
    if (Key.rfind(StreamHead, 0) == 0) {
      size_t Us = Key.find('_', StreamHead.size());
      // For streams_stream_0_codec_type the part up to the next underscore gives the index 0, and
      // the rest gives the key codec_type.
      Streams[Key.substr(StreamHead.size(), Us - StreamHead.size())][Key.substr(Us + 1)] = Value;
    } else if (Key.rfind("format_", 0) == 0) {
      Facts["format." + Key.substr(7)] = Value;
    }
  }
  // Streams come in index order as texts: "0", "1", ... "10" sorts early, so order by number.
  std::map<int, std::map<std::string, std::string>> Ordered;
  for (auto& [Index, Keys] : Streams) Ordered[std::stoi(Index)] = Keys;
  for (auto& [Index, Keys] : Ordered) {
    std::string Type = Keys["codec_type"];
    // The first stream of each type wins: with two audio streams, the audio keys describe the one
    // with the lower index.
    if (Type.empty() || Facts.count(Type + ".codec_type")) continue;
    for (auto& [K, V] : Keys) Facts[Type + "." + K] = V;
  }
  return Facts;
}

std::string CliPath() { return std::string(MEVRANO_BUILD_DIR) + "/mevrano-cli"; }
std::string DataFolder() { return std::string(MEVRANO_SOURCE_DIR) + "/data"; }

// Walks the boxes by their sizes without reading the contents. Each header starts with a
// big-endian 32-bit size, which counts the header too, and a four-character type.
std::vector<std::string> TopLevelBoxes(const std::string& File) {
  std::vector<std::string> Boxes;
  std::ifstream In(File, std::ios::binary);
  In.seekg(0, std::ios::end);
  const uint64_t End = static_cast<uint64_t>(In.tellg());
  uint64_t At = 0;
  // Stops when fewer than 8 bytes are left, too few for another header.
  while (In && At + 8 <= End) {
    In.seekg(static_cast<std::streamoff>(At));
    unsigned char H[16] = {0};
    In.read(reinterpret_cast<char*>(H), 8);
    uint64_t Size = (uint64_t(H[0]) << 24) | (uint64_t(H[1]) << 16) | (uint64_t(H[2]) << 8) | H[3];
    Boxes.emplace_back(reinterpret_cast<char*>(H + 4), 4);
    if (Size == 1) {  // a 64-bit size follows the type
      In.read(reinterpret_cast<char*>(H + 8), 8);
      Size = 0;
      for (int K = 8; K < 16; ++K) Size = (Size << 8) | H[K];
    } else if (Size == 0) {
      Size = End - At;  // to the end of the file
    }
    // A size below 8 could not even cover its own header, and a 64-bit size of 0 would keep At in
    // place forever.
    if (Size < 8) break;
    At += Size;
  }
  return Boxes;
}

std::vector<std::string> NonEmptyLines(const std::string& Text) {
  std::vector<std::string> L;
  std::istringstream In(Text);
  for (std::string Line; std::getline(In, Line);)
    if (!Line.empty()) L.push_back(Line);
  return L;
}
