#pragma once
// What the program remembers between starts, in the user's config folder
// ($XDG_CONFIG_HOME/mevrano/mevrano.conf): the output folder the user chose, the main window's
// geometry, the folder the open dialog was last in, whether removing rows asks first and the
// interface language. The catalogue is never written.

#include <QByteArray>
#include <QPoint>
#include <QRect>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class TPfDataAdapter;

// Called with the settings folder the first time a setting cannot be written (a read-only or
// missing config folder), and not again in the same run; a new handler starts the count anew.
void SetSettingsFailureHandler(std::function<void(const QString& Folder)> Handler);
// Whether the settings file can be written, known at start rather than when the first setting
// is lost; a failure goes to the handler as above.
bool CheckSettingsWritable();

// The settings file (read afresh each time, so a changed XDG_CONFIG_HOME counts).
QString UserSettingsFile();

QString RememberedOutputFolder();
void RememberOutputFolder(const QString& Folder);
// Makes the remembered output folder the hub's while it exists; a remembered folder that has gone
// leaves the hub's default and adds one line to the log.
void RestoreOutputFolder(TPfDataAdapter& Hub);

// The main window's place, size and state as QWidget::saveGeometry gives them (empty: none).
QByteArray RememberedWindowGeometry();
void RememberWindowGeometry(const QByteArray& Geometry);
// Where a window of Size goes when TopLeft was remembered: there, while its title bar is still on
// one of the Screens (available areas); nothing (then it is centred) when none shows it.
std::optional<QPoint> PlaceRememberedWindow(const std::optional<QPoint>& TopLeft, const QSize& Size,
                                            const std::vector<QRect>& Screens);

// The user ticked "不再询问" under the question before removing several rows or clearing the list.
bool RemovalQuestionOff();
void SetRemovalQuestionOff(bool Off);

// The interface language the user chose in the menu ("zh_CN", "en"), or empty: the desktop's.
QString RememberedLanguage();
void RememberLanguage(const QString& Code);

void RememberOpenFolder(const QString& Folder);
// Where the open dialog starts: the folder it was last in while it exists, else the user's videos
// folder when it exists, else the home folder.
QString OpenDialogStartFolder();
