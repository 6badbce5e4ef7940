#pragma once
// The about box of "关于我们": the program's name and version, and the versions of FFmpeg, Qt
// and SDL it runs with, and where to reach the maker. It opens nothing: the contact page has its
// own command.

#include <QString>
#include <QUrl>

class QWidget;

QString AboutText(const QUrl& Contact);
// Shows the about box over Owner and waits for OK.
void ShowAboutBox(QWidget* Owner, const QUrl& Contact);
