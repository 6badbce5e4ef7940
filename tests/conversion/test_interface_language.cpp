// The interface language: which one the desktop asks for, the compiled English translation that
// the build puts beside the data, and its completeness (every text of the code has English words,
// none of them Chinese, the same place markers as the Chinese text).

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "catalogue/TextLanguage.h"
#include "common/TempFolder.h"
#include "conversion/InterfaceLanguage.h"
#include "conversion/ItemState.h"
#include "support_fixtures.h"

namespace {

bool HasChinese(const QString& Text) {
  static const QRegularExpression Han(
      QStringLiteral("[\\x{3000}-\\x{303f}\\x{4e00}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
  return Text.contains(Han);
}

// The place markers of a text (%1, %2, %n), in order of their numbers.
QStringList Markers(const QString& Text) {
  static const QRegularExpression Marker(QStringLiteral("%(\\d|n)"));
  QStringList Found;
  for (auto It = Marker.globalMatch(Text); It.hasNext();) Found << It.next().captured(0);
  Found.sort();
  return Found;
}

// Puts the process back into the Chinese interface the tests start in.
struct TChineseAgain {
  ~TChineseAgain() {
    InstallInterfaceLanguage(*QCoreApplication::instance(), TTextLanguage::Chinese, "");
  }
};

TEST(InterfaceLanguage, FollowsTheDesktopVariablesInTheirOrder) {
  struct TCase {
    std::map<std::string, QString> Env;
    TTextLanguage Expected;
  };
  using L = TTextLanguage;
  const TCase Cases[] = {
      {{{"LANG", "zh_CN.UTF-8"}}, L::Chinese},
      {{{"LANG", "zh_TW.UTF-8"}}, L::Chinese},
      {{{"LANG", "en_US.UTF-8"}}, L::English},
      {{{"LANG", "de_DE.UTF-8"}}, L::English},  // no German translation: English
      {{{"LANG", "C"}}, L::English},
      {{{"LANG", "POSIX"}}, L::English},
      {{}, L::English},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "zh_CN.UTF-8"}}, L::Chinese},
      {{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_GB.UTF-8"}}, L::English},
      {{{"LC_MESSAGES", "zh_CN.UTF-8"}, {"LC_ALL", "en_US.UTF-8"}}, L::English},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.GB18030"}}, L::Chinese},
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "zh_CN:en"}}, L::Chinese},
      {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_GB:zh_CN"}}, L::English},
      {{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "fr:en"}}, L::English},
      // Under the C locale LANGUAGE counts for nothing (as in glibc).
      {{{"LANG", "C"}, {"LANGUAGE", "zh_CN"}}, L::English},
  };
  for (const TCase& C : Cases) {
    const TTextLanguage Got = LanguageFromEnvironment([&](const char* Name) {
      const auto It = C.Env.find(Name);
      return It == C.Env.end() ? QString() : It->second;
    });
    std::string Described;
    for (const auto& [Name, Value] : C.Env) Described += Name + "=" + Value.toStdString() + " ";
    EXPECT_EQ(Got, C.Expected) << Described;
  }
}

TEST(InterfaceLanguage, CodesReadBackAndUnknownOnesAreRefused) {
  for (TTextLanguage L : {TTextLanguage::Chinese, TTextLanguage::English}) {
    TTextLanguage Back =
        L == TTextLanguage::Chinese ? TTextLanguage::English : TTextLanguage::Chinese;
    ASSERT_TRUE(LanguageFromCode(LanguageCode(L), Back));
    EXPECT_EQ(Back, L);
  }
  TTextLanguage Untouched = TTextLanguage::English;
  for (const char* Code : {"", "fr", "zh", "EN"})
    EXPECT_FALSE(LanguageFromCode(Code, Untouched)) << Code;
}

TEST(InterfaceLanguage, EnglishComesFromTheTranslationBesideTheData) {
  TChineseAgain Restore;
  QCoreApplication& App = *QCoreApplication::instance();
  ASSERT_EQ(InstallInterfaceLanguage(App, TTextLanguage::English, MEVRANO_BUILD_DIR), QString());
  EXPECT_EQ(CatalogueLanguage(), TTextLanguage::English);
  EXPECT_EQ(ItemStateLook(TItemState::Waiting, 0).StatusText, "Waiting");
  EXPECT_EQ(QCoreApplication::translate("Conversion", "剩余 %1").arg("00:01"), "00:01 left");
  // Back in Chinese the program's own texts are the Chinese ones again.
  ASSERT_EQ(InstallInterfaceLanguage(App, TTextLanguage::Chinese, MEVRANO_BUILD_DIR), QString());
  EXPECT_EQ(CatalogueLanguage(), TTextLanguage::Chinese);
  EXPECT_EQ(ItemStateLook(TItemState::Waiting, 0).StatusText, "等待中");
}

TEST(InterfaceLanguage, MissingTranslationIsSaidAndLeavesChinese) {
  TChineseAgain Restore;
  const QString Note = InstallInterfaceLanguage(*QCoreApplication::instance(),
                                                TTextLanguage::English, "/nonexistent");
  EXPECT_TRUE(Note.contains("/nonexistent/Translations/mevrano_en.qm")) << Note.toStdString();
  EXPECT_EQ(ItemStateLook(TItemState::Finished, 100).StatusText, "转换完成");
}

