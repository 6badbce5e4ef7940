/*
 * Builds paths by plain joining, so AppPath must already end in a slash when PfDataAdapter is set.
 */
#include "views/UnitResources.h"

#include <QDir>

#include "catalogue/UnitPfDataAdapter.h"
#include "views/Globals.h"

QString AppFolder() {
  if (PfDataAdapter) return QString::fromStdString(PfDataAdapter->AppPath);
  return QDir::currentPath() + "/";
}

QString ResourcePath(const QString& Name) { return AppFolder() + "Resource/" + Name; }
