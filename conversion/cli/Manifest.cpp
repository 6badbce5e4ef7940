/*
 * Writes and reads the manifest, a text file with one JSON object per line. TManifestWriter only
 * ever appends, so a source may have several records, and ReadManifest keeps the last one with
 * status OK for each. StillConverted then compares that record with the source's present stamp,
 * the profile and the settings to tell whether the earlier output still stands. StampOf writes
 * path and time in a fixed form, because both are compared as text.
 */
#include "conversion/cli/Manifest.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "conversion/cli/CliText.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& Text) {
  return QString::fromUtf8(Text.data(), qsizetype(Text.size()));
}

// UTC keeps the text the same whatever the time zone, and nanoseconds are padded to nine digits: 0
// s and 5000000 ns give "1970-01-01T00:00:00.005000000Z". Another format would make the records
// already written look out of date.
std::string ModTimeText(const timespec& T) {
  std::tm Utc{};
  gmtime_r(&T.tv_sec, &Utc);
  char Buffer[64];
  const size_t Used = std::strftime(Buffer, sizeof Buffer, "%Y-%m-%dT%H:%M:%S", &Utc);
  std::snprintf(Buffer + Used, sizeof Buffer - Used, ".%09ldZ", static_cast<long>(T.tv_nsec));
  return Buffer;
}

// Makes different spellings of a path give one key: in /a, "./b/../c.mp4" becomes "/a/c.mp4". The
// normalising is done on the text alone, so symbolic links are not resolved. If the absolute path
// cannot be had, the given one is used.
std::string AbsolutePath(const std::string& Path) {
  std::error_code Ec;
  const fs::path Absolute = fs::absolute(Path, Ec);
  return (Ec ? fs::path(Path) : Absolute).lexically_normal().string();
}

QByteArray LineOf(const TManifestEntry& E) {
  QJsonObject O;
  O["source"] = Q(E.Source);
  O["size"] = qint64(E.Size);
  O["mtime"] = Q(E.ModTime);
  O["profile"] = Q(E.Profile);
  O["settings"] = Q(E.Settings);
  O["output"] = Q(E.Output);
  if (E.OutputSize >= 0) O["output_size"] = qint64(E.OutputSize);
  O["status"] = Q(E.Status);
  if (!E.Message.empty()) O["message"] = Q(E.Message);
  O["seconds"] = E.Seconds;
  if (!E.Host.empty()) O["host"] = Q(E.Host);
  // Compact JSON escapes line breaks inside texts, so the newline added here is the only one in
  // the record.
  return QJsonDocument(O).toJson(QJsonDocument::Compact) + '\n';
}

// A record needs its text fields as texts and its numbers as numbers; anything else is a line
// cut short or written by something else.
bool EntryOf(const QByteArray& Line, TManifestEntry& E) {
  // E is not touched until the checks have passed, so a rejected line leaves it as it was.
  QJsonParseError Error{};
  const QJsonDocument Doc = QJsonDocument::fromJson(Line, &Error);
  if (Error.error != QJsonParseError::NoError || !Doc.isObject()) return false;
  const QJsonObject O = Doc.object();
  for (const char* Key : {"source", "mtime", "profile", "settings", "output", "status"})
    if (!O.value(Key).isString()) return false;
  if (!O.value("size").isDouble() || !O.value("seconds").isDouble()) return false;
  E.Source = O.value("source").toString().toStdString();
  E.Size = O.value("size").toInteger(-1);
  E.ModTime = O.value("mtime").toString().toStdString();
  E.Profile = O.value("profile").toString().toStdString();
  E.Settings = O.value("settings").toString().toStdString();
  E.Output = O.value("output").toString().toStdString();
  // Optional in a record: LineOf leaves out a negative size, which comes back here as -1.
  E.OutputSize = O.value("output_size").toInteger(-1);
  E.Status = O.value("status").toString().toStdString();
  E.Message = O.value("message").toString().toStdString();
  E.Seconds = O.value("seconds").toDouble();
  E.Host = O.value("host").toString().toStdString();
  return true;
}

}  // namespace

TSourceStamp StampOf(const std::string& Path) {
  TSourceStamp S;
  S.Path = AbsolutePath(Path);
  struct stat St {};
  // The path is filled in even when the file cannot be examined; Known tells whether size and time
  // may be used.
  if (stat(Path.c_str(), &St) != 0) return S;
  S.Known = true;
  S.Size = St.st_size;
  S.ModTime = ModTimeText(St.st_mtim);
  return S;
}

