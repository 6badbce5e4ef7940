/*
 * Builds picture paths below the program's folder, with LanguageResourcePath choosing between a
 * picture and its English form.
 */
#include "views/UnitResources.h"

#include <QDir>
#include <QFileInfo>

#include "catalogue/TextLanguage.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/Globals.h"

QString AppFolder() {
  if (PfDataAdapter) return QString::fromStdString(PfDataAdapter->AppPath);
  return QDir::currentPath() + "/";
}

QString ResourcePath(const QString& Name) { return AppFolder() + "Resource/" + Name; }

QString LanguageResourcePath(const QString& Name) {
  if (CatalogueLanguage() == TTextLanguage::English) {
    const int Dot = Name.lastIndexOf('.');
    // "_en" goes in before the ending, so "play.png" becomes "play_en.png"; a missing English file
    // falls through to the plain name.
    const QString English = ResourcePath(Name.left(Dot) + "_en" + Name.mid(Dot));
    if (QFileInfo::exists(English)) return English;
  }
  return ResourcePath(Name);
}
