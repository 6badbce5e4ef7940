#include "conversion/StateFolder.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace {
// More windows than this at once keep no list of their own.
constexpr int MaxSlots = 16;
}  // namespace

QString StateFolder() {
  const QString State = qEnvironmentVariable("XDG_STATE_HOME");
  // The base directory specification: a relative path is to be ignored.
  if (!State.isEmpty() && QDir::isAbsolutePath(State)) return State + "/mevrano";
  return QDir::homePath() + "/.local/state/mevrano";
}

bool WriteFileAtomically(const QString& Path, const QByteArray& Bytes, QString* Error) {
  QSaveFile File(Path);
  // Never fall back to writing the old file in place.
  File.setDirectWriteFallback(false);
  // QSaveFile writes a new file beside Path, syncs it to the disk on commit and renames it.
  if (!File.open(QIODevice::WriteOnly) || File.write(Bytes) != Bytes.size() || !File.commit()) {
    if (Error) *Error = File.errorString();
    File.cancelWriting();
    return false;
  }
  return true;
}

QString KeepAside(const QString& Path) {
  QString Aside = Path + ".bad";
  for (int N = 2; QFile::exists(Aside); ++N) Aside = Path + ".bad." + QString::number(N);
  return QFile::rename(Path, Aside) ? Aside : QString();
}

TSessionSlot::TSessionSlot(const QString& Folder) : FFolder(Folder) {
  if (!QDir().mkpath(Folder)) return;
  for (int N = 1; N <= MaxSlots; ++N) {
    auto Lock = std::make_unique<QLockFile>(Folder + "/slot-" + QString::number(N) + ".lock");
    // A window may run for weeks: only a lock whose process is gone is stale, never an old one.
    Lock->setStaleLockTime(0);
    if (Lock->tryLock(0)) {
      FNumber = N;
      FLock = std::move(Lock);
      return;
    }
  }
}

TSessionSlot::~TSessionSlot() = default;

QString TSessionSlot::FileNamed(const QString& Stem) const {
  const QString Suffix = FNumber > 1 ? "-" + QString::number(FNumber) : QString();
  return FFolder + "/" + Stem + Suffix + ".json";
}
