// The kept list across a killed program: a window killed with SIGKILL comes back with its rows,
// profiles, trim and watermark (font included) and converts them to the same outputs; a window
// killed during a run leaves unfinished outputs that the next start removes, exactly those; a
// second start hands its file to the running window and ends with 0, a stale socket blocks no
// start, and --new-window runs a window of its own; bad state files give one line and a clean
// start, and stay on disk as ".bad".
//
// The killed windows are this test program started again as a child (SessionChild, disabled in
// the suite), which builds its list, waits until the list has landed on disk, says "ready" and
// waits to be killed.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileSystemWatcher>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QProcess>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/AppStartup.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitListRestore.h"
#include "app/UnitListSaver.h"
#include "app/UnitSingleWindow.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "common/TrackFixtures.h"
#include "conversion/SavedList.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamAudio.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

using A = TMainAction;

std::string ReadAll(const std::string& Path) {
  std::ifstream In(Path, std::ios::binary);
  std::stringstream S;
  S << In.rdbuf();
  return S.str();
}

std::string StateDir() { return std::string(std::getenv("XDG_STATE_HOME")) + "/mevrano"; }
std::string ListFile() { return StateDir() + "/list.json"; }

TSavedList ReadSavedList(const std::string& File = ListFile()) {
  TSavedList L;
  EXPECT_EQ(SavedListFromJson(QByteArray::fromStdString(ReadAll(File)), L), TSavedListError::None);
  return L;
}

std::vector<std::string> RecordedOutputs() {
  std::vector<std::string> Files;
  const QJsonObject Root =
      QJsonDocument::fromJson(QByteArray::fromStdString(ReadAll(StateDir() + "/outputs.json")))
          .object();
  for (const QJsonValue& V : Root.value("writing").toArray())
    Files.push_back(V.toObject().value("file").toString().toStdString());
  return Files;
}

std::vector<std::string> LogLines() {
  std::vector<std::string> Lines;
  if (!CtrlPanelFrm) return Lines;
  for (const QString& L : CtrlPanelFrm->LogText().split('\n')) Lines.push_back(L.toStdString());
  return Lines;
}

int LinesStartingWith(const std::string& Prefix) {
  int N = 0;
  for (const std::string& L : LogLines()) N += L.rfind(Prefix, 0) == 0;
  return N;
}

const TProfileList& Profiles() { return *PfDataAdapter->FindCatalogProfiles("apple"); }

// A user's press on a row, then the profile chosen for the selection.
void GiveProfile(TVidoeItemFrm* Row, int Profile) {
  VideoListFrm->ClickItem(Row->ItemName(), Qt::NoModifier, &Row->Info());
  PfDataAdapter->SetCurrentProfile(Profiles()[Profile].get());
}

void GiveTrim(TVidoeItemFrm* Row) {
  VideoListFrm->ClickItem(Row->ItemName(), Qt::NoModifier, &Row->Info());
  Row->Info().DurationEft =
      std::make_unique<TDurationEft>(TDurationEft{true, 300000, 10, 1000000, 40});
  VideoListFrm->SetEffectMark(true);  // as after the effects editor closed
}

TWarterMarkEft TestWaterMark() {
  TWarterMarkEft W;
  W.Applied = true;
  W.Text = "Mevrano 水印";
  W.LeftPercent = 10;
  W.TopPercent = 20;
  W.FontName = "WenQuanYi Micro Hei";
  W.FontSize = 16;
  W.FontColor = 0x00FFFF;
  W.FontStyle = {TFontStyle::Bold, TFontStyle::Underline};
  return W;
}

void GiveWaterMark(TVidoeItemFrm* Row) {
  VideoListFrm->ClickItem(Row->ItemName(), Qt::NoModifier, &Row->Info());
  Row->Info().WaterMarkEft = std::make_unique<TWarterMarkEft>(TestWaterMark());
  VideoListFrm->SetEffectMark(true);
}

// Converts every row; Then runs when the run has ended.
void ConvertAll(TMainApp& Main, std::function<void()> Then) {
  auto Before = VideoListFrm->OnRunEnded;
  VideoListFrm->OnRunEnded = [Before, Then](const TRunTally& T, bool Stopped) {
    if (Before) Before(T, Stopped);
    Then();
  };
  VideoListFrm->SelectAll();
  Main.Action(A::actConvert)->trigger();
}

