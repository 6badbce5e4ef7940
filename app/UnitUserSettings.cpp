#include "app/UnitUserSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "app/UnitOutputFolder.h"
#include "catalogue/UnitPfDataAdapter.h"

namespace {

const char* const OutputFolderKey = "Folders/Output";
const char* const OpenFolderKey = "Folders/OpenDialog";
const char* const WindowGeometryKey = "MainWindow/Geometry";
const char* const RemovalQuestionOffKey = "Questions/RemovalOff";
const char* const LanguageKey = "Interface/Language";

// QSettings writes the way the kept list is written (QSaveFile: a new file, synced, renamed over
// the old one; its atomic sync is on by default and must stay so).
QSettings Settings() { return QSettings(UserSettingsFile(), QSettings::IniFormat); }

std::function<void(const QString&)>& FailureHandler() {
  static std::function<void(const QString&)> Handler;
  return Handler;
}
bool GFailureReported = false;

void ReportFailure() {
  if (GFailureReported) return;
  GFailureReported = true;
  if (FailureHandler()) FailureHandler()(QFileInfo(UserSettingsFile()).absolutePath());
}

// Writes at once, so that a folder that cannot take the file is known now; said once per run.
void Store(const char* Key, const QVariant& Value) {
  QSettings S = Settings();
  S.setValue(Key, Value);
  S.sync();
  if (S.status() != QSettings::NoError) ReportFailure();
}

bool IsFolder(const QString& Path) { return !Path.isEmpty() && QFileInfo(Path).isDir(); }

}  // namespace

void SetSettingsFailureHandler(std::function<void(const QString& Folder)> Handler) {
  FailureHandler() = std::move(Handler);
  GFailureReported = false;
}

bool CheckSettingsWritable() {
  const QString File = UserSettingsFile();
  // Opened for appending, so an existing file is left as it is; a missing one is made empty.
  QFile Probe(File);
  const bool Writable = QDir().mkpath(QFileInfo(File).absolutePath()) &&
                        Probe.open(QIODevice::ReadWrite | QIODevice::Append);
  if (!Writable) ReportFailure();
  return Writable;
}

QString UserSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/mevrano/mevrano.conf";
}

QString RememberedOutputFolder() { return Settings().value(OutputFolderKey).toString(); }

void RememberOutputFolder(const QString& Folder) { Store(OutputFolderKey, Folder); }

void RestoreOutputFolder(TPfDataAdapter& Hub) {
  const QString Saved = RememberedOutputFolder();
  if (Saved.isEmpty() || Saved.toStdString() == Hub.OutputPath) return;
  if (OutputFolderExists(Saved.toStdString())) {
    Hub.SetOutputPath(Saved.toStdString());
    return;
  }
  // Kept in the settings: a folder on a disk that is not plugged in may come back.
  Hub.AppendLog(
      QCoreApplication::translate("Log", "上次选择的输出目录已不存在: %1, 改用默认输出目录 %2")
          .arg(Saved, QString::fromStdString(Hub.OutputPath))
          .toStdString());
}

QByteArray RememberedWindowGeometry() { return Settings().value(WindowGeometryKey).toByteArray(); }

void RememberWindowGeometry(const QByteArray& Geometry) { Store(WindowGeometryKey, Geometry); }

bool RemovalQuestionOff() { return Settings().value(RemovalQuestionOffKey, false).toBool(); }

void SetRemovalQuestionOff(bool Off) { Store(RemovalQuestionOffKey, Off); }

std::optional<QPoint> PlaceRememberedWindow(const std::optional<QPoint>& TopLeft, const QSize& Size,
                                            const std::vector<QRect>& Screens) {
  if (!TopLeft) return std::nullopt;
  // The strip the window is dragged by: 30 pixels of its top, less the corners.
  const QRect TitleBar(*TopLeft + QPoint(40, 0), QSize(std::max(Size.width() - 80, 1), 30));
  for (const QRect& Screen : Screens)
    if (Screen.intersects(TitleBar)) return TopLeft;
  return std::nullopt;
}

QString RememberedLanguage() { return Settings().value(LanguageKey).toString(); }

void RememberLanguage(const QString& Code) { Store(LanguageKey, Code); }

void RememberOpenFolder(const QString& Folder) { Store(OpenFolderKey, Folder); }

QString OpenDialogStartFolder() {
  const QString Saved = Settings().value(OpenFolderKey).toString();
  if (IsFolder(Saved)) return Saved;
  const QString Videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
  if (IsFolder(Videos)) return Videos;
  return QDir::homePath();
}
