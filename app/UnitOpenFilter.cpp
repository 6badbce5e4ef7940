#include "app/UnitOpenFilter.h"

#include <QStringList>

#include "conversion/MediaFiles.h"

// One text for the dialog and the folder search, kept with the search in the conversion core.
const char* const MainOpenFilter = OpenDialogFilter().c_str();

QString QtOpenFilter(const QString& DialogFilter) {
  const QStringList Parts = DialogFilter.split('|');
  QStringList Filters;
  for (int I = 0; I + 1 < Parts.size(); I += 2) {
    QStringList Patterns;
    for (const QString& Pattern : Parts[I + 1].split(';', Qt::SkipEmptyParts)) {
      if (Pattern == "*.*") {
        Patterns << "*";
        continue;
      }
      Patterns << Pattern.toUpper();
      if (Pattern.toLower() != Pattern.toUpper()) Patterns << Pattern.toLower();
    }
    Patterns.removeDuplicates();
    Filters << Parts[I] + " (" + Patterns.join(' ') + ")";
  }
  return Filters.join(";;");
}
