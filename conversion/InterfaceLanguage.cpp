#include "conversion/InterfaceLanguage.h"

#include <QCoreApplication>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <cstdlib>

namespace {

// One entry of LANGUAGE (a colon list) or a locale name such as zh_CN.UTF-8 or en_US@euro.
bool NamesChinese(const QString& Name) {
  QString Bare = Name.section('.', 0, 0).section('@', 0, 0);
  if (Bare == "C" || Bare == "POSIX") return false;
  return QLocale(Bare).language() == QLocale::Chinese;
}

// The catalogue's fixed texts through the same translations as the rest.
std::string CatalogueText(const char* Key) {
  return QCoreApplication::translate("Catalogue", Key).toStdString();
}

}  // namespace

TTextLanguage LanguageFromEnvironment(const std::function<QString(const char*)>& Get) {
  // LANGUAGE is a list of preferences; glibc ignores it under the C locale, and so do we.
  const QString All = Get("LC_ALL");
  const QString Messages = Get("LC_MESSAGES");
  const QString Lang = Get("LANG");
  const QString Effective = !All.isEmpty() ? All : !Messages.isEmpty() ? Messages : Lang;
  const QString List = Get("LANGUAGE");
  if (!List.isEmpty() && !Effective.isEmpty() && Effective != "C" && Effective != "POSIX") {
    for (const QString& Entry : List.split(':', Qt::SkipEmptyParts)) {
      if (NamesChinese(Entry)) return TTextLanguage::Chinese;
      // The first entry this program has a translation for decides; English always has one.
      if (QLocale(Entry).language() == QLocale::English) return TTextLanguage::English;
    }
  }
  return NamesChinese(Effective) ? TTextLanguage::Chinese : TTextLanguage::English;
}

TTextLanguage DesktopLanguage() {
  return LanguageFromEnvironment([](const char* Name) {
    const char* Value = std::getenv(Name);
    return Value ? QString::fromLocal8Bit(Value) : QString();
  });
}

QString LanguageCode(TTextLanguage Language) {
  return Language == TTextLanguage::Chinese ? QStringLiteral("zh_CN") : QStringLiteral("en");
}

bool LanguageFromCode(const QString& Code, TTextLanguage& Language) {
  if (Code == "zh_CN") {
    Language = TTextLanguage::Chinese;
    return true;
  }
  if (Code == "en") {
    Language = TTextLanguage::English;
    return true;
  }
  return false;
}

QString TranslationsFolder(const QString& DataFolder) {
  QString Folder = DataFolder;
  if (!Folder.isEmpty() && !Folder.endsWith('/')) Folder += '/';
  return Folder + "Translations/";
}

QString InstallInterfaceLanguage(QCoreApplication& App, TTextLanguage Language,
                                 const QString& DataFolder) {
  SetCatalogueLanguage(Language);
  SetCatalogueWords(CatalogueText);
  QLocale::setDefault(Language == TTextLanguage::Chinese
                          ? QLocale(QLocale::Chinese, QLocale::China)
                          : QLocale(QLocale::English, QLocale::UnitedStates));
  // A second call replaces the first one's translation.
  static QPointer<QTranslator> Installed;
  if (Installed) {
    App.removeTranslator(Installed);
    delete Installed;
  }
  // The texts are written in Chinese: only the other languages have a file of their own.
  if (Language == TTextLanguage::Chinese) return QString();
  const QString Folder = TranslationsFolder(DataFolder);
  const QString Name = "mevrano_" + LanguageCode(Language);
  // Owned by the application, so it lasts as long as the texts are asked for.
  auto* Translator = new QTranslator(&App);
  if (Translator->load(Name, Folder) && App.installTranslator(Translator)) {
    Installed = Translator;
    return QString();
  }
  delete Translator;
  return QStringLiteral("***translation not found: %1%2.qm, the interface stays in Chinese")
      .arg(Folder, Name);
}
