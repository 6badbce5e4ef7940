#include "app/UnitLinks.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QSettings>

#include "app/UnitMessages.h"

namespace {

std::function<bool(const QUrl&)> GOpener;

QUrl ReadUrl(const QSettings& Settings, const char* Key, const QUrl& Default) {
  const QString Text = Settings.value(Key).toString().trimmed();
  if (Text.isEmpty()) return Default;
  const QUrl Url = QUrl::fromUserInput(Text);
  return Url.isValid() ? Url : Default;
}

}  // namespace

QString HelpPagePath(const QString& AppPath, TTextLanguage Language) {
  // An installation without the translated page still has a help page to open.
  if (Language == TTextLanguage::English) {
    const QString English = AppPath + "Resource/help.en.html";
    if (QFileInfo::exists(English)) return English;
  }
  return AppPath + "Resource/help.html";
}

TInstallationLinks ReadInstallationLinks(const QString& AppPath, TTextLanguage Language) {
  const QUrl Help = QUrl::fromLocalFile(HelpPagePath(AppPath, Language));
  QUrl Contact = Help;
  Contact.setFragment("contact");
  const QSettings Settings(AppPath + "mevrano.ini", QSettings::IniFormat);
  return {ReadUrl(Settings, "Links/HelpOnline", Help),
          ReadUrl(Settings, "Links/ContactUs", Contact)};
}

bool OpenLink(QWidget* Owner, const QUrl& Url) {
  // False only when Qt finds no launcher at all (no xdg-open, no desktop's own); a launcher that
  // starts and then finds no program for the address is not reported back.
  const bool Opened = GOpener ? GOpener(Url) : QDesktopServices::openUrl(Url);
  if (!Opened) AppMessage(Owner, NothingOpensText(Url), QMessageBox::Warning);
  return Opened;
}

QString NothingOpensText(const QUrl& Url) {
  if (!Url.isLocalFile())
    return QCoreApplication::translate("Mevrano", "没有找到可以打开此网址的程序:\n%1")
        .arg(Url.toString());
  const QString Path = Url.toLocalFile();
  if (QFileInfo(Path).isDir())
    return QCoreApplication::translate("Mevrano", "没有找到可以打开此文件夹的程序:\n%1").arg(Path);
  return QCoreApplication::translate("Mevrano", "没有找到可以打开此文件的程序:\n%1").arg(Path);
}

void SetLinkOpener(std::function<bool(const QUrl&)> Opener) { GOpener = std::move(Opener); }
