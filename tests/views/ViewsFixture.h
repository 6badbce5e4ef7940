#pragma once
// Shared pieces of the views' tests: the Qt application (offscreen), media fixtures made with the
// ffmpeg command in a temporary folder, and a hub over the program's own data folder.

#include <memory>
#include <string>
#include <vector>

class TPfDataAdapter;

// A temporary folder, removed with everything in it when the object goes.
class TTempFolder {
 public:
  TTempFolder();
  ~TTempFolder();
  const std::string& Path() const { return FPath; }
  std::string File(const std::string& Name) const { return FPath + "/" + Name; }

 private:
  std::string FPath;
};

// Runs the ffmpeg command with Args (quiet, overwriting); true when it made Output.
bool RunFfmpeg(const std::string& Args, const std::string& Output);
// A Seconds long W x H clip with a test picture and a tone.
bool MakeClip(const std::string& Path, int W, int H, double Seconds = 1.0);
// A Seconds long tone without picture.
bool MakeAudio(const std::string& Path, double Seconds = 1.0);
// A still W x H picture.
bool MakePicture(const std::string& Path, int W, int H);
// A file that no prober opens.
void MakeGarbage(const std::string& Path);

// Sets up PfDataAdapter (over the source tree's data folder) and PFTools for the test's life,
// and clears them again; keeps the log lines written meanwhile.
class THubFixture {
 public:
  THubFixture();
  ~THubFixture();
  TPfDataAdapter& Hub() { return *FHub; }
  std::vector<std::string> Log;

 private:
  std::unique_ptr<TPfDataAdapter> FHub;
};
