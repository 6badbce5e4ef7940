/*
 * Builds argument strings for ffmpeg's synthetic lavfi sources and hands them to RunFfmpeg, which
 * runs the command through the shell and reports whether it worked. MakeGarbage needs no ffmpeg
 * and writes its bytes directly.
 */
#include "common/MediaFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

bool RunFfmpeg(const std::string& Args, const std::string& Output) {
  // Args stays unquoted so that the shell splits it into separate options, while Output is passed
  // as one quoted word.
  const std::string Command =
      "ffmpeg -hide_banner -loglevel error -nostdin -y " + Args + " '" + Output + "'";
  return std::system(Command.c_str()) == 0 && std::filesystem::exists(Output);
}

bool MakeClip(const std::string& Path, int W, int H, double Seconds) {
  const std::string S = std::to_string(Seconds);
  return RunFfmpeg("-f lavfi -i testsrc=size=" + std::to_string(W) + "x" + std::to_string(H) +
                       ":rate=25:duration=" + S + " -f lavfi -i sine=frequency=440:duration=" + S +
                       " -pix_fmt yuv420p -shortest",
                   Path);
}

bool MakeAudio(const std::string& Path, double Seconds) {
  return RunFfmpeg("-f lavfi -i sine=frequency=440:duration=" + std::to_string(Seconds), Path);
}

bool MakePicture(const std::string& Path, int W, int H) {
  return RunFfmpeg("-f lavfi -i testsrc=size=" + std::to_string(W) + "x" + std::to_string(H) +
                       ":duration=1 -frames:v 1",
                   Path);
}

void MakeGarbage(const std::string& Path) {
  std::ofstream Out(Path, std::ios::binary);
  // The bytes are the same on every run: 0, 239, 222 and so on, repeating after 256.
  for (int I = 0; I < 4096; ++I) Out.put(static_cast<char>((I * 7919) & 0xFF));
}
