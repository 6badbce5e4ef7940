/*
 * Turns an index or a size into a picture's file name and loads that file on each call, keeping no
 * icon or pixmap between calls.
 */
#include "app/AppResources.h"

#include <QFile>

QIcon MainImage(int Index) {
  QIcon Icon;
  if (Index < 0 || Index >= MainImageCount) return Icon;
  const QString Normal = ResourcePath(QString("tb43_%1.png").arg(Index));
  const QString Disabled = ResourcePath(QString("tb43_%1_d.png").arg(Index));
  if (QFile::exists(Normal)) Icon.addFile(Normal, QSize(43, 43), QIcon::Normal);
  // Without a _d file, Qt greys the normal picture for the disabled state.
  if (QFile::exists(Disabled)) Icon.addFile(Disabled, QSize(43, 43), QIcon::Disabled);
  return Icon;
}

QIcon SmallImage(int Index) {
  // No range is checked: the file's existence alone decides, so -1 looks for main16_-1.png.
  const QString Path = ResourcePath(QString("main16_%1.png").arg(Index));
  return QFile::exists(Path) ? QIcon(Path) : QIcon();
}

QPixmap CategoryImage(int Index) {
  if (Index < 0 || Index >= CategoryImageCount) return QPixmap();
  return QPixmap(ResourcePath(QString("cat%1.png").arg(Index)));
}

QPixmap SplashPicture() { return QPixmap(LanguageResourcePath("splash.png")); }

QIcon ProgramIcon() {
  QIcon Icon;
  for (int Size : {16, 32, 48, 64, 128, 256}) {
    const QString Path = ResourcePath(QString("mevrano-%1.png").arg(Size));
    // A size without a file is skipped, leaving Qt to choose among the sizes added.
    if (QFile::exists(Path)) Icon.addFile(Path, QSize(Size, Size));
  }
  return Icon;
}
