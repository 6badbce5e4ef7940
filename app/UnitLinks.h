#pragma once
// The web addresses of the help and contact commands: settings of the installation, read from
// "mevrano.ini" in the program's folder (section [Links], keys HelpOnline and ContactUs). Without
// the file or a key, the help page shipped in Resource/ is used, so the commands always lead
// somewhere that exists.

#include <QString>
#include <QUrl>

struct TInstallationLinks {
  QUrl HelpOnline;
  QUrl ContactUs;
};

// AppPath: the program's folder with a trailing "/".
TInstallationLinks ReadInstallationLinks(const QString& AppPath);
