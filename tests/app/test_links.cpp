// Opening things: help, contact, about and the output folder's open button hand their address to
// the desktop, and say so in a message box when nothing takes it. "关于我们" also shows the about
// box with the versions the program runs with.

#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitAbout.h"
#include "app/UnitLinks.h"
#include "app/UnitMainCommands.h"
#include "app/UnitMessages.h"
#include "app/UnitUserSettings.h"
#include "views/Globals.h"

namespace fs = std::filesystem;
using A = TMainAction;

namespace {

// The desktop as a test sees it: records what it is asked to open, and takes it or not.
class Desktop : public testing::Test {
 protected:
  // Each address is recorded before the answer is given, so Asked holds the refused ones too, in
  // the order they were asked for.
  void SetUp() override {
    SetLinkOpener([this](const QUrl& Url) {
      Asked.push_back(Url);
      return Takes;
    });
  }
  // The opener's lambda holds this fixture's address, so it must be taken out before the fixture
  // is destroyed.
  void TearDown() override { SetLinkOpener(nullptr); }
  // Read at each call, not when the opener is set, so a test can switch from taking to refusing
  // halfway through.
  bool Takes = true;
  std::vector<QUrl> Asked;
  TMessageCatcher Catcher;
};

TEST_F(Desktop, NothingToOpenWithShowsOneBoxNamingIt) {
  const QUrl Page("https://help.example.org/mevrano");
  EXPECT_TRUE(OpenLink(nullptr, Page));
  EXPECT_TRUE(Catcher.Messages.empty());
  Takes = false;
  EXPECT_FALSE(OpenLink(nullptr, Page));
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_TRUE(Catcher.Messages[0].Text.contains(Page.toString()));
  EXPECT_EQ(Catcher.Messages[0].Icon, QMessageBox::Warning);
  // Both calls reached the desktop: the warning follows a refused attempt and does not replace it.
  EXPECT_EQ(Asked.size(), 2u);
}

// The folder and the file really exist in the temporary folder, since nothing in a local address
// itself tells which of the two it names. In each case the place must stand at the very end of the
// text.
TEST(NothingOpensText, NamesTheKindAndThePlace) {
  TTempFolder T;
  T.Write("help.html", "<html/>");
  const QString Folder = QString::fromStdString(T.Path());
  const struct {
    QUrl Url;
    const char* Kind;
    QString Named;
  } Cases[] = {
      {QUrl("https://www.example.com/contact"), "网址", "https://www.example.com/contact"},
      {QUrl::fromLocalFile(Folder), "文件夹", Folder},
      {QUrl::fromLocalFile(Folder + "/help.html"), "文件", Folder + "/help.html"},
  };
  for (const auto& C : Cases) {
    const QString Text = NothingOpensText(C.Url);
    EXPECT_TRUE(Text.contains(QString::fromUtf8(C.Kind))) << Text.toStdString();
    EXPECT_TRUE(Text.endsWith(C.Named)) << Text.toStdString();
  }
}

// Each row builds its own application folder and reads the links from it. The two addresses are
// settled separately: in "English, help address set" the help comes from the ini file while the
// contact still falls to help.en.html. With the English page missing, both fall back to help.html.
TEST(HelpLinks, FollowTheInterfaceLanguageUnlessTheInstallationNamesAddresses) {
  using L = TTextLanguage;
  const struct {
    const char* Case;
    L Language;
    bool EnglishPage;
    const char* Ini;      // mevrano.ini, none when empty
    const char* Help;     // a file of Resource/, or an address
    const char* Contact;  // likewise; the page's "#contact" part when it is a file
  } Cases[] = {
      {"Chinese", L::Chinese, true, "", "help.html", "help.html"},
      {"English", L::English, true, "", "help.en.html", "help.en.html"},
      {"English, page missing", L::English, false, "", "help.html", "help.html"},
      {"English, help address set", L::English, true,
       "[Links]\nHelpOnline=https://help.example.org/en\n", "https://help.example.org/en",
       "help.en.html"},
      {"Chinese, both set", L::Chinese, true,
       "[Links]\nHelpOnline=https://help.example.org/\nContactUs=https://example.org/c\n",
       "https://help.example.org/", "https://example.org/c"},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Case);
    TTempFolder T;
    T.Write("Resource/help.html", "<html/>");
    if (C.EnglishPage) T.Write("Resource/help.en.html", "<html/>");
    // An empty Ini means that no file is written at all, so those rows test an installation
    // without mevrano.ini, not one with an empty file.
    if (*C.Ini) T.Write("mevrano.ini", C.Ini);
    const QString App = QString::fromStdString(T.Path()) + "/";
    // An https address is expected exactly as written, with no fragment even for the contact. A
    // page name becomes a file under Resource/, with "#contact" added for the contact only:
    // "help.html" gives .../Resource/help.html for the help and .../Resource/help.html#contact for
    // the contact.
    const auto Expected = [&](const char* Named, bool Contact) {
      if (QString(Named).startsWith("https:")) return QUrl(Named);
      QUrl Page = QUrl::fromLocalFile(App + "Resource/" + Named);
      if (Contact) Page.setFragment("contact");
      return Page;
    };
    const TInstallationLinks Links = ReadInstallationLinks(App, C.Language);
    EXPECT_EQ(Links.HelpOnline, Expected(C.Help, false));
    EXPECT_EQ(Links.ContactUs, Expected(C.Contact, true));
  }
}

