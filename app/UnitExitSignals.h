#pragma once
// The desktop program's answer to SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, a closed
// terminal, Ctrl-C): the exit command, run from the event loop, so a run is stopped and waited
// for and only whole files remain. The handler only writes a byte; the rest happens on the UI
// thread.

#include <QObject>

class QSocketNotifier;

class TExitSignals : public QObject {
  Q_OBJECT
 public:
  // Installs the handlers; one object per process.
  explicit TExitSignals(QObject* Parent = nullptr);
  ~TExitSignals() override;

 signals:
  // A stop signal arrived (once per signal).
  void ExitRequested(int Signal);

 private:
  void Drain();
  QSocketNotifier* FNotifier = nullptr;
};
