#include "app/UnitAbout.h"

#include <QCoreApplication>
#include <QtGlobal>

#include "app/UnitMessages.h"
#include "engine/LibraryVersions.h"

QString AboutText(const QUrl& Contact) {
  const TLibraryVersions V = RunTimeLibraryVersions();
  QString Text =
      QString("%1\n\nFFmpeg %2 (libavcodec %3, libavformat %4)\nQt %5\nSDL %6")
          .arg(AppTitleText(), QString::fromStdString(V.FFmpeg),
               QString::fromStdString(V.LibAVCodec), QString::fromStdString(V.LibAVFormat),
               QString::fromLatin1(qVersion()), QString::fromStdString(V.SDL));
  // A page on this machine is no address to write to: only a web or mail address is shown.
  if (!Contact.isLocalFile() && Contact.isValid() && !Contact.isEmpty())
    Text += QCoreApplication::translate("Mevrano", "\n\n客户反馈: %1").arg(Contact.toString());
  return Text;
}

void ShowAboutBox(QWidget* Owner, const QUrl& Contact) {
  AppMessage(Owner, AboutText(Contact), QMessageBox::Information);
}
