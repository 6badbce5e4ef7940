#pragma once
// The interface language: the desktop's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, in that order),
// unless the user chose one. Chinese for zh_*, English for every other language, C and POSIX.
// The program's texts are written in Chinese; English comes from Translations/mevrano_en.qm in
// the data folder, and Qt's own dialogs from Qt's qtbase_<language>.qm.

#include <QString>
#include <functional>

#include "catalogue/TextLanguage.h"

class QCoreApplication;

// The language the environment asks for; Get reads one variable (empty when unset).
TTextLanguage LanguageFromEnvironment(const std::function<QString(const char*)>& Get);
// The same for this process's environment.
TTextLanguage DesktopLanguage();

// The short code kept in the settings ("zh_CN", "en") and its reading; an unknown or empty code
// gives nothing (then the desktop's language holds).
QString LanguageCode(TTextLanguage Language);
bool LanguageFromCode(const QString& Code, TTextLanguage& Language);

// The folder of the program's compiled translations in DataFolder (ends in '/').
QString TranslationsFolder(const QString& DataFolder);

// Puts App's texts, the catalogue's display texts and the locale's formats into Language (Qt's
// own dialogs are the desktop program's: app/UnitQtTranslations.h). Returns an
// empty text when all was found, else one line for the log saying what stays in which language.
QString InstallInterfaceLanguage(QCoreApplication& App, TTextLanguage Language,
                                 const QString& DataFolder);