// Says "ready" once a save has landed that Done accepts.
void ReadyWhenSaved(TListSaver& Saver, std::function<bool()> Done) {
  Saver.OnSaved = [Done](bool Ok, const QString&) {
    if (!Ok || !Done()) return;
    std::printf("ready\n");
    std::fflush(stdout);
  };
  Saver.SaveNow();
}

// Put first in a window's OnRunning: a fatal failure there ends the window's loop, which would
// otherwise wait for an end that never comes.
struct TEndOnFatalFailure {
  ~TEndOnFatalFailure() {
    if (testing::Test::HasFatalFailure()) QCoreApplication::exit(1);
  }
};

std::vector<std::string> ClipsFromEnvironment() {
  std::vector<std::string> Clips;
  std::stringstream S(std::getenv("MEVRANO_SESSION_CLIPS"));
  for (std::string Line; std::getline(S, Line);)
    if (!Line.empty()) Clips.push_back(Line);
  return Clips;
}

// The killed window's part: "prepare" gives three rows a profile each, one a trim and one a
// watermark, converts them and waits; "run" starts converting three rows and pauses the run once
// the short one has finished, so the two others stay unfinished.
void ChildScenario(const std::string& Which, TMainApp& Main, TListSaver& Saver) {
  ASSERT_EQ(VideoListFrm->RowCount(), 3);
  TVidoeItemFrm* Rows[] = {VideoListFrm->RowAt(0), VideoListFrm->RowAt(1), VideoListFrm->RowAt(2)};
  if (Which == "prepare") {
    for (int I = 0; I < 3; ++I) GiveProfile(Rows[I], I);
    GiveTrim(Rows[0]);
    GiveWaterMark(Rows[1]);
    ConvertAll(Main, [&Saver] {
      ReadyWhenSaved(Saver, [] {
        const TSavedList L = ReadSavedList();
        return L.Items.size() == 3 &&
               std::all_of(L.Items.begin(), L.Items.end(),
                           [](const TSavedItem& I) { return I.State == TSavedState::Finished; });
      });
    });
    return;
  }
  for (TVidoeItemFrm* Row : Rows) GiveProfile(Row, 0);
  auto Before = VideoListFrm->Watch.TaskEnded;
  VideoListFrm->Watch.TaskEnded = [Before, &Main, &Saver](const TVidoeItemFrm& Row, bool Finished) {
    Before(Row, Finished);
    if (!Finished) return;
    Main.Action(A::actCvtPause)->trigger();
    ReadyWhenSaved(Saver, [] {
      const TSavedList L = ReadSavedList();
      const auto FinishedRows = std::count_if(L.Items.begin(), L.Items.end(), [](const auto& I) {
        return I.State == TSavedState::Finished;
      });
      return FinishedRows == 1 && RecordedOutputs().size() == 2;
    });
  };
  ConvertAll(Main, [] { ADD_FAILURE() << "the run ended before it was killed"; });
}

