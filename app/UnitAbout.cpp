#include "app/UnitAbout.h"

#include <QtGlobal>

#include "app/UnitMessages.h"
#include "engine/LibraryVersions.h"

QString AboutText(const QUrl& Contact) {
  const TLibraryVersions V = RunTimeLibraryVersions();
  const QString Where = Contact.isLocalFile() ? Contact.toLocalFile() : Contact.toString();
  return QString("%1\n\nFFmpeg %2 (libavcodec %3, libavformat %4)\nQt %5\nSDL %6\n\n客户反馈: %7")
      .arg(QString::fromUtf8(AppTitle), QString::fromStdString(V.FFmpeg),
           QString::fromStdString(V.LibAVCodec), QString::fromStdString(V.LibAVFormat),
           QString::fromLatin1(qVersion()), QString::fromStdString(V.SDL), Where);
}

void ShowAboutBox(QWidget* Owner, const QUrl& Contact) {
  AppMessage(Owner, AboutText(Contact), QMessageBox::Information);
}
