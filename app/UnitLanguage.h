#pragma once
// The desktop program's language: the one the user chose in the menu, else the desktop's. The
// choice takes effect at the next start (the menu says so): the windows are made in one language.

#include <QString>

#include "catalogue/TextLanguage.h"

class QCoreApplication;
class QMenu;
class QWidget;

// The language this start uses.
TTextLanguage StartupLanguage();

// Puts the program's texts, the catalogue's and Qt's own dialogs into StartupLanguage(), with the
// translations of DataFolder. Returns the lines for the log about what could not be loaded.
QStringList SetUpLanguage(QCoreApplication& App, const QString& DataFolder);

// The "语言 / Language" menu (owned by Parent): the desktop's language or one of the program's,
// the remembered one checked; a pick is remembered for the next start.
QMenu* MakeLanguageMenu(QWidget* Parent);