// The environment of a user whose program can be killed: state and runtime folders of the test.
class Session : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Media = new TTempFolder;
    for (const char* Name : {"a.mkv", "b.mkv", "c.mkv"})
      ASSERT_TRUE(MakeClip(Media->File(Name), 64, 48, 2));
    ASSERT_TRUE(MakeClip(Media->File("b.avi"), 64, 48, 1));
    ASSERT_TRUE(MakeTwoTrackFilm(Media->File("film.mkv")));
  }
  static void TearDownTestSuite() {
    delete Media;
    Media = nullptr;
  }
  void SetUp() override {
    Program = std::make_unique<TProgramFolder>(
        std::vector<TTestCatalogue>{CatalogueOf("apple", "1", "Apple", 3)});
    fs::create_directories(Program->Folder() / "run");
    chmod((Program->Folder() / "run").c_str(), 0700);
    Keep("XDG_STATE_HOME", Program->Folder() / "state");
    Keep("XDG_RUNTIME_DIR", Program->Folder() / "run");
    // Chinese texts in the log whatever the machine's language.
    Keep("LANG", "zh_CN.UTF-8");
  }
  void TearDown() override {
    for (auto& [Name, Old] : FOld)
      if (Old)
        setenv(Name.c_str(), Old->c_str(), 1);
      else
        unsetenv(Name.c_str());
    Program.reset();
  }
  void Keep(const std::string& Name, const std::string& Value) {
    const char* Old = std::getenv(Name.c_str());
    FOld.emplace_back(Name, Old ? std::optional<std::string>(Old) : std::nullopt);
    setenv(Name.c_str(), Value.c_str(), 1);
  }

  static TStartupOptions Options() {
    TStartupOptions O;
    O.PauseMs = 0;
    O.FadeMs = 0;
    O.KeepList = true;
    O.SingleWindow = true;
    return O;
  }

  // Starts this program as a killed-to-be window, and returns once it said "ready".
  void StartChild(QProcess& Child, const std::string& Which,
                  const std::vector<std::string>& Clips) {
    std::string List;
    for (const std::string& C : Clips) List += C + "\n";
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    Env.insert("MEVRANO_SESSION_CHILD", QString::fromStdString(Which));
    Env.insert("MEVRANO_SESSION_CLIPS", QString::fromStdString(List));
    Child.setProcessEnvironment(Env);
    Child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    Child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_also_run_disabled_tests", "--gtest_filter=SessionChild.DISABLED_Window"});
    ASSERT_TRUE(Child.waitForStarted());
    QByteArray Out;
    while (!Out.contains("ready\n")) {
      // The child's own failures end it: then there is nothing more to wait for.
      ASSERT_TRUE(Child.waitForReadyRead(240000)) << "child said: " << Out.toStdString();
      Out += Child.readAllStandardOutput();
    }
  }
  static void Kill(QProcess& Child) {
    Child.kill();  // SIGKILL: nothing of the program runs any more
    ASSERT_TRUE(Child.waitForFinished());
    EXPECT_EQ(Child.exitStatus(), QProcess::CrashExit);
  }

  static TTempFolder* Media;
  std::unique_ptr<TProgramFolder> Program;
  std::vector<std::pair<std::string, std::optional<std::string>>> FOld;
};
TTempFolder* Session::Media = nullptr;

struct TOutputFacts {
  double Seconds = 0;
  std::string Size;
  std::vector<unsigned char> Picture;  // a grey picture from the middle
};

TOutputFacts FactsOf(const std::string& File, const TTempFolder& Work) {
  TOutputFacts F;
  const std::string Info = Work / "info.txt";
  std::string Cmd =
      "ffprobe -v error -select_streams v:0 -show_entries stream=width,height:format=duration "
      "-of default=nw=1 \"" +
      File + "\" > \"" + Info + "\"";
  EXPECT_EQ(std::system(Cmd.c_str()), 0);
  std::stringstream S(ReadAll(Info));
  for (std::string Line; std::getline(S, Line);) {
    if (Line.rfind("duration=", 0) == 0) F.Seconds = std::stod(Line.substr(9));
    if (Line.rfind("width=", 0) == 0) F.Size = Line.substr(6) + F.Size;
    if (Line.rfind("height=", 0) == 0) F.Size += "x" + Line.substr(7);
  }
  EXPECT_TRUE(RunFfmpeg("-ss 0.4 -i \"" + File + "\" -frames:v 1 -f rawvideo -pix_fmt gray",
                        Work / "frame.raw"));
  const std::string Raw = ReadAll(Work / "frame.raw");
  F.Picture.assign(Raw.begin(), Raw.end());
  return F;
}

double MeanDifference(const std::vector<unsigned char>& A, const std::vector<unsigned char>& B) {
  if (A.size() != B.size() || A.empty()) return 255;
  double Sum = 0;
  for (size_t I = 0; I < A.size(); ++I) Sum += std::abs(int(A[I]) - int(B[I]));
  return Sum / A.size();
}

}  // namespace

TEST(SessionChild, DISABLED_Window) {
  const char* Which = std::getenv("MEVRANO_SESSION_CHILD");
  ASSERT_TRUE(Which);
  TMessageCatcher Catcher;
  TStartupOptions O;
  O.PauseMs = 0;
  O.FadeMs = 0;
  O.KeepList = true;
  O.SingleWindow = true;
  O.Paths = ClipsFromEnvironment();
  TListSaver* Saver = nullptr;
  O.OnListSaver = [&](TListSaver& S) { Saver = &S; };
  O.OnRunning = [&](TMainApp& Main) {
    TEndOnFatalFailure Guard;
    ASSERT_TRUE(Saver);
    ChildScenario(Which, Main, *Saver);
  };
  RunMevrano(*qApp, O);
}

