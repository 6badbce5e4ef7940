#pragma once
// The desktop program's command line: "mevrano [options] [FILE|FOLDER]...". It is read before
// the window system is touched, so that --help and --version work without a display. Qt's own
// options (-platform, -style, ...) are taken out by QApplication before the rest is read.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

struct TDesktopCommandLine {
  bool Help = false;
  bool Version = false;
  QString HelpText;                // what --help prints
  QString VersionText;             // what --version prints
  QString Error;                   // an option the program does not know, or one without its value
  QString PreviewPlay;             // --preview-play FILE
  bool NewWindow = false;          // --new-window
  std::vector<std::string> Paths;  // the files and folders named, as text of the locale
};

// Arguments as QCoreApplication::arguments() gives them, the program's name first. Needs a
// QCoreApplication (for the program's name and version in the texts).
TDesktopCommandLine ParseDesktopCommandLine(const QStringList& Arguments);

// The files and folders among Words (the arguments after the program's name, Qt's own options
// already taken out), as the bytes they were given in: the options of the line above and their
// values are left out, and every word after "--" is a name.
std::vector<std::string> DesktopPathArguments(const std::vector<std::string>& Words);
