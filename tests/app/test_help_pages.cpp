// The shipped help pages: both languages are there, read as well-formed XHTML, carry the same
// headings and anchors (the contact command opens "#contact"), load nothing from elsewhere and
// run no script, and the keys they name are the keys the program really has.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QKeySequence>
#include <QXmlStreamReader>
#include <memory>
#include <set>

#include "AppFixture.h"
#include "app/FMMain.h"
#include "app/UnitShortcuts.h"

namespace {

struct THelpPage {
  QString Error;  // empty when the page reads as XML
  QString Language;
  QStringList Headings;  // "h2#contact", in the page's order
  std::set<QString> Ids;
  QStringList LocalTargets;  // the "#x" links' x
  QStringList Outside;       // what the page would load or run: scripts, src, stylesheet links
  QStringList Keys;          // the <kbd> texts
};

THelpPage ReadHelpPage(const QString& Path) {
  THelpPage Page;
  QFile File(Path);
  if (!File.open(QIODevice::ReadOnly)) {
    Page.Error = "cannot open " + Path;
    return Page;
  }
  QXmlStreamReader Xml(&File);
  while (!Xml.atEnd()) {
    if (Xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QString Name = Xml.name().toString();
    const QXmlStreamAttributes Attributes = Xml.attributes();
    const QString Id = Attributes.value("id").toString();
    if (!Id.isEmpty()) Page.Ids.insert(Id);
    if (Name == "html") Page.Language = Attributes.value("lang").toString();
    if (Name.size() == 2 && Name[0] == 'h' && Name[1].isDigit()) Page.Headings << Name + "#" + Id;
    if (Name == "script" || Name == "link" || Name == "iframe" || Name == "object" ||
        Attributes.hasAttribute("src"))
      Page.Outside << Name;
    const QString Href = Attributes.value("href").toString();
    if (Href.startsWith('#')) Page.LocalTargets << Href.mid(1);
    if (Name == "kbd") Page.Keys << Xml.readElementText();
  }
  if (Xml.hasError())
    Page.Error = QString("%1:%2: %3").arg(Path).arg(Xml.lineNumber()).arg(Xml.errorString());
  return Page;
}

QString ResourceFile(const char* Name) {
  return QString(MEVRANO_SOURCE_DIR) + "/data/Resource/" + Name;
}

TEST(HelpPages, BothLanguagesReadWellAndShareTheirHeadingsAndAnchors) {
  const THelpPage Chinese = ReadHelpPage(ResourceFile("help.html"));
  const THelpPage English = ReadHelpPage(ResourceFile("help.en.html"));
  ASSERT_EQ(Chinese.Error, QString());
  ASSERT_EQ(English.Error, QString());
  EXPECT_EQ(Chinese.Language, "zh-CN");
  EXPECT_EQ(English.Language, "en");
  // A real page, not a stub: the topics a user looks for each have a heading.
  EXPECT_GE(Chinese.Headings.size(), 10);
  EXPECT_EQ(Chinese.Headings, English.Headings);
  EXPECT_EQ(Chinese.Ids, English.Ids);
  for (const THelpPage* Page : {&Chinese, &English}) {
    EXPECT_EQ(Page->Ids.count("contact"), 1u) << Page->Language.toStdString();
    for (const QString& Target : Page->LocalTargets)
      EXPECT_EQ(Page->Ids.count(Target), 1u)
          << Page->Language.toStdString() << ": #" << Target.toStdString();
    EXPECT_TRUE(Page->Outside.isEmpty()) << Page->Outside.join(", ").toStdString();
  }
}

TEST(HelpPages, ABrokenPageIsCaught) {
  TTempFolder T;
  T.Write("bad.html", "<html lang=\"en\"><body><p>unclosed<br></p></body></html>");
  T.Write("script.html",
          "<html lang=\"en\"><body><script>x()</script><img src=\"a.png\"/>"
          "</body></html>");
  EXPECT_NE(ReadHelpPage(QString::fromStdString(T.File("bad.html"))).Error, QString());
  const THelpPage Script = ReadHelpPage(QString::fromStdString(T.File("script.html")));
  EXPECT_EQ(Script.Error, QString());
  EXPECT_EQ(Script.Outside, QStringList({"script", "img"}));
}

QString Portable(const QString& Keys) {
  return QKeySequence(Keys).toString(QKeySequence::PortableText);
}

// The keys the pages name are those of the window's commands as it runs, or of the controls'
// own keys from the shortcut table; and every command's keys are on both pages.
TEST(HelpPages, TheKeysNamedAreThoseOfTheProgram) {
  TProgramFolder Program{{CatalogueOf("apple", "0", "Apple", 1)}};
  TMessageCatcher Catcher;
  auto Main = std::make_unique<TMainApp>();
  std::set<QString> Commands;
  for (const QAction* Action : Main->findChildren<QAction*>())
    for (const QKeySequence& Key : Action->shortcuts())
      Commands.insert(Key.toString(QKeySequence::PortableText));
  ASSERT_GE(Commands.size(), 10u);
  std::set<QString> Known = Commands;
  for (const TShortcutInfo& Info : ShortcutTable())
    if (!Info.Action)
      for (const QString& Key : QString(Info.Keys).split("; ")) Known.insert(Portable(Key));

  for (const char* Name : {"help.html", "help.en.html"}) {
    SCOPED_TRACE(Name);
    const THelpPage Page = ReadHelpPage(ResourceFile(Name));
    ASSERT_EQ(Page.Error, QString());
    std::set<QString> Named;
    for (const QString& Key : Page.Keys) {
      EXPECT_FALSE(Portable(Key).isEmpty()) << "not a key: " << Key.toStdString();
      EXPECT_EQ(Known.count(Portable(Key)), 1u) << "no such key: " << Key.toStdString();
      Named.insert(Portable(Key));
    }
    for (const QString& Key : Commands)
      EXPECT_EQ(Named.count(Key), 1u) << "not on the page: " << Key.toStdString();
  }
}

}  // namespace