TManifestWriter::TManifestWriter(const std::string& Path) : FPath(Path) {
  FFd = open(Path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (FFd < 0)
    throw TManifestError(CliText(QT_TRANSLATE_NOOP("Cli", "cannot write the manifest \"%1\": %2"),
                                 {Path, std::strerror(errno)}));
  struct stat St {};
  if (fstat(FFd, &St) == 0 && !S_ISREG(St.st_mode)) {
    // The destructor does not run for a constructor that throws, so the descriptor is closed by
    // hand.
    close(FFd);
    FFd = -1;
    throw TManifestError(CliText(
        QT_TRANSLATE_NOOP("Cli", "cannot write the manifest \"%1\": not a regular file"), {Path}));
  }
  // A line cut short by a crash would swallow the next record: end it first. Two processes
  // doing this at once leave an empty line, which reading passes over.
  char Last = '\n';
  // FFd is write-only, hence a second descriptor to look at the last byte. If the file is empty or
  // cannot be read, Last stays a newline and nothing is added.
  const int Reader = St.st_size > 0 ? open(Path.c_str(), O_RDONLY | O_CLOEXEC) : -1;
  if (Reader >= 0) {
    if (pread(Reader, &Last, 1, St.st_size - 1) == 1 && Last != '\n') (void)!write(FFd, "\n", 1);
    close(Reader);
  }
}

TManifestWriter::~TManifestWriter() {
  if (FFd >= 0) close(FFd);
}

bool TManifestWriter::Append(const TManifestEntry& Entry, std::string& Error) {
  const QByteArray Line = LineOf(Entry);
  // O_APPEND keeps lines whole on a local file system; a lock around the write does the same on
  // NFS, whose clients append from the end they last saw. A lock that cannot be had (no lock
  // service) still leaves the local guarantee.
  struct flock Lock {};
  // Start and length stay 0, which locks the whole file, including what is appended later.
  Lock.l_type = F_WRLCK;
  Lock.l_whence = SEEK_SET;
  // Waits for other processes to let go. Such locks belong to the process, so they do not keep two
  // of its threads apart.
  const bool Locked = fcntl(FFd, F_SETLKW, &Lock) == 0;
  // The line goes out in a single write, newline included; splitting it would let another
  // process's record in between.
  const ssize_t Written = write(FFd, Line.constData(), size_t(Line.size()));
  // Unlocking may overwrite errno, so the write's own value is kept and put back for the message
  // below.
  const int WriteError = errno;
  if (Locked) {
    Lock.l_type = F_UNLCK;
    fcntl(FFd, F_SETLK, &Lock);
  }
  errno = WriteError;
  if (Written == Line.size()) return true;
  // A short write sets no errno and needs its own text.
  Error = Written < 0 ? std::string(std::strerror(errno))
                      : CliText(QT_TRANSLATE_NOOP("Cli", "only part of the line was written"));
  return false;
}

// A manifest that cannot be opened yields no lines, and so the same empty result as an empty one.
TManifestContents ReadManifest(const std::string& Path) {
  TManifestContents C;
  std::ifstream In(Path, std::ios::binary);
  std::string Text;
  long Number = 0;
  while (std::getline(In, Text)) {
    // Blank lines are counted too, so the numbers reported match those in an editor.
    ++Number;
    if (Text.find_first_not_of(" \t\r") == std::string::npos) continue;
    TManifestEntry E;
    if (!EntryOf(QByteArray(Text.data(), qsizetype(Text.size())), E)) {
      C.BadLines.push_back(Number);
      continue;
    }
    // A later OK replaces an earlier one, but a failure recorded after an OK does not remove it.
    if (E.Status == "OK") C.LastOk[E.Source] = E;
  }
  return C;
}

std::string BadLinesWarning(const std::string& Path, const std::vector<long>& Lines) {
  if (Lines.empty()) return std::string();
  // With 12 bad lines the first ten numbers are listed, followed by "and 2 more".
  constexpr size_t Shown = 10;
  std::string List;
  for (size_t I = 0; I < Lines.size() && I < Shown; ++I)
    List += (I ? ", " : "") + std::to_string(Lines[I]);
  if (Lines.size() > Shown)
    List = CliText(QT_TRANSLATE_NOOP("Cli", "%1 and %2 more"),
                   {List, std::to_string(Lines.size() - Shown)});
  return Lines.size() == 1
             ? CliText(QT_TRANSLATE_NOOP("Cli",
                                         "manifest \"%1\": line %2 is not a whole record, skipped"),
                       {Path, List})
             : CliText(QT_TRANSLATE_NOOP(
                           "Cli", "manifest \"%1\": lines %2 are not a whole record, skipped"),
                       {Path, List});
}

bool StillConverted(const TManifestEntry& LastOk, const TSourceStamp& Source,
                    const std::string& Profile, const std::string& Settings) {
  if (!Source.Known || LastOk.Size != Source.Size || LastOk.ModTime != Source.ModTime ||
      LastOk.Profile != Profile || LastOk.Settings != Settings || LastOk.Output.empty())
    return false;
  struct stat St {};
  // The output must still be a regular file of the recorded size; its contents are not compared. A
  // record without an output size holds -1, which no file matches, so that source counts as not
  // converted.
  return stat(LastOk.Output.c_str(), &St) == 0 && S_ISREG(St.st_mode) &&
         St.st_size == LastOk.OutputSize;
}
