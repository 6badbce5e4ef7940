// The main window under a real window manager (openbox on its own Xvfb display), where frames,
// placement and maximising are the window manager's: it comes back where it was left, start
// after start, and what it gains in size goes to the media list. Each start is a program of its
// own (this test program again, running one step); without Xvfb or openbox the tests skip.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

// Set in a child: the step it runs, and where it keeps its settings.
const char* const StepVariable = "MEVRANO_WM_STEP";
const char* const ConfigVariable = "MEVRANO_WM_CONFIG";
// How long a step waits at most for the window manager's answer (a loaded machine is slow).
constexpr int WaitMs = 60000;

bool Installed(const char* Tool) {
  return !QStandardPaths::findExecutable(QString::fromUtf8(Tool)).isEmpty();
}

// Xvfb on a display number it picks itself (so that tests never collide), with openbox on it.
class TManagedDisplay {
 public:
  TManagedDisplay() {
    int Ready[2];
    if (pipe(Ready) != 0) return;
    FXvfb = fork();
    if (FXvfb == 0) {
      close(Ready[0]);
      const std::string Fd = std::to_string(Ready[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", Fd.c_str(), "-screen", "0", "1920x1200x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(Ready[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string Number;
    char C;
    while (read(Ready[0], &C, 1) == 1 && C != '\n') Number += C;
    close(Ready[0]);
    if (Number.empty()) return;
    Name = ":" + Number;

    // openbox runs its start-up command once it manages the screen: that command opens the
    // fifo for writing, which is what the read below waits for.
    const std::string Fifo = FFolder.File("openbox-ready");
    if (mkfifo(Fifo.c_str(), 0600) != 0) return;
    FOpenbox = fork();
    if (FOpenbox == 0) {
      setenv("DISPLAY", Name.c_str(), 1);
      const std::string Startup = "sh -c 'echo ready > " + Fifo + "'";
      execlp("openbox", "openbox", "--sm-disable", "--startup", Startup.c_str(),
             static_cast<char*>(nullptr));
      _exit(127);
    }
    std::ifstream Wait(Fifo);
    std::string Word;
    Wait >> Word;
    Managed = Word == "ready";
  }
  ~TManagedDisplay() {
    for (pid_t P : {FOpenbox, FXvfb}) {
      if (P <= 0) continue;
      kill(P, SIGTERM);
      waitpid(P, nullptr, 0);
    }
  }
  std::string Name;
  bool Managed = false;

 private:
  TTempFolder FFolder;
  pid_t FXvfb = -1;
  pid_t FOpenbox = -1;
};

// What one start of the program reports: "KEY value..." lines.
struct TStepReport {
  int Exit = -1;
  QString Output;
  std::optional<QPoint> Pos;
  std::vector<int> ListWidths;
  std::vector<QPoint> ListAndLogHeights;
};

TStepReport RunStep(const TManagedDisplay& Display, const std::string& Config,
                    const QString& Step) {
  QProcess Child;
  QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
  Env.insert("DISPLAY", QString::fromStdString(Display.Name));
  Env.insert("QT_QPA_PLATFORM", "xcb");
  Env.insert(StepVariable, Step);
  Env.insert(ConfigVariable, QString::fromStdString(Config));
  Child.setProcessEnvironment(Env);
  Child.setProcessChannelMode(QProcess::MergedChannels);
  Child.start(QCoreApplication::applicationFilePath(),
              {"--gtest_filter=WindowManagerStep.Run", "--gtest_brief=1"});
  TStepReport R;
  if (!Child.waitForStarted(-1) || !Child.waitForFinished(-1)) return R;
  R.Exit = Child.exitCode();
  R.Output = QString::fromLocal8Bit(Child.readAll());
  for (const QString& Line : R.Output.split('\n')) {
    const QStringList W = Line.trimmed().split(' ');
    if (W.size() == 3 && W[0] == "AT") R.Pos = QPoint(W[1].toInt(), W[2].toInt());
    if (W.size() == 2 && W[0] == "LIST") R.ListWidths.push_back(W[1].toInt());
    if (W.size() == 3 && W[0] == "HEIGHTS")
      R.ListAndLogHeights.push_back(QPoint(W[1].toInt(), W[2].toInt()));
  }
  return R;
}

class WindowManager : public testing::Test {
 protected:
  void SetUp() override {
    if (!Installed("Xvfb") || !Installed("openbox") || !Installed("xwininfo") ||
        !Installed("xprop") || !Installed("wmctrl"))
      GTEST_SKIP() << "Xvfb, openbox, wmctrl, xwininfo and xprop are needed for these tests";
    Display = std::make_unique<TManagedDisplay>();
    ASSERT_TRUE(Display->Managed) << "openbox did not start on Xvfb";
  }
  std::unique_ptr<TManagedDisplay> Display;
  TTempFolder Config;
};

TEST_F(WindowManager, TenStartsInARowComeBackWhereTheWindowWasMoved) {
  const TStepReport Moved = RunStep(*Display, Config.Path(), "move 120 90");
  ASSERT_EQ(Moved.Exit, 0) << Moved.Output.toStdString();
  ASSERT_TRUE(Moved.Pos) << Moved.Output.toStdString();
  EXPECT_EQ(*Moved.Pos, QPoint(120, 90)) << Moved.Output.toStdString();
  for (int Start = 1; Start <= 10; ++Start) {
    const TStepReport Again = RunStep(*Display, Config.Path(), "start");
    ASSERT_EQ(Again.Exit, 0) << Again.Output.toStdString();
    ASSERT_TRUE(Again.Pos) << Again.Output.toStdString();
    EXPECT_LE(std::abs(Again.Pos->x() - 120), 2) << "start " << Start;
    EXPECT_LE(std::abs(Again.Pos->y() - 90), 2) << "start " << Start << Again.Output.toStdString();
  }
}

TEST_F(WindowManager, ResizingAndMaximisingGrowTheList) {
  const TStepReport Grown = RunStep(*Display, Config.Path(), "grow");
  ASSERT_EQ(Grown.Exit, 0) << Grown.Output.toStdString();
  // At the design size, at 1600x1000, maximised on the 1920-pixel screen.
  ASSERT_EQ(Grown.ListWidths.size(), 3u) << Grown.Output.toStdString();
  EXPECT_GT(Grown.ListWidths[1], Grown.ListWidths[0] + 300);
  EXPECT_GT(Grown.ListWidths[2], Grown.ListWidths[1] + 200);
  // Taller: the list grows most, the log below it a little.
  ASSERT_EQ(Grown.ListAndLogHeights.size(), 3u);
  for (int I : {1, 2}) {
    EXPECT_GT(Grown.ListAndLogHeights[I].x(), Grown.ListAndLogHeights[I - 1].x() + 100) << I;
    EXPECT_GT(Grown.ListAndLogHeights[I].y(), Grown.ListAndLogHeights[I - 1].y()) << I;
  }
}

// What the X server says of Window (the window manager's word, where Qt may know only what it
// asked for): the tool's output for the window.
QString AskX(const char* Tool, QWidget& Window, const QStringList& More = {}) {
  QProcess Ask;
  Ask.start(Tool, QStringList{"-id", QString::number(Window.winId())} + More);
  if (!Ask.waitForFinished(-1)) return QString();
  return QString::fromLatin1(Ask.readAllStandardOutput());
}

// The frame's left and top edges as the window manager states them; none while unframed.
std::optional<QPoint> FrameEdges(QWidget& Window) {
  // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
  const QString Said = AskX("xprop", Window, {"_NET_FRAME_EXTENTS"}).section('=', 1);
  const QStringList Edges = Said.split(',');
  if (Edges.size() != 4) return std::nullopt;
  return QPoint(Edges[0].trimmed().toInt(), Edges[2].trimmed().toInt());
}

// Where the window's frame is: the window placed inside it, less the frame's edges.
QPoint FramePlace(QWidget& Window) {
  QPoint Client;
  for (const QString& Line : AskX("xwininfo", Window).split('\n')) {
    const QString T = Line.trimmed();
    if (T.startsWith("Absolute upper-left X:")) Client.setX(T.section(':', 1).toInt());
    if (T.startsWith("Absolute upper-left Y:")) Client.setY(T.section(':', 1).toInt());
  }
  return Client - FrameEdges(Window).value_or(QPoint());
}

// One start of the program in a child, on the managed display: shown, framed by the window
// manager, then the step, then closed as the close button closes it.
TEST(WindowManagerStep, Run) {
  const char* Step = std::getenv(StepVariable);
  if (!Step) GTEST_SKIP() << "runs only as a step of the window manager tests";
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  // The settings outlive the start: they are the parent's.
  setenv("XDG_CONFIG_HOME", std::getenv(ConfigVariable), 1);
  TMainApp Main;
  Main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main, WaitMs));
  // Framed: the window manager has put it in a frame (and placed it before showing it).
  ASSERT_TRUE(QTest::qWaitFor([&] { return FrameEdges(Main).has_value(); }, WaitMs));
  const QStringList Words = QString::fromUtf8(Step).split(' ');
  auto ListWidth = [] {
    printf("LIST %d\n", VideoListFrm->width());
    printf("HEIGHTS %d %d\n", VideoListFrm->height(), CtrlPanelFrm->mmoLog->height());
  };
  if (Words[0] == "move") {
    const QPoint Target(Words[1].toInt(), Words[2].toInt());
    // As a user moves it: through the window manager, the frame's corner there.
    QProcess::execute("wmctrl", {"-i", "-r", QString::number(Main.winId()), "-e",
                                 QString("1,%1,%2,-1,-1").arg(Target.x()).arg(Target.y())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return FramePlace(Main) == Target; }, WaitMs))
        << FramePlace(Main).x() << "," << FramePlace(Main).y();
    // Qt hears of the move after the X server has made it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main.pos() == Target; }, WaitMs))
        << Main.pos().x() << "," << Main.pos().y();
  } else if (Words[0] == "grow") {
    ListWidth();
    Main.resize(1600, 1000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Main.size() == QSize(1600, 1000); }, WaitMs));
    QCoreApplication::processEvents();
    ListWidth();
    const QSize Before = Main.size();
    Main.showMaximized();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return Main.isMaximized() && Main.size() != Before; }, WaitMs));
    QCoreApplication::processEvents();
    ListWidth();
  }
  printf("AT %d %d\n", FramePlace(Main).x(), FramePlace(Main).y());
  fflush(stdout);
  Main.close();
}

}  // namespace
