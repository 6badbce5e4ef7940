// Every conversion test program runs with a QGuiApplication (the watermark painter needs its
// fonts) and with the Qt dispatcher installed, as mevrano-cli does.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>

#include "conversion/QtDispatcher.h"

namespace {

class TQtEnvironment : public testing::Environment {
 public:
  void SetUp() override {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    FApp = std::make_unique<QGuiApplication>(FArgc, FArgv);
    InstallDispatcher(&FDispatcher);
  }
  void TearDown() override {
    InstallDispatcher(nullptr);
    FApp.reset();
  }

 private:
  int FArgc = 1;
  char FName[16] = "conversion-test";
  char* FArgv[2] = {FName, nullptr};
  std::unique_ptr<QGuiApplication> FApp;
  TQtDispatcher FDispatcher;
};

const testing::Environment* const GQtEnvironment =
    testing::AddGlobalTestEnvironment(new TQtEnvironment);

}  // namespace