TEST_F(Session, AKilledWindowComesBackWithItsRowsAndConvertsThemAlike) {
  const std::vector<std::string> Clips = {Media->File("a.mkv"), Media->File("b.mkv"),
                                          Media->File("c.mkv")};
  QProcess Child;
  StartChild(Child, "prepare", Clips);
  Kill(Child);
  // The killed window's socket is still there, and answers nobody.
  ASSERT_TRUE(fs::exists(WindowSocketPath().toStdString()));
  const TSavedList Before = ReadSavedList();
  ASSERT_EQ(Before.Items.size(), 3u);

  TMessageCatcher Catcher(true);
  TListSaver* Saver = nullptr;
  bool Ran = false;
  TStartupOptions O = Options();
  O.OnListSaver = [&](TListSaver& S) { Saver = &S; };
  O.OnRunning = [&](TMainApp& Main) {
    TEndOnFatalFailure Guard;
    Ran = true;
    ASSERT_EQ(Catcher.Messages.size(), 1u);
    EXPECT_EQ(Catcher.Messages[0].Text, QString::fromUtf8(RestoreQuestion));
    ASSERT_EQ(VideoListFrm->RowCount(), 3);
    // Each row as it was: its file in its place, its profile, its effects, its state.
    for (int I = 0; I < 3; ++I) {
      const TVidoeItemFrm* Row = VideoListFrm->RowAt(I);
      EXPECT_EQ(Row->Info().FilePath, Before.Items[I].FilePath);
      EXPECT_EQ(Row->Info().Profile, Profiles()[I].get()) << I;
      EXPECT_EQ(Row->lblProfileName->text().toStdString(), Profiles()[I]->FullName);
      EXPECT_EQ(Row->lblStatu->text(), QString("转换完成"));
    }
    const TMediaInfo& Trimmed = VideoListFrm->RowAt(0)->Info();
    ASSERT_TRUE(Trimmed.DurationEft);
    EXPECT_TRUE(Trimmed.DurationEft->Applied);
    EXPECT_EQ(Trimmed.DurationEft->StartTime, 300000);
    EXPECT_EQ(Trimmed.DurationEft->DurationTime, 1000000);
    const TMediaInfo& Marked = VideoListFrm->RowAt(1)->Info();
    ASSERT_TRUE(Marked.WaterMarkEft);
    const TWarterMarkEft Expected = TestWaterMark();
    EXPECT_EQ(Marked.WaterMarkEft->Text, Expected.Text);
    EXPECT_EQ(Marked.WaterMarkEft->FontName, Expected.FontName);
    EXPECT_EQ(Marked.WaterMarkEft->FontSize, Expected.FontSize);
    EXPECT_EQ(Marked.WaterMarkEft->FontColor, Expected.FontColor);
    EXPECT_EQ(Marked.WaterMarkEft->FontStyle, Expected.FontStyle);
    EXPECT_FALSE(VideoListFrm->RowAt(2)->Info().WaterMarkEft);
    ConvertAll(Main, [] { QCoreApplication::exit(0); });
  };
  EXPECT_EQ(RunMevrano(*qApp, O), 0);
  ASSERT_TRUE(Ran) << "the stale socket stopped the start";

  // The same outputs as before the kill: length (the trim), size and pictures (the watermark).
  const TSavedList After = ReadSavedList();
  EXPECT_TRUE(After.Closed);  // a normal end: nothing is offered at the next start
  ASSERT_EQ(After.Items.size(), 3u);
  TTempFolder Work;
  for (int I = 0; I < 3; ++I) {
    ASSERT_EQ(After.Items[I].State, TSavedState::Finished);
    ASSERT_NE(After.Items[I].OutputFile, Before.Items[I].OutputFile);
    const TOutputFacts Old = FactsOf(Before.Items[I].OutputFile, Work);
    const TOutputFacts New = FactsOf(After.Items[I].OutputFile, Work);
    EXPECT_NEAR(New.Seconds, Old.Seconds, 0.05) << I;
    EXPECT_EQ(New.Size, Old.Size) << I;
    EXPECT_LT(MeanDifference(New.Picture, Old.Picture), 2.0) << I;
  }
  EXPECT_NEAR(FactsOf(After.Items[0].OutputFile, Work).Seconds, 1.0, 0.1);  // trimmed
  // The watermark is in the picture: the marked output differs from its source's conversion.
  const TOutputFacts Marked = FactsOf(After.Items[1].OutputFile, Work);
  const TOutputFacts Plain = FactsOf(After.Items[2].OutputFile, Work);
  EXPECT_GT(MeanDifference(Marked.Picture, Plain.Picture), 0.5);
}

