// The interface language: which one the desktop asks for, the compiled translations that the
// build puts beside the data, and their completeness (every text of the code has its words in the
// other language, the same place markers as its source), and mevrano-cli following the desktop.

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

// The kept translations: the desktop program's Chinese texts into English, mevrano-cli's English
// texts (context "Cli") into Chinese.
struct TTranslationFile {
  const char* File;
  bool IntoChinese;
  int AtLeast;
};
const TTranslationFile TranslationFiles[] = {
    {MEVRANO_SOURCE_DIR "/translations/mevrano_en.ts", false, 200},
    {MEVRANO_SOURCE_DIR "/translations/mevrano_zh_CN.ts", true, 100},
};

TEST(InterfaceLanguage, EveryTextHasCompleteTranslations) {
  for (const TTranslationFile& F : TranslationFiles) {
    SCOPED_TRACE(F.File);
    QFile Ts(F.File);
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
      const QString Words = Xml.readElementText(QXmlStreamReader::IncludeChildElements);
      ++Messages;
      const std::string Where = (Context + " / " + Source).toStdString();
      EXPECT_TRUE(Type.isEmpty()) << Where << " is " << Type.toStdString();
      EXPECT_FALSE(Words.trimmed().isEmpty()) << Where;
      // Each file holds only the contexts of its source language.
      EXPECT_EQ(Context == "Cli", F.IntoChinese) << Where;
      EXPECT_EQ(HasChinese(Words), F.IntoChinese) << Where << ": " << Words.toStdString();
      EXPECT_NE(HasChinese(Source), F.IntoChinese) << Where;
      EXPECT_EQ(Markers(Words), Markers(Source)) << Where << ": " << Words.toStdString();
    }
    EXPECT_FALSE(Xml.hasError()) << Xml.errorString().toStdString();
    EXPECT_GT(Messages, F.AtLeast);
  }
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

TEST(InterfaceLanguage, TheTranslationsHoldEveryTextOfTheCode) {
  // What Qt's own extraction finds in the code now is what the kept files hold, mevrano-cli's
  // context in the Chinese one and every other in the English one: a new text without its
  // translation fails here (run the mevrano_lupdate target, then translate it).
  TTempFolder Dir;
  const std::string Fresh = Dir.File("fresh.ts");
  const TRunResult R = RunCommand(std::string("cd ") + MEVRANO_SOURCE_DIR +
                                  " && /usr/lib/qt6/bin/lupdate -silent -locations none "
                                  "-source-language zh_CN app views conversion catalogue -ts " +
                                  ShellQuote(Fresh));
  ASSERT_EQ(R.ExitCode, 0) << R.Err;
  std::set<std::string> Code[2];
  for (const std::string& Text : SourceTexts(QString::fromStdString(Fresh)))
    Code[Text.rfind("Cli|", 0) == 0].insert(Text);
  ASSERT_GT(Code[0].size(), 200u);
  ASSERT_GT(Code[1].size(), 100u);
  for (const TTranslationFile& F : TranslationFiles) {
    SCOPED_TRACE(F.File);
    const std::set<std::string>& Wanted = Code[F.IntoChinese];
    const std::set<std::string> Kept = SourceTexts(F.File);
    for (const std::string& Text : Wanted)
      EXPECT_EQ(Kept.count(Text), 1u) << "not translated: " << Text;
    for (const std::string& Text : Kept)
      EXPECT_EQ(Wanted.count(Text), 1u) << "no longer used: " << Text;
  }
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

// mevrano-cli's own words follow the desktop too; the record fields that scripts read stay codes.
TEST(InterfaceLanguage, CliSpeaksTheDesktopLanguage) {
  TTempFolder Dir;
  const std::string Clip = MakeClip(Dir, "clip.mkv", "64x48", 1);
  const auto Cli = [&](const std::string& Locale, const std::string& Args) {
    return RunCommand("env -u LANGUAGE -u LC_MESSAGES LC_ALL=" + Locale + " " +
                      ShellQuote(CliPath()) + " " + Args + " </dev/null");
  };
  struct TCase {
    std::string Locale, Refusal, Summary;
  };
  const TCase Cases[] = {
      {"C", "mevrano-cli: --jobs: \"0\" is not a count of 1 or more (see mevrano-cli --help)\n",
       "mevrano-cli: 1 file: 1 FAILED\n"},
      {"zh_CN.UTF-8", "mevrano-cli: --jobs:“0”不是 1 或更大的数目(见 mevrano-cli --help)\n",
       "mevrano-cli: 1 个文件:1 FAILED\n"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Locale);
    const TRunResult Usage = Cli(C.Locale, "--profile video/0 --jobs 0 " + ShellQuote(Clip));
    EXPECT_EQ(Usage.ExitCode, 2);
    EXPECT_EQ(Usage.Err, C.Refusal);
    // A file refused for its options: its record keeps the code, its reason and the summary
    // are in the language.
    const TRunResult Failed = Cli(C.Locale, "--profile video/0 --audio-track 9 --output " +
                                                ShellQuote(Dir.Path()) + " " + ShellQuote(Clip));
    EXPECT_EQ(Failed.ExitCode, 1) << Failed.Err;
    EXPECT_EQ(Failed.Out.rfind("FAILED\t" + Clip + "\t", 0), 0u) << Failed.Out;
    EXPECT_EQ(HasChinese(QString::fromStdString(Failed.Out)), C.Locale != "C") << Failed.Out;
    EXPECT_NE(Failed.Err.find(C.Summary), std::string::npos) << Failed.Err;
  }
  const TRunResult Help = Cli("zh_CN.UTF-8", "--help");
  EXPECT_EQ(Help.ExitCode, 0);
  EXPECT_NE(Help.Out.find("用于转换的转换方案。"), std::string::npos) << Help.Out;
  EXPECT_NE(Help.Out.find("设置:画面尺寸。"), std::string::npos) << Help.Out;
  EXPECT_EQ(Help.Out.find("The profile to convert with."), std::string::npos) << Help.Out;
  EXPECT_NE(Cli("C", "--help").Out.find("The profile to convert with."), std::string::npos);
}

}  // namespace
