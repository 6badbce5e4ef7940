/*
 * Runs the ffmpeg command both to build a film from generated picture, tones and a temporary
 * chapter text, and to decode a file's sound into raw samples whose sign changes give its pitch.
 */
#include "common/TrackFixtures.h"

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <vector>

#include "common/MediaFixtures.h"

bool MakeTwoTrackFilm(const std::string& Path) {
  const std::string Chapters = Path + ".chapters";
  {
    // The enclosing block closes the stream, so the whole text is on disk before ffmpeg reads it.
    std::ofstream Out(Chapters);
    Out << ";FFMETADATA1\n";
    const char* const Titles[] = {"One", "Two", "Three"};
    for (int I = 0; I < 3; ++I)
      Out << "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" << I * 1000 << "\nEND=" << (I + 1) * 1000
          << "\ntitle=" << Titles[I] << "\n";
  }
  // Inputs count from 0: picture, two tones, then the chapter text, hence -map_chapters 3.
  const bool Made = RunFfmpeg(
      "-f lavfi -i testsrc=size=64x48:rate=25:duration=3 -f lavfi -i sine=frequency=440:duration=3 "
      "-f lavfi -i sine=frequency=1000:duration=3 -i '" +
          Chapters +
          "' -map 0 -map 1 -map 2 "
          "-map_chapters 3 -c:v mpeg4 -c:a aac -ac:a:1 2 -metadata:s:a:0 language=eng "
          "-metadata:s:a:1 language=chi -metadata:s:a:1 title=Second -disposition:a:0 default "
          "-disposition:a:1 0",
      Path);
  std::remove(Chapters.c_str());
  return Made;
}

double ToneFrequency(const std::string& File) {
  const std::string Command = "ffmpeg -hide_banner -loglevel error -nostdin -i '" + File +
                              "' -map 0:a:0 -ac 1 -ar 48000 -f s16le - 2>/dev/null";
  FILE* Pipe = popen(Command.c_str(), "r");
  if (!Pipe) return 0;
  std::vector<int16_t> Samples;
  int16_t Buffer[4096];
  size_t Read = 0;
  while ((Read = fread(Buffer, sizeof(int16_t), 4096, Pipe)) > 0)
    Samples.insert(Samples.end(), Buffer, Buffer + Read);
  pclose(Pipe);
  // Less than 0.1 s of sound (4800 samples at 48000 Hz) counts as none.
  if (Samples.size() < 4800) return 0;
  // A sine crosses zero twice a period; silence (the encoder's priming) does not cross.
  size_t Crossings = 0;
  for (size_t I = 1; I < Samples.size(); ++I)
    if ((Samples[I - 1] < 0) != (Samples[I] < 0)) ++Crossings;
  // 2640 crossings in 144000 samples are 1320 periods in 3 s, so 440 Hz; silence adds length only
  // and lowers the result.
  return Crossings / 2.0 / (Samples.size() / 48000.0);
}