TEST_F(Session, AWindowKilledDuringARunLeavesOnlyItsUnfinishedOutputsToRemove) {
  TTempFolder Clips;
  ASSERT_TRUE(MakeClip(Clips / "short.mkv", 64, 48, 1));
  for (const char* Name : {"long1.mkv", "long2.mkv"})
    ASSERT_TRUE(
        RunFfmpeg("-f lavfi -i testsrc=size=320x240:rate=25:duration=60 -f lavfi -i "
                  "sine=duration=60 -pix_fmt yuv420p -shortest",
                  Clips / Name));
  QProcess Child;
  StartChild(Child, "run", {Clips / "long1.mkv", Clips / "long2.mkv", Clips / "short.mkv"});
  Kill(Child);

  const TSavedList Killed = ReadSavedList();
  std::string Finished;
  for (const TSavedItem& I : Killed.Items)
    if (I.State == TSavedState::Finished) Finished = I.OutputFile;
  const std::vector<std::string> Unfinished = RecordedOutputs();
  ASSERT_FALSE(Finished.empty());
  ASSERT_EQ(Unfinished.size(), 2u);
  for (const std::string& F : Unfinished) ASSERT_TRUE(fs::exists(F)) << F;
  // Someone else's file with a name one letter away from an unfinished one.
  std::string Similar = Unfinished[0];
  const size_t Dot = Similar.rfind('.');
  Similar[Dot - 1] = Similar[Dot - 1] == 'A' ? 'B' : 'A';
  { std::ofstream(Similar) << "not ours"; }

  TMessageCatcher Catcher(true);
  bool Ran = false;
  TStartupOptions O = Options();
  O.OnRunning = [&](TMainApp&) {
    TEndOnFatalFailure Guard;
    Ran = true;
    // One line per removed output, naming it.
    for (const std::string& F : Unfinished)
      EXPECT_EQ(LinesStartingWith("已删除上次未完成的输出文件: " + F), 1) << F;
    EXPECT_EQ(LinesStartingWith("已删除上次未完成的输出文件"), 2);
    ASSERT_EQ(VideoListFrm->RowCount(), 3);
    // The finished row shows so; those cut off are ready to convert again.
    int Done = 0, Ready = 0;
    for (int I = 0; I < 3; ++I) {
      const QString State = VideoListFrm->RowAt(I)->lblStatu->text();
      Done += State == "转换完成";
      Ready += State == "未转换";
      EXPECT_FALSE(VideoListFrm->RowAt(I)->Info().Converting);
    }
    EXPECT_EQ(Done, 1);
    EXPECT_EQ(Ready, 2);
    QCoreApplication::exit(0);
  };
  EXPECT_EQ(RunMevrano(*qApp, O), 0);
  ASSERT_TRUE(Ran);
  for (const std::string& F : Unfinished) EXPECT_FALSE(fs::exists(F)) << F;
  EXPECT_TRUE(fs::exists(Finished));
  EXPECT_EQ(ReadAll(Similar), "not ours");
  EXPECT_TRUE(RecordedOutputs().empty());
}

