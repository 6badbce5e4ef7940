// The desktop program's command line: --help and --version answer without a display (run as a
// user would, with DISPLAY and WAYLAND_DISPLAY unset), an unknown option is refused, and the
// files and folders named are what the window adds.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <string>
#include <vector>

#include "app/UnitCommandLine.h"

namespace {

struct TRun {
  int Code;
  QString Out;
  QString Err;
};

TRun RunWithoutDisplay(const QStringList& Arguments) {
  QProcess P;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  for (const char* Name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) Env.remove(Name);
  Env.insert("LANG", "C.UTF-8");
  Env.insert("LC_ALL", "C.UTF-8");
  P.setProcessEnvironment(Env);
  P.start(MEVRANO_BUILD_DIR "/mevrano", Arguments);
  if (!P.waitForFinished(60000)) return {-1, {}, "did not end"};
  return {P.exitStatus() == QProcess::NormalExit ? P.exitCode() : -2,
          QString::fromUtf8(P.readAllStandardOutput()),
          QString::fromUtf8(P.readAllStandardError())};
}

TEST(CommandLine, HelpAndVersionAnswerWithoutADisplay) {
  const TRun Help = RunWithoutDisplay({"--help"});
  EXPECT_EQ(Help.Code, 0) << Help.Err.toStdString();
  EXPECT_TRUE(Help.Out.startsWith("Usage: ") &&
              Help.Out.section('\n', 0, 0).endsWith("mevrano [options] [FILE|FOLDER...]"))
      << Help.Out.toStdString();
  for (const char* Option : {"--preview-play <FILE>", "--new-window", "--version", "--help"})
    EXPECT_TRUE(Help.Out.contains(Option)) << Option;
  const TRun Version = RunWithoutDisplay({"--version"});
  EXPECT_EQ(Version.Code, 0) << Version.Err.toStdString();
  EXPECT_EQ(Version.Out, QString("mevrano " MEVRANO_VERSION_TEXT "\n"));
  // Qt's own options before ours do not hide --help.
  EXPECT_EQ(RunWithoutDisplay({"-platform", "offscreen", "-h"}).Code, 0);
}

TEST(CommandLine, AnUnknownOptionIsRefusedBeforeTheWindow) {
  const TRun Wrong = RunWithoutDisplay({"--frobnicate"});
  EXPECT_EQ(Wrong.Code, 2);
  // It ends at the option, not at the missing display.
  EXPECT_TRUE(Wrong.Err.contains("frobnicate")) << Wrong.Err.toStdString();
}

TEST(CommandLine, FilesFoldersAndThePreviewSwitch) {
  struct TCase {
    QStringList Arguments;
    std::vector<std::string> Paths;
    QString PreviewPlay;
    bool Error;
  } const Cases[] = {
      {{"mevrano"}, {}, "", false},
      {{"mevrano", "a.mp4", "/media/clips"}, {"a.mp4", "/media/clips"}, "", false},
      {{"mevrano", "--preview-play", "/tmp/a b.mp4"}, {}, "/tmp/a b.mp4", false},
      // after "--", a name that starts with a dash is a file
      {{"mevrano", "--", "-odd.mp4"}, {"-odd.mp4"}, "", false},
      {{"mevrano", "--preview-play"}, {}, "", true},
      {{"mevrano", "-x", "a.mp4"}, {}, "", true},
      // Qt's own options are QApplication's business, not an error
      {{"mevrano", "-platform", "offscreen", "-reverse", "a.mp4"}, {"a.mp4"}, "", false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Arguments.join(' ').toStdString());
    const TDesktopCommandLine Line = ParseDesktopCommandLine(C.Arguments);
    EXPECT_EQ(!Line.Error.isEmpty(), C.Error) << Line.Error.toStdString();
    if (C.Error) continue;
    EXPECT_EQ(Line.Paths, C.Paths);
    EXPECT_EQ(Line.PreviewPlay, C.PreviewPlay);
  }
}

// The names the window adds keep their bytes (a GBK name on a UTF-8 desktop still opens), and
// options with their values are no names.
TEST(CommandLine, PathsAreTheWordsThatAreNoOptionsAsBytes) {
  using V = std::vector<std::string>;
  const std::pair<V, V> Cases[] = {
      {{}, {}},
      {{"a.mp4", "\xC4\xE3\xBA\xC3.mp4", "-"}, {"a.mp4", "\xC4\xE3\xBA\xC3.mp4", "-"}},
      {{"--preview-play", "x.mp4", "a.mp4"}, {"a.mp4"}},
      {{"--preview-play=x.mp4", "a.mp4"}, {"a.mp4"}},
      {{"a.mp4", "--", "--preview-play", "-b.mp4"}, {"a.mp4", "--preview-play", "-b.mp4"}},
      {{"--new-window", "a.mp4"}, {"a.mp4"}},
  };
  for (const auto& [Words, Paths] : Cases) EXPECT_EQ(DesktopPathArguments(Words), Paths);
}

}  // namespace
