/*
 * Builds the ffmpeg recipes of the player tests' clips and hands them to EngineMedia::Clip, which
 * makes the files and keeps them in its own folder. A failure is printed to stderr and passed on
 * as an empty path. Text files do not go through that cache: each call writes them anew into this
 * file's folder.
 */
#include "support_player_media.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "support_media.h"

namespace fs = std::filesystem;

namespace PlayerMedia {
namespace {
fs::path Folder() {
  fs::path F = fs::path(MEVRANO_BUILD_DIR) / "test-media" / "player";
  fs::create_directories(F);
  return F;
}
}  // namespace

// Clips are made and kept by the engine tests' shared clip maker.
std::string Clip(const std::string& Name, const std::string& Args) {
  const std::string Made = EngineMedia::Clip(Name, Args);
  if (Made.empty())
    std::fprintf(stderr, "could not make %s with: ffmpeg %s\n", Name.c_str(), Args.c_str());
  return Made;
}

std::string SoundAndPicture(double Seconds, int Width, int Height) {
  const std::string D = std::to_string(Seconds);
  const std::string S = std::to_string(Width) + "x" + std::to_string(Height);
  // The name leaves out the length, but the length is part of the recipe, whose digest
  // EngineMedia::Clip adds to the file name, so clips of different lengths stay apart.
  return Clip("av-" + S + ".mp4",
              "-f lavfi -i testsrc2=s=" + S + ":r=25:d=" + D + " -f lavfi -i sine=f=440:d=" + D +
                  " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p -c:a aac -b:a 64k OUT");
}

std::string PictureOnly(double Seconds) {
  return Clip("video.mp4", "-f lavfi -i testsrc2=s=160x120:r=25:d=" + std::to_string(Seconds) +
                               " -c:v libx264 -preset ultrafast -g 25 -pix_fmt yuv420p OUT");
}

std::string SoundOnly(double Seconds) {
  return Clip("sound.m4a",
              "-f lavfi -i sine=f=440:d=" + std::to_string(Seconds) + " -c:a aac -b:a 64k OUT");
}

std::string StillPicture() {
  return Clip("still.png", "-f lavfi -i testsrc2=s=64x48 -frames:v 1 OUT");
}

std::string RedFullHd() {
  return Clip("red1080.mp4",
              "-f lavfi -i color=c=red:s=1920x1080:r=10:d=0.5 -c:v libx264 -preset ultrafast "
              "-pix_fmt yuv420p OUT");
}

std::string TextFile(const std::string& Name, const std::string& Text) {
  const fs::path P = Folder() / Name;
  const fs::path Temp = Folder() / ("tmp-" + std::to_string(getpid()) + "-" + Name);
  // The unnamed stream is flushed and closed at the end of this statement, so the rename moves a
  // finished file into place.
  std::ofstream(Temp, std::ios::binary) << Text;
  fs::rename(Temp, P);
  return P.string();
}
}  // namespace PlayerMedia