TEST(InterfaceLanguage, EveryTextHasCompleteEnglish) {
  QFile Ts(MEVRANO_SOURCE_DIR "/translations/mevrano_en.ts");
  ASSERT_TRUE(Ts.open(QIODevice::ReadOnly));
  QXmlStreamReader Xml(&Ts);
  int Messages = 0;
  QString Context, Source;
  while (!Xml.atEnd()) {
    Xml.readNext();
    if (!Xml.isStartElement()) continue;
    if (Xml.name() == u"name") Context = Xml.readElementText();
    if (Xml.name() == u"source") Source = Xml.readElementText();
    if (Xml.name() != u"translation" && Xml.name() != u"numerusform") continue;
    const QString Type = Xml.attributes().value("type").toString();
    const bool Numerus = Xml.name() == u"translation" && Source.contains("%n");
    if (Numerus) continue;  // its forms follow as numerusform elements
    const QString English = Xml.readElementText(QXmlStreamReader::IncludeChildElements);
    ++Messages;
    const std::string Where = (Context + " / " + Source).toStdString();
    EXPECT_TRUE(Type.isEmpty()) << Where << " is " << Type.toStdString();
    EXPECT_FALSE(English.trimmed().isEmpty()) << Where;
    EXPECT_FALSE(HasChinese(English)) << Where << ": " << English.toStdString();
    EXPECT_EQ(Markers(English), Markers(Source)) << Where << ": " << English.toStdString();
  }
  EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
  EXPECT_GT(Messages, 200);
}

// The source texts of a .ts file, as "context|text".
std::set<std::string> SourceTexts(const QString& File) {
  std::set<std::string> Found;
  QFile Ts(File);
  if (!Ts.open(QIODevice::ReadOnly)) return Found;
  QXmlStreamReader Xml(&Ts);
  QString Context;
  while (!Xml.atEnd()) {
    Xml.readNext();
    if (!Xml.isStartElement()) continue;
    if (Xml.name() == u"name") Context = Xml.readElementText();
    if (Xml.name() == u"source")
      Found.insert((Context + "|" + Xml.readElementText()).toStdString());
  }
  return Found;
}

TEST(InterfaceLanguage, TheTranslationHoldsEveryTextOfTheCode) {
  // What Qt's own extraction finds in the code now is what the kept file holds: a new text
  // without its English fails here (run the mevrano_lupdate target, then translate it).
  TTempFolder Dir;
  const std::string Fresh = Dir.File("fresh.ts");
  const TRunResult R = RunCommand(std::string("cd ") + MEVRANO_SOURCE_DIR +
                                  " && /usr/lib/qt6/bin/lupdate -silent -locations none "
                                  "-source-language zh_CN app views conversion catalogue -ts " +
                                  ShellQuote(Fresh));
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  const std::set<std::string> Code = SourceTexts(QString::fromStdString(Fresh));
  const std::set<std::string> Kept = SourceTexts(MEVRANO_SOURCE_DIR "/translations/mevrano_en.ts");
  ASSERT_GT(Code.size(), 200u);
  for (const std::string& Text : Code)
    EXPECT_EQ(Kept.count(Text), 1u) << "not translated: " << Text;
  for (const std::string& Text : Kept)
    EXPECT_EQ(Code.count(Text), 1u) << "no longer used: " << Text;
}

TEST(InterfaceLanguage, NoChineseTextOfTheCodeEscapesTranslation) {
  const TRunResult R =
      RunCommand(std::string("bash ") + MEVRANO_SOURCE_DIR "/tools/untranslated-texts.sh");
  EXPECT_EQ(R.ExitCode, 0);
  EXPECT_EQ(R.Out, "") << "texts outside tr():\n" << R.Out;
}

}  // namespace

namespace {

// mevrano-cli under the desktop language Locale (the only language variable set).
TRunResult ListProfilesUnder(const std::string& Locale) {
  return RunCommand("env -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=" + Locale + " " +
                    ShellQuote(CliPath()) + " --list-profiles </dev/null");
}

TEST(InterfaceLanguage, CliListsProfileNamesInTheDesktopLanguage) {
  const TRunResult English = ListProfilesUnder("en_US.UTF-8");
  const TRunResult Chinese = ListProfilesUnder("zh_CN.UTF-8");
  ASSERT_EQ(English.ExitCode, 0) << English.Err;
  ASSERT_EQ(Chinese.ExitCode, 0) << Chinese.Err;
  EXPECT_FALSE(HasChinese(QString::fromStdString(English.Out))) << English.Out;
  EXPECT_NE(English.Out.find("video/0\tMP4 video (H.264)\tmp4\n"), std::string::npos)
      << English.Out;
  EXPECT_NE(Chinese.Out.find("video/0\tMP4 视频(H.264)\tmp4\n"), std::string::npos) << Chinese.Out;
  // The same profiles under the same identifiers, only their names differ.
  const auto Ids = [](const std::string& Out) {
    std::vector<std::string> Found;
    for (const std::string& Line : NonEmptyLines(Out))
      Found.push_back(Line.substr(0, Line.find('\t')));
    return Found;
  };
  EXPECT_EQ(Ids(English.Out), Ids(Chinese.Out));
  EXPECT_GT(Ids(English.Out).size(), 40u);
}

}  // namespace
