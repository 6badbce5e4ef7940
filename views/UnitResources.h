#pragma once
// Where the program's pictures are: Resource/ below the program's folder.

#include <QString>

// The program's folder with a trailing "/": the hub's AppPath once it exists, else the working
// folder (a view shown on its own, in a test).
QString AppFolder();
// The file Name of Resource/ (UTF-8).
QString ResourcePath(const QString& Name);
// The same for a picture with words: its form for the interface language (NAME_en.png for
// English) when there is one, else Name.
QString LanguageResourcePath(const QString& Name);
