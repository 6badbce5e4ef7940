#pragma once
// The program's state folder ($XDG_STATE_HOME/mevrano, else ~/.local/state/mevrano) and the files
// one window keeps there: its saved list and the record of the outputs its tasks are writing.
// Every window takes a numbered slot of its own (the first window slot 1), held by a lock file
// while it runs, so that two windows never write the same files and a slot left by a program that
// was killed is taken over by the next start.

#include <QByteArray>
#include <QLockFile>
#include <QString>
#include <memory>

QString StateFolder();

// Replaces Path by Bytes the safe way: a new file in the same folder, written, flushed to the
// disk, then renamed over the old one, so a reader sees the old content or the new, never a part.
bool WriteFileAtomically(const QString& Path, const QByteArray& Bytes, QString* Error = nullptr);

// Renames an unreadable file to Path + ".bad" (".bad.2", ... when that is taken), so nothing is
// deleted; returns the new name, empty when the rename failed.
QString KeepAside(const QString& Path);

class TSessionSlot {
 public:
  // Takes the first free slot below Folder (made when missing); Taken() false when none could
  // be taken (the folder cannot be made, or every slot is held).
  explicit TSessionSlot(const QString& Folder = StateFolder());
  ~TSessionSlot();
  TSessionSlot(const TSessionSlot&) = delete;
  TSessionSlot& operator=(const TSessionSlot&) = delete;

  bool Taken() const { return FLock != nullptr; }
  int Number() const { return FNumber; }
  QString ListFile() const { return FileNamed("list"); }
  QString OutputsFile() const { return FileNamed("outputs"); }

 private:
  QString FileNamed(const QString& Stem) const;
  QString FFolder;
  int FNumber = 0;
  std::unique_ptr<QLockFile> FLock;
};