TEST_F(Session, ASecondStartHandsItsFileToTheRunningWindow) {
  TMessageCatcher Catcher(true);
  const std::string Program = std::string(MEVRANO_BUILD_DIR) + "/mevrano";
  int SecondCode = -1;
  QProcess::ExitStatus SecondStatus = QProcess::CrashExit;
  int WindowsAfter = 0;
  std::string HandedName;
  bool OwnWindowListed = false;
  int RowsAfterNewWindow = -1;

  TStartupOptions O = Options();
  O.Paths = {Media->File("a.mkv")};
  QProcess Second, Third;
  QFileSystemWatcher Watcher;
  O.OnRunning = [&](TMainApp&) {
    TEndOnFatalFailure Guard;
    // A relative name, from the second start's own working folder.
    Second.setWorkingDirectory(QString::fromStdString(Media->Path()));
    QObject::connect(&Second, &QProcess::finished, [&](int Code, QProcess::ExitStatus Status) {
      SecondCode = Code;
      SecondStatus = Status;
      for (QWidget* W : QApplication::topLevelWidgets())
        WindowsAfter += qobject_cast<TMainApp*>(W) != nullptr;
      if (VideoListFrm->RowCount() == 2) HandedName = VideoListFrm->RowAt(1)->Info().FileName;
      // --new-window: a window of its own, which keeps a list of its own (slot 2).
      Watcher.addPath(QString::fromStdString(StateDir()));
      QObject::connect(&Watcher, &QFileSystemWatcher::directoryChanged, [&] {
        if (OwnWindowListed || !fs::exists(StateDir() + "/list-2.json")) return;
        OwnWindowListed = true;
        RowsAfterNewWindow = VideoListFrm->RowCount();
        Third.kill();
        Third.waitForFinished();
        QCoreApplication::exit(0);
      });
      Third.start(QString::fromStdString(Program), {"--new-window", Media->File("c.mkv").c_str()});
    });
    Second.start(QString::fromStdString(Program), {"b.avi"});
  };
  EXPECT_EQ(RunMevrano(*qApp, O), 0);
  EXPECT_EQ(SecondStatus, QProcess::NormalExit);
  EXPECT_EQ(SecondCode, 0);
  EXPECT_EQ(WindowsAfter, 1);
  EXPECT_EQ(HandedName, "b.avi");
  EXPECT_TRUE(OwnWindowListed);
  EXPECT_EQ(RowsAfterNewWindow, 2);  // the new window's file stayed in the new window
}

TEST_F(Session, BadStateFilesGiveOneLineAndACleanStartAndAreKept) {
  auto ListOf = [](std::vector<std::string> Files, bool Closed = false) {
    TSavedList L;
    L.Closed = Closed;
    for (const std::string& F : Files) L.Items.push_back(TSavedItem{F});
    return SavedListToJson(L).toStdString();
  };
  const std::string Good = ListOf({Media->File("a.mkv"), Media->File("b.mkv")});
  std::string Random(3000, '\0');
  std::mt19937 Gen(11);
  for (char& C : Random) C = static_cast<char>(Gen());
  std::string Future = Good;
  Future.replace(Future.find("\"version\": 1"), 12, "\"version\": 9");
  const std::string Missing = Media->File("gone.mkv");

  const struct {
    const char* Name;
    std::string Bytes;
    bool Bad;          // kept aside as .bad, one line
    int Asked;         // the restore question
    int Rows;          // restored
    int MissingLines;  // a line per missing source
  } Cases[] = {
      {"empty", "", true, 0, 0, 0},
      {"truncated", Good.substr(0, Good.size() / 2), true, 0, 0, 0},
      {"random bytes", Random, true, 0, 0, 0},
      {"future version", Future, true, 0, 0, 0},
      {"a source gone", ListOf({Media->File("a.mkv"), Missing}), false, 1, 1, 1},
      {"every source gone", ListOf({Missing, Missing + "2"}), false, 0, 0, 2},
      {"closed normally", ListOf({Media->File("a.mkv")}, true), false, 0, 0, 0},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    fs::remove_all(StateDir());
    fs::create_directories(StateDir());
    { std::ofstream(ListFile(), std::ios::binary) << C.Bytes; }
    TMessageCatcher Catcher(true);
    int Rows = -1, BadLines = -1, MissingLines = -1;
    TStartupOptions O = Options();
    O.OnRunning = [&](TMainApp&) {
      TEndOnFatalFailure Guard;
      Rows = VideoListFrm->RowCount();
      BadLines = LinesStartingWith("***上次的列表无法读取");
      MissingLines = LinesStartingWith("***上次列表中的文件已不存在");
      QCoreApplication::exit(0);
    };
    EXPECT_EQ(RunMevrano(*qApp, O), 0);
    EXPECT_EQ(static_cast<int>(Catcher.Messages.size()), C.Asked);
    EXPECT_EQ(Rows, C.Rows);
    EXPECT_EQ(BadLines, C.Bad ? 1 : 0);
    EXPECT_EQ(MissingLines, C.MissingLines);
    EXPECT_EQ(fs::exists(ListFile() + ".bad"), C.Bad);
    if (C.Bad) EXPECT_EQ(ReadAll(ListFile() + ".bad"), C.Bytes);
    // The next list is a good one again.
    EXPECT_TRUE(ReadSavedList().Closed);
  }
}

