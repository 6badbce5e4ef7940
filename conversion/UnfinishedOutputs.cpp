/*
 * Keeps a JSON record on disk of the output files still being written, so that leftovers of a run
 * that was cut off can be deleted at the next start. Add, Remove and Clear change the lists in
 * memory, then rewrite the whole record through Write. Sweep reads the record back, deletes the
 * files that still match it and writes an empty one; it also empties the lists in memory, so it
 * has to run before the first Add.
 */
#include "conversion/UnfinishedOutputs.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

#include "conversion/StateFolder.h"

namespace {

bool StatFile(const std::string& File, quint64& Device, quint64& Inode) {
  struct stat St;
  // lstat does not follow a symbolic link, so a link put where the output was fails the
  // regular-file test and is left alone.
  if (lstat(File.c_str(), &St) != 0 || !S_ISREG(St.st_mode)) return false;
  Device = static_cast<quint64>(St.st_dev);
  Inode = static_cast<quint64>(St.st_ino);
  return true;
}

}  // namespace

TUnfinishedOutputs::TUnfinishedOutputs(QString Record) : FRecord(std::move(Record)) {}

bool TUnfinishedOutputs::Add(const std::string& OutFile) {
  TEntry E;
  E.File = OutFile;
  // The file must exist by now: if it does not, Known stays false and Sweep goes by the name
  // alone.
  E.Known = StatFile(OutFile, E.Device, E.Inode);
  FEntries.push_back(E);
  FFiles.push_back(OutFile);
  return Write();
}

bool TUnfinishedOutputs::Remove(const std::string& OutFile) {
  auto It = std::find_if(FEntries.begin(), FEntries.end(),
                         [&](const TEntry& E) { return E.File == OutFile; });
  // A name that is not recorded counts as success and leaves the record unwritten.
  if (It == FEntries.end()) return true;
  FEntries.erase(It);
  FFiles.erase(std::find(FFiles.begin(), FFiles.end(), OutFile));
  return Write();
}

bool TUnfinishedOutputs::Clear() {
  // With no entries the write is skipped, unless a record file is there to be emptied.
  if (FEntries.empty() && !QFile::exists(FRecord)) return true;
  FEntries.clear();
  FFiles.clear();
  return Write();
}

bool TUnfinishedOutputs::Write() {
  QJsonArray Files;
  for (const TEntry& E : FEntries) {
    QJsonObject O{{"file", QString::fromStdString(E.File)}};
    // As texts: a JSON number does not hold every 64-bit value.
    if (E.Known) {
      O["device"] = QString::number(E.Device);
      O["inode"] = QString::number(E.Inode);
    }
    Files.append(O);
  }
  const QJsonObject Root{{"format", "mevrano-outputs"}, {"version", 1}, {"writing", Files}};
  return WriteFileAtomically(FRecord, QJsonDocument(Root).toJson());
}

bool TUnfinishedOutputs::Read(std::vector<TEntry>& Entries) const {
  QFile File(FRecord);
  if (!File.open(QIODevice::ReadOnly)) return false;
  const QJsonDocument Doc = QJsonDocument::fromJson(File.readAll());
  const QJsonObject Root = Doc.object();
  if (Root.value("format").toString() != "mevrano-outputs" || !Root.value("writing").isArray())
    return false;
  for (const QJsonValue& V : Root.value("writing").toArray()) {
    const QJsonObject O = V.toObject();
    TEntry E;
    E.File = O.value("file").toString().toStdString();
    // One entry without a name fails the whole read. Entries may already hold earlier ones then,
    // so the caller must not use them.
    if (E.File.empty()) return false;
    bool DeviceOk = false, InodeOk = false;
    E.Device = O.value("device").toString().toULongLong(&DeviceOk);
    E.Inode = O.value("inode").toString().toULongLong(&InodeOk);
    E.Known = DeviceOk && InodeOk;
    Entries.push_back(E);
  }
  return true;
}

void TUnfinishedOutputs::Sweep(const std::function<void(const std::string&)>& Removed,
                               const std::function<void(const QString&)>& Unreadable) {
  if (!QFile::exists(FRecord)) return;
  std::vector<TEntry> Entries;
  if (!Read(Entries)) {
    const QString Aside = KeepAside(FRecord);
    if (Unreadable) Unreadable(Aside);
    return;
  }
  for (const TEntry& E : Entries) {
    quint64 Device = 0, Inode = 0;
    if (!StatFile(E.File, Device, Inode)) continue;
    // A file put in the task's place since (the user's own) is not the task's.
    if (E.Known && (Device != E.Device || Inode != E.Inode)) continue;
    if (unlink(E.File.c_str()) == 0 && Removed) Removed(E.File);
  }
  FEntries.clear();
  FFiles.clear();
  Write();
}
