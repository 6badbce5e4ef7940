/*
 * Wraps the caller's application maker in a GoogleTest global environment, which builds the
 * application in SetUp and destroys it in TearDown.
 */
#include "common/qt/QtEnvironment.h"

#include <cstdlib>
#include <utility>

namespace {

class TQtEnvironment : public testing::Environment {
 public:
  explicit TQtEnvironment(TQtAppMaker Make) : FMake(std::move(Make)) {}
  void SetUp() override {
    // Must come before FMake, since Qt picks its platform plugin while the application is
    // constructed.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // An application that already exists is left alone; FApp then stays empty and TearDown
    // destroys nothing.
    if (!QCoreApplication::instance()) FApp = FMake(FArgc, FArgv);
  }
  void TearDown() override { FApp.reset(); }

 private:
  TQtAppMaker FMake;
  // The application keeps references to these for its whole life.
  int FArgc = 1;
  char FName[16] = "mevrano-test";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QCoreApplication> FApp;
};

}  // namespace

testing::Environment* AddQtEnvironment(TQtAppMaker Make) {
  // GoogleTest takes ownership of the environment and deletes it.
  return testing::AddGlobalTestEnvironment(new TQtEnvironment(std::move(Make)));
}
