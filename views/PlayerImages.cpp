/*
 * Builds a picture's path from the hub's AppPath on each call and loads it as an icon; nothing is
 * cached.
 */
#include "views/PlayerImages.h"

#include <QFile>
#include <QString>

#include "catalogue/UnitPfDataAdapter.h"
#include "views/Globals.h"

namespace {

QIcon ResourceIcon(const QString& Name) {
  // AppPath must end with a separator; without a hub the path is relative.
  const std::string Base = PfDataAdapter ? PfDataAdapter->AppPath : std::string();
  const QString Path = QString::fromStdString(Base) + QStringLiteral("Resource/") + Name;
  return QFile::exists(Path) ? QIcon(Path) : QIcon();
}

}  // namespace

QIcon PlayControlImage(int Index) { return ResourceIcon(QString("ctrl16_%1.png").arg(Index)); }

QIcon PlayStartImage() { return ResourceIcon(QStringLiteral("main64_0.png")); }
