#pragma once
// The main window's open dialog filter: the text the folder command matches extensions against,
// and its form for Qt's file dialog.

#include <QString>

// "Description|patterns|Description|patterns|..." exactly as the open dialog is given it.
extern const char* const MainOpenFilter;

// The same filter in Qt's form: "Description (*.a *.b);;...". Linux file names are case-sensitive
// while the filter lists upper-case patterns, so each pattern is given in upper and lower case;
// "*.*" (every file, dots or not) becomes "*".
QString QtOpenFilter(const QString& DialogFilter);