// Returns an empty string when the command cannot be run. The shell may start even though ffmpeg
// is absent, so a valid pipe is not enough and the first line must be read as well. The unique_ptr
// calls pclose on both ways out.
std::string FfmpegCommandVersion() {
  std::unique_ptr<FILE, int (*)(FILE*)> Pipe(popen("ffmpeg -version 2>/dev/null", "r"), pclose);
  char Line[256] = {};
  if (!Pipe || !fgets(Line, sizeof Line, Pipe.get())) return {};
  // "ffmpeg version 5.1.4-0+deb12u1 Copyright ..."
  const std::string Text = Line;
  // In the sample line "version " begins at 7, so From is 15; the next space is at 30, and the 15
  // characters between them are "5.1.4-0+deb12u1".
  const auto From = Text.find("version ") + 8;
  return Text.substr(From, Text.find(' ', From) - From);
}

TEST(AboutBox, NamesTheProgramAndTheLibrariesItRunsWith) {
  const QString Text = AboutText(QUrl("https://www.example.com/contact"));
  EXPECT_TRUE(Text.startsWith(AppTitleText()));
  // The same FFmpeg release as the command-line tools of the same system.
  const std::string Ffmpeg = FfmpegCommandVersion();
  // An empty version would turn the next check into a search for "FFmpeg " alone, which proves
  // nothing about the release.
  ASSERT_FALSE(Ffmpeg.empty());
  EXPECT_TRUE(Text.contains(QString::fromStdString("FFmpeg " + Ffmpeg))) << Text.toStdString();
  // The major numbers are fixed here and the rest is left open. A build against an FFmpeg with
  // another libavcodec major, or against another major of Qt or SDL, needs these patterns changed.
  // The newlines around the Qt and SDL patterns require each to fill a line of its own.
  EXPECT_TRUE(Text.contains(QRegularExpression("libavcodec 59\\.\\d+\\.\\d+")));
  EXPECT_TRUE(Text.contains(QRegularExpression("\\nQt 6\\.\\d+\\.\\d+\\n")));
  EXPECT_TRUE(Text.contains(QRegularExpression("\\nSDL 2\\.\\d+\\.\\d+\\n")));
  EXPECT_TRUE(Text.contains("客户反馈: https://www.example.com/contact"));
  // For a contact page on this machine the whole contact line is left out, label included, not
  // just the path.
  const QString Local = AboutText(QUrl::fromLocalFile("/usr/share/mevrano/Resource/help.html"));
  EXPECT_FALSE(Local.contains("客户反馈")) << Local.toStdString();
  EXPECT_FALSE(Local.contains("/usr/share")) << Local.toStdString();
}

