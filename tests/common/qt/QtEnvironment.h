#pragma once
// One Qt application for the whole run of a test program: made before the first test, gone after
// the last, offscreen unless QT_QPA_PLATFORM says otherwise. A Qt-only helper: the engine's tests
// do without it.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <memory>

using TQtAppMaker = std::function<std::unique_ptr<QCoreApplication>(int& Argc, char** Argv)>;

// Registers the environment that makes the application with Make.
testing::Environment* AddQtEnvironment(TQtAppMaker Make);

// The same for an application of type TApp (QGuiApplication, QApplication).
template <class TApp>
testing::Environment* AddQtEnvironment() {
  return AddQtEnvironment([](int& Argc, char** Argv) -> std::unique_ptr<QCoreApplication> {
    return std::make_unique<TApp>(Argc, Argv);
  });
}
