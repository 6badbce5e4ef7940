#pragma once
// One window per user: the first start listens on a local socket in the user's runtime folder
// ($XDG_RUNTIME_DIR); a later start hands its files to that window and ends. A socket left by a
// program that was killed answers nobody: the next start removes it and listens itself.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The socket's path.
QString WindowSocketPath();

// A later start: hands Files (made absolute against the working folder; names are bytes, as the
// command line gave them) to the running window. True when a window took them (the caller then
// ends with 0); false when none answers.
bool HandFilesToRunningWindow(const std::vector<std::string>& Files, QString* Error = nullptr);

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
  void SetReceiver(std::function<void(const std::vector<std::string>& Files)> Receiver);

 private:
  void Accept();
  void Deliver(const std::vector<std::string>& Files);

  QLocalServer FServer;
  std::function<void(const std::vector<std::string>&)> FReceiver;
  std::vector<std::vector<std::string>> FEarly;
};
