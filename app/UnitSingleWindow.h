#pragma once
// One window per user: the first start listens on a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR); a later start hands its files to that window and ends. A socket left by a
// program that was killed answers nobody: the next start removes it and listens itself.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>

// The socket's path.
QString WindowSocketPath();

// A later start: hands Files (made absolute against the working folder) to the running window.
// True when a window took them (the caller then ends with 0); false when none answers.
bool HandFilesToRunningWindow(const QStringList& Files, QString* Error = nullptr);

class TWindowServer : public QObject {
  Q_OBJECT

 public:
  TWindowServer();
  ~TWindowServer() override;
  // Listens at WindowSocketPath(), taking over a stale socket. False when another window
  // listens (or the socket cannot be made).
  bool Listen();
  bool Listening() const { return FServer.isListening(); }

  // Files handed by a later start, on the UI thread; the window adds them and comes forward.
  // Files that arrive before this is set are kept and handed over when it is.
  void SetReceiver(std::function<void(const QStringList& Files)> Receiver);

 private:
  void Accept();
  void Deliver(const QStringList& Files);

  QLocalServer FServer;
  std::function<void(const QStringList&)> FReceiver;
  std::vector<QStringList> FEarly;
};
