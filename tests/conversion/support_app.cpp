// Every conversion test program runs with a QGuiApplication (the watermark painter needs its
// fonts) and with the Qt dispatcher installed, as mevrano-cli does.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include "common/qt/QtEnvironment.h"
#include "conversion/QtDispatcher.h"

namespace {

// Registered after the application's environment, so it is set up after it and torn down before.
class TDispatcherEnvironment : public testing::Environment {
 public:
  void SetUp() override { InstallDispatcher(&FDispatcher); }
  void TearDown() override { InstallDispatcher(nullptr); }

 private:
  TQtDispatcher FDispatcher;
};

[[maybe_unused]] testing::Environment* const QtEnvironment = AddQtEnvironment<QGuiApplication>();
[[maybe_unused]] testing::Environment* const DispatcherEnvironment =
    testing::AddGlobalTestEnvironment(new TDispatcherEnvironment);

}  // namespace
