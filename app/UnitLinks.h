#pragma once
// The web addresses of the help and contact commands: settings of the installation, read from
// "mevrano.ini" in the program's folder (section [Links], keys HelpOnline and ContactUs). Without
// the file or a key, the help page shipped in Resource/ is used, so the commands always lead
// somewhere that exists: help.en.html for the English interface when the installation has it,
// else help.html (Chinese); the contact command opens its "#contact" part.

#include <QString>
#include <QUrl>
#include <functional>

#include "catalogue/TextLanguage.h"

class QWidget;

struct TInstallationLinks {
  QUrl HelpOnline;
  QUrl ContactUs;
};

// AppPath: the program's folder with a trailing "/"; Language: the interface's.
TInstallationLinks ReadInstallationLinks(const QString& AppPath, TTextLanguage Language);
// The shipped help page for Language in AppPath: help.html unless English has its own.
QString HelpPagePath(const QString& AppPath, TTextLanguage Language);

// Hands Url to the desktop's program for it (QDesktopServices). When nothing takes it, a message
// box over Owner says so and names the address or folder. True when it was handed over.
bool OpenLink(QWidget* Owner, const QUrl& Url);
// What that message box says.
QString NothingOpensText(const QUrl& Url);
// Tests put an opener of their own here; an empty one restores QDesktopServices::openUrl.
void SetLinkOpener(std::function<bool(const QUrl&)> Opener);
