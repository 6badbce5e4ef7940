#include "app/UnitUserSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include "app/UnitOutputFolder.h"
#include "catalogue/UnitPfDataAdapter.h"

namespace {

const char* const OutputFolderKey = "Folders/Output";
const char* const OpenFolderKey = "Folders/OpenDialog";
const char* const WindowPositionKey = "MainWindow/Position";

// QSettings writes the way the kept list is written (QSaveFile: a new file, synced, renamed over
// the old one; its atomic sync is on by default and must stay so).
QSettings Settings() { return QSettings(UserSettingsFile(), QSettings::IniFormat); }

bool IsFolder(const QString& Path) { return !Path.isEmpty() && QFileInfo(Path).isDir(); }

}  // namespace

QString UserSettingsFile() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
         "/mevrano/mevrano.conf";
}

QString RememberedOutputFolder() { return Settings().value(OutputFolderKey).toString(); }

void RememberOutputFolder(const QString& Folder) { Settings().setValue(OutputFolderKey, Folder); }

void RestoreOutputFolder(TPfDataAdapter& Hub) {
  const QString Saved = RememberedOutputFolder();
  if (Saved.isEmpty() || Saved.toStdString() == Hub.OutputPath) return;
  if (OutputFolderExists(Saved.toStdString())) {
    Hub.SetOutputPath(Saved.toStdString());
    return;
  }
  // Kept in the settings: a folder on a disk that is not plugged in may come back.
  Hub.AppendLog("上次选择的输出目录已不存在: " + Saved.toStdString() + ", 改用默认输出目录 " +
                Hub.OutputPath);
}

std::optional<QPoint> RememberedWindowPosition() {
  const QVariant Value = Settings().value(WindowPositionKey);
  if (!Value.isValid()) return std::nullopt;
  return Value.toPoint();
}

void RememberWindowPosition(const QPoint& TopLeft) {
  Settings().setValue(WindowPositionKey, TopLeft);
}

std::optional<QPoint> PlaceRememberedWindow(const std::optional<QPoint>& TopLeft, const QSize& Size,
                                            const std::vector<QRect>& Screens) {
  if (!TopLeft) return std::nullopt;
  // The strip the window is dragged by: 30 pixels of its top, less the corners.
  const QRect TitleBar(*TopLeft + QPoint(40, 0), QSize(std::max(Size.width() - 80, 1), 30));
  for (const QRect& Screen : Screens)
    if (Screen.intersects(TitleBar)) return TopLeft;
  return std::nullopt;
}

void RememberOpenFolder(const QString& Folder) { Settings().setValue(OpenFolderKey, Folder); }

QString OpenDialogStartFolder() {
  const QString Saved = Settings().value(OpenFolderKey).toString();
  if (IsFolder(Saved)) return Saved;
  const QString Videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
  if (IsFolder(Videos)) return Videos;
  return QDir::homePath();
}