class DesktopWindow : public Desktop {
 protected:
  void SetUp() override {
    // The opener is in place before the window exists, and TearDown goes the other way round, so
    // the window never outlives the opener or its program folder.
    Desktop::SetUp();
    Program = std::make_unique<TProgramFolder>(
        std::vector<TTestCatalogue>{CatalogueOf("apple", "0", "Apple", 1)});
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
  }
  void TearDown() override {
    Main.reset();
    Program.reset();
    Desktop::TearDown();
  }
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMainApp> Main;
};

TEST_F(DesktopWindow, HelpContactAndAboutHandTheirPagesOverOrSaySo) {
  Main->Action(A::actHelpOnline)->trigger();
  Main->Action(A::actContactUs)->trigger();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_TRUE(Asked[0].toLocalFile().endsWith("Resource/help.html"));
  EXPECT_EQ(Asked[1].fragment(), QString("contact"));
  EXPECT_TRUE(Catcher.Messages.empty());

  // The about box opens nothing, and shows no path of this machine as the contact address.
  Main->Action(A::actAboutUs)->trigger();
  // Still the two addresses from the help and contact commands, so the about command asked the
  // desktop for nothing.
  EXPECT_EQ(Asked.size(), 2u);
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_TRUE(Catcher.Messages[0].Text.contains("FFmpeg"));
  EXPECT_FALSE(Catcher.Messages[0].Text.contains(Asked[1].toLocalFile()));

  Takes = false;
  Main->Action(A::actContactUs)->trigger();
  ASSERT_EQ(Asked.size(), 3u);
  ASSERT_EQ(Catcher.Messages.size(), 2u);
  // Message 0 is the about box, so the refused contact page is reported in message 1.
  // toLocalFile() drops the "#contact" part, leaving the plain path to look for.
  EXPECT_TRUE(Catcher.Messages[1].Text.contains(Asked[2].toLocalFile()));
}

TEST_F(DesktopWindow, AnEnglishStartOpensTheEnglishPage) {
  // The language is taken at the start: a window made after the pick.
  Main.reset();
  // The pick must be stored before the new window is made; the one from SetUp was built under the
  // Chinese desktop and would open help.html.
  RememberLanguage("en");
  Main = std::make_unique<TMainApp>();
  Main->Action(A::actHelpOnline)->trigger();
  Main->Action(A::actContactUs)->trigger();
  ASSERT_EQ(Asked.size(), 2u);
  EXPECT_TRUE(Asked[0].toLocalFile().endsWith("Resource/help.en.html"))
      << Asked[0].toString().toStdString();
  // Shows that the English page is present in the program folder, not merely named in the address.
  EXPECT_TRUE(QFile::exists(Asked[0].toLocalFile()));
  EXPECT_EQ(Asked[1].toLocalFile(), Asked[0].toLocalFile());
  EXPECT_EQ(Asked[1].fragment(), QString("contact"));
}

TEST_F(DesktopWindow, OutputFolderOpenButtonSaysWhenNothingOpensTheFolder) {
  const QString Folder = CtrlPanelFrm->edtOutputBro->text();
  // The folder must exist before the click, so that the refusal below is the only reason for the
  // box.
  ASSERT_TRUE(fs::is_directory(Folder.toStdString()));
  Takes = false;
  CtrlPanelFrm->btnOutputOpen->click();
  ASSERT_EQ(Asked.size(), 1u);
  EXPECT_EQ(Asked[0], QUrl::fromLocalFile(Folder));
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  // The expected text comes from the same function the program uses, so this checks that the box
  // is about this folder; the wording itself is covered by the NothingOpensText test.
  EXPECT_EQ(Catcher.Messages[0].Text, NothingOpensText(QUrl::fromLocalFile(Folder)));
}

}  // namespace
