#include "app/UnitSingleWindow.h"

#include <QDataStream>
#include <QDir>
#include <QLocalSocket>
#include <QStandardPaths>
#include <filesystem>
#include <system_error>

namespace {

// First the greeting, then the files; the window answers with Accepted once it has them.
const char* const Greeting = "mevrano-open/1";
const char* const Accepted = "ok";
constexpr int ConnectMs = 2000;
constexpr int AnswerMs = 30000;  // the window may be busy with a message box

// Held while a start decides whether it is the first: two starts at once must not both listen.
std::unique_ptr<QLockFile> DecisionLock() {
  auto Lock = std::make_unique<QLockFile>(WindowSocketPath() + ".lock");
  Lock->setStaleLockTime(0);
  Lock->lock();
  return Lock;
}

}  // namespace

QString WindowSocketPath() {
  // XDG_RUNTIME_DIR, or a private folder Qt makes when it is not set.
  QString Folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (Folder.isEmpty()) Folder = QDir::tempPath();
  return Folder + "/mevrano-window";
}

bool HandFilesToRunningWindow(const std::vector<std::string>& Files, QString* Error) {
  const auto Lock = DecisionLock();
  QLocalSocket Socket;
  Socket.connectToServer(WindowSocketPath());
  if (!Socket.waitForConnected(ConnectMs)) return false;  // none, or a stale socket
  QList<QByteArray> Absolute;
  for (const std::string& F : Files) {
    std::error_code Ec;
    const std::filesystem::path P = std::filesystem::absolute(F, Ec);
    Absolute << QByteArray::fromStdString(Ec ? F : P.lexically_normal().string());
  }
  QByteArray Message;
  QDataStream Out(&Message, QIODevice::WriteOnly);
  Out << QString::fromLatin1(Greeting) << Absolute;
  Socket.write(Message);
  Socket.flush();
  while (Socket.bytesAvailable() < 2 && Socket.waitForReadyRead(AnswerMs)) {
  }
  if (Socket.readAll() == Accepted) return true;
  if (Error) *Error = QStringLiteral("the running window did not take the files");
  return false;
}

TWindowServer::TWindowServer() {
  FServer.setSocketOptions(QLocalServer::UserAccessOption);
  connect(&FServer, &QLocalServer::newConnection, this, &TWindowServer::Accept);
}

TWindowServer::~TWindowServer() { FServer.close(); }

bool TWindowServer::Listen() {
  const auto Lock = DecisionLock();
  const QString Path = WindowSocketPath();
  {
    QLocalSocket Probe;
    Probe.connectToServer(Path);
    if (Probe.waitForConnected(ConnectMs)) return false;  // a window answers: it is the first
  }
  // Nobody answers: what is there was left by a program that ended without closing it.
  QLocalServer::removeServer(Path);
  return FServer.listen(Path);
}

void TWindowServer::SetReceiver(std::function<void(const std::vector<std::string>&)> Receiver) {
  FReceiver = std::move(Receiver);
  std::vector<std::vector<std::string>> Early;
  Early.swap(FEarly);
  for (const std::vector<std::string>& Files : Early) Deliver(Files);
}

void TWindowServer::Deliver(const std::vector<std::string>& Files) {
  if (FReceiver)
    FReceiver(Files);
  else
    FEarly.push_back(Files);
}

void TWindowServer::Accept() {
  while (QLocalSocket* Socket = FServer.nextPendingConnection()) {
    connect(Socket, &QLocalSocket::disconnected, Socket, &QObject::deleteLater);
    auto* Stream = new QDataStream(Socket);
    connect(Socket, &QObject::destroyed, Socket, [Stream] { delete Stream; });
    connect(Socket, &QLocalSocket::readyRead, this, [this, Socket, Stream] {
      Stream->startTransaction();
      QString Hello;
      QList<QByteArray> Names;
      *Stream >> Hello >> Names;
      if (!Stream->commitTransaction()) return;  // the rest is still on its way
      if (Hello != QLatin1String(Greeting)) {
        Socket->disconnectFromServer();
        return;
      }
      Socket->write(Accepted);
      Socket->flush();
      std::vector<std::string> Files;
      for (const QByteArray& N : Names) Files.push_back(N.toStdString());
      Deliver(Files);
    });
  }
}
