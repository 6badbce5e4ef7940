/*
 * Provides the Qt application for the run and a fixture that publishes a hub and a tools object
 * through globals, so only one fixture should live at a time.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "common/qt/QtEnvironment.h"
#include "views/Globals.h"
#include "views/ViewsFixture.h"

namespace {

// Widgets need a QApplication before the first test and for the whole run.
[[maybe_unused]] testing::Environment* const QtEnvironment = AddQtEnvironment<QApplication>();

// Shared by successive fixtures, so its state carries over between tests.
TPFTools TestTools;

}  // namespace

THubFixture::THubFixture() {
  FHub = std::make_unique<TPfDataAdapter>(MEVRANO_SOURCE_DIR "/data");
  FHub->SetLogView([this](const std::string& Text, bool Replace) {
    if (Replace) Log.clear();
    Log.push_back(Text);
  });
  PfDataAdapter = FHub.get();
  PFTools = &TestTools;
}

// The body runs before FHub is destroyed, so the global never points to a dead hub.
THubFixture::~THubFixture() {
  PfDataAdapter = nullptr;
  PFTools = nullptr;
}
