#pragma once
// Qt's own texts in the window's language: the standard dialogs (open, folder, font, colour),
// the message boxes' buttons and the text fields' context menus come from Qt, in English unless
// Qt's Chinese translation (qtbase_zh_CN.qm, Debian's qt6-translations-l10n) is loaded.

#include <QString>

class QCoreApplication;

// Qt's translations folder (/usr/share/qt6/translations on Debian).
QString QtTranslationsFolder();

// Loads qtbase_zh_CN.qm from Folder into App, whatever the user's locale. Returns an empty text
// when loaded; otherwise the one log line saying the dialogs stay in English.
QString InstallQtTranslations(QCoreApplication& App,
                              const QString& Folder = QtTranslationsFolder());
