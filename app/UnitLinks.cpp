#include "app/UnitLinks.h"

#include <QSettings>

namespace {

QUrl ReadUrl(const QSettings& Settings, const char* Key, const QUrl& Default) {
  const QString Text = Settings.value(Key).toString().trimmed();
  if (Text.isEmpty()) return Default;
  const QUrl Url = QUrl::fromUserInput(Text);
  return Url.isValid() ? Url : Default;
}

}  // namespace

TInstallationLinks ReadInstallationLinks(const QString& AppPath) {
  const QUrl Help = QUrl::fromLocalFile(AppPath + "Resource/help.html");
  QUrl Contact = Help;
  Contact.setFragment("contact");
  const QSettings Settings(AppPath + "mevrano.ini", QSettings::IniFormat);
  return {ReadUrl(Settings, "Links/HelpOnline", Help),
          ReadUrl(Settings, "Links/ContactUs", Contact)};
}
