#pragma once
// Shared pieces of the views' tests: the Qt application (offscreen), media fixtures made with the
// ffmpeg command in a temporary folder, and a hub over the program's own data folder.

#include <memory>
#include <string>
#include <vector>

#include "common/MediaFixtures.h"
#include "common/TempFolder.h"

class TPfDataAdapter;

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