// Some settings are changed by the parameter pages without telling the list (the volume list is
// one): the list is compared with its last save every second, so they are kept too.
TEST_F(Session, ASettingChangedWithoutTellingTheListIsKeptToo) {
  TMessageCatcher Catcher(true);
  TStartupOptions O = Options();
  O.Paths = {Media->File("a.mkv")};
  TListSaver* Saver = nullptr;
  int Wanted = 0;
  int Saved = -1;
  O.OnListSaver = [&](TListSaver& S) { Saver = &S; };
  O.OnRunning = [&](TMainApp&) {
    TEndOnFatalFailure Guard;
    GiveProfile(VideoListFrm->RowAt(0), 0);
    // The user picks another volume.
    QComboBox* Volume = AllParamsFrm->AudioPage()->cbbVolumn;
    const int Index = Volume->currentIndex() == 0 ? 1 : 0;
    Volume->setCurrentIndex(Index);
    emit Volume->activated(Index);
    Wanted = VideoListFrm->RowAt(0)->Info().Volume;
    if (!Saver || Wanted == 100) {
      ADD_FAILURE() << "the volume did not change";
      QCoreApplication::exit(1);
      return;
    }
    Saver->OnSaved = [&](bool Ok, const QString&) {
      const TSavedList L = ReadSavedList();
      if (!Ok || L.Items.size() != 1 || L.Items[0].Volume != Wanted) return;
      Saved = L.Items[0].Volume;
      QCoreApplication::exit(0);
    };
  };
  EXPECT_EQ(RunMevrano(*qApp, O), 0);
  EXPECT_EQ(Saved, Wanted);
}

// The sound track picked on the audio page is saved with the row and comes back with it.
TEST_F(Session, TheChosenSoundTrackComesBackWithItsRow) {
  {
    TMessageCatcher Catcher(true);
    TStartupOptions O = Options();
    O.Paths = {Media->File("film.mkv")};
    TListSaver* Saver = nullptr;
    O.OnListSaver = [&](TListSaver& S) { Saver = &S; };
    O.OnRunning = [&](TMainApp&) {
      TEndOnFatalFailure Guard;
      ASSERT_TRUE(Saver);
      GiveProfile(VideoListFrm->RowAt(0), 0);
      QComboBox* Tracks = AllParamsFrm->AudioPage()->cbbATrack;
      ASSERT_EQ(Tracks->count(), 2);
      ASSERT_EQ(Tracks->currentIndex(), 0);
      Saver->OnSaved = [&](bool Ok, const QString&) {
        const TSavedList L = ReadSavedList();
        if (Ok && L.Items.size() == 1 && L.Items[0].AudioTrack == 1) QCoreApplication::exit(0);
      };
      Tracks->setCurrentIndex(1);
      emit Tracks->activated(1);
      Saver->SaveNow();
    };
    ASSERT_EQ(RunMevrano(*qApp, O), 0);
  }
  // As if the window had been killed: the list is offered at the next start.
  TSavedList Left = ReadSavedList();
  ASSERT_EQ(Left.Items.size(), 1u);
  EXPECT_EQ(Left.Items[0].AudioTrack, 1);
  Left.Closed = false;
  { std::ofstream(ListFile(), std::ios::binary) << SavedListToJson(Left).toStdString(); }

  TMessageCatcher Catcher(true);
  int Track = -2, Shown = -2;
  TStartupOptions O = Options();
  O.OnRunning = [&](TMainApp&) {
    TEndOnFatalFailure Guard;
    ASSERT_EQ(VideoListFrm->RowCount(), 1);
    TVidoeItemFrm* Row = VideoListFrm->RowAt(0);
    Track = Row->Info().AudioTrack;
    GiveProfile(Row, 0);
    Shown = AllParamsFrm->AudioPage()->cbbATrack->currentIndex();
    QCoreApplication::exit(0);
  };
  EXPECT_EQ(RunMevrano(*qApp, O), 0);
  EXPECT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_EQ(Track, 1);
  EXPECT_EQ(Shown, 1);
}
