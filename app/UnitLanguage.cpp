/*
 * Chooses the interface language, loads its translations and builds the menu that changes it.
 * SetUpLanguage and the menu both start from the remembered code; the menu only stores a new one,
 * which StartupLanguage reads at the next start.
 */
#include "app/UnitLanguage.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QMenu>

#include "app/UnitQtTranslations.h"
#include "app/UnitUserSettings.h"
#include "conversion/InterfaceLanguage.h"

TTextLanguage StartupLanguage() {
  TTextLanguage Language;
  // A code that is not recognised counts as no choice, so the desktop's language is used.
  if (LanguageFromCode(RememberedLanguage(), Language)) return Language;
  return DesktopLanguage();
}

QStringList SetUpLanguage(QCoreApplication& App, const QString& DataFolder) {
  const TTextLanguage Language = StartupLanguage();
  QStringList Notes;
  const QString Own = InstallInterfaceLanguage(App, Language, DataFolder);
  if (!Own.isEmpty()) Notes << Own;
  // Qt speaks English by itself; only the other languages need its translation.
  if (Language == TTextLanguage::Chinese) {
    const QString Qt = InstallQtTranslations(App);
    if (!Qt.isEmpty()) Notes << Qt;
  }
  return Notes;
}

QMenu* MakeLanguageMenu(QWidget* Parent) {
  // Named in both languages, so that a user who cannot read the one in use still finds it.
  auto* Menu = new QMenu(QStringLiteral("语言 / Language"), Parent);
  Menu->setObjectName("mnuLanguage");
  Menu->menuAction()->setProperty("mevranoLanguageName", true);
  QAction* Note = Menu->addAction(QCoreApplication::translate("Language", "下次启动时生效"));
  Note->setEnabled(false);
  Menu->addSeparator();
  auto* Group = new QActionGroup(Menu);
  const QString Remembered = RememberedLanguage();
  TTextLanguage Known;
  // Only the result matters; Known is merely the place LanguageFromCode writes to.
  const bool Chosen = LanguageFromCode(Remembered, Known);
  struct TEntry {
    QString Caption;
    QString Code;
    bool LanguageName;  // a language's own name, shown as it is in every interface
  };
  const TEntry Entries[] = {
      {QCoreApplication::translate("Language", "跟随系统"), QString(), false},
      {QStringLiteral("中文"), LanguageCode(TTextLanguage::Chinese), true},
      {QStringLiteral("English"), LanguageCode(TTextLanguage::English), true},
  };
  for (const TEntry& E : Entries) {
    QAction* Entry = Menu->addAction(E.Caption);
    Entry->setObjectName("actLanguage_" + (E.Code.isEmpty() ? QStringLiteral("desktop") : E.Code));
    Entry->setCheckable(true);
    // Without a recognised choice the entry with the empty code, the desktop's language, is
    // checked, so the menu agrees with StartupLanguage.
    Entry->setChecked(Chosen ? E.Code == Remembered : E.Code.isEmpty());
    if (E.LanguageName) Entry->setProperty("mevranoLanguageName", true);
    // The group is exclusive by default: checking one entry unchecks the others.
    Group->addAction(Entry);
    // The code is captured by value because Entries is gone once the menu has been returned.
    QObject::connect(Entry, &QAction::triggered, Menu, [Code = E.Code] { RememberLanguage(Code); });
  }
  return Menu;
}
