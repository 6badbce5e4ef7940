#include "app/UnitQtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace {

const char* const QtCatalogue = "qtbase_zh_CN";

}  // namespace

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QString InstallQtTranslations(QCoreApplication& App, const QString& Folder) {
  // Owned by the application, so it lasts as long as the texts are asked for.
  auto* Translator = new QTranslator(&App);
  if (Translator->load(QtCatalogue, Folder) && App.installTranslator(Translator)) return QString();
  delete Translator;
  return QCoreApplication::translate(
             "Log",
             "未找到Qt的中文翻译 %1/%2.qm (软件包 qt6-translations-l10n), 系统对话框将显示英文")
      .arg(Folder, QtCatalogue);
}
