#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "views/Globals.h"
#include "views/ViewsFixture.h"

namespace {

// Widgets need a QApplication before the first test and for the whole run.
class TQtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    static int Argc = 1;
    static char Name[] = "views-test";
    static char* Argv[] = {Name, nullptr};
    if (!QApplication::instance()) FApp = std::make_unique<QApplication>(Argc, Argv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  std::unique_ptr<QApplication> FApp;
};

[[maybe_unused]] testing::Environment* const QtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

TPFTools TestTools;

}  // namespace

TTempFolder::TTempFolder() {
  std::random_device R;
  std::filesystem::path P = std::filesystem::temp_directory_path() /
                            ("mevrano-views-" + std::to_string(R()) + std::to_string(R()));
  std::filesystem::create_directories(P);
  FPath = P.string();
}

TTempFolder::~TTempFolder() {
  std::error_code E;
  std::filesystem::remove_all(FPath, E);
}

bool RunFfmpeg(const std::string& Args, const std::string& Output) {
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
  for (int I = 0; I < 4096; ++I) Out.put(static_cast<char>((I * 7919) & 0xFF));
}

THubFixture::THubFixture() {
  FHub = std::make_unique<TPfDataAdapter>(MEVRANO_SOURCE_DIR "/data");
  FHub->SetLogView([this](const std::string& Text, bool Replace) {
    if (Replace) Log.clear();
    Log.push_back(Text);
  });
  PfDataAdapter = FHub.get();
  PFTools = &TestTools;
}

THubFixture::~THubFixture() {
  PfDataAdapter = nullptr;
  PFTools = nullptr;
}
