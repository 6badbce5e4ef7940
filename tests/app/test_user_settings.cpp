// What the program remembers between starts (the output folder chosen, the main window's
// position, the open dialog's folder), each test in a config folder of its own.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <filesystem>
#include <fstream>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitUserSettings.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/Globals.h"

namespace fs = std::filesystem;

namespace {

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

// One start of the control panel over its hub; a new object is the next start.
struct TPanelRun {
  explicit TPanelRun(const TProgramFolder& Program)
      : Hub(std::string(), Program.DocumentsFolder()) {
    PfDataAdapter = &Hub;
    Panel = std::make_unique<TCtrlPanelFrm>(nullptr);
    ProcessEvents();
  }
  ~TPanelRun() {
    Panel.reset();
    PfDataAdapter = nullptr;
  }
  void Choose(const std::string& Folder) {
    Panel->edtOutputBro->setText(Q(Folder));
    Panel->edtOutputBroChange();
  }
  TPfDataAdapter Hub;
  std::unique_ptr<TCtrlPanelFrm> Panel;
};

class UserSettings : public testing::Test {
 protected:
  TProgramFolder Program{{CatalogueOf("apple", "0", "Apple", 1)}};
  TMessageCatcher Catcher;
  std::string Default() const { return Program.DocumentsFolder() + "/Video Converter"; }
};

TEST_F(UserSettings, ChosenOutputFolderSurvivesARestart) {
  const std::string Chosen = Program.Folder().File("out put");
  fs::create_directories(Chosen);
  {
    TPanelRun First(Program);
    EXPECT_EQ(First.Panel->edtOutputBro->text(), Q(Default()));
    First.Choose(Chosen);
    EXPECT_EQ(First.Hub.OutputPath, Chosen);
  }
  EXPECT_TRUE(UserSettingsFile().startsWith(Q(Program.Folder().File("home/.config/"))));
  EXPECT_TRUE(QFileInfo::exists(UserSettingsFile()));
  TPanelRun Second(Program);
  EXPECT_EQ(Second.Hub.OutputPath, Chosen);
  EXPECT_EQ(Second.Panel->edtOutputBro->text(), Q(Chosen));
  EXPECT_TRUE(Catcher.Messages.empty());
}

TEST_F(UserSettings, RemovedOutputFolderFallsBackWithOneLogLine) {
  const std::string Chosen = Program.Folder().File("gone");
  fs::create_directories(Chosen);
  { TPanelRun(Program).Choose(Chosen); }
  fs::remove_all(Chosen);
  TPanelRun Next(Program);
  EXPECT_EQ(Next.Hub.OutputPath, Default());
  EXPECT_EQ(Next.Panel->edtOutputBro->text(), Q(Default()));
  EXPECT_TRUE(fs::is_directory(Default()));
  const QStringList Lines = Next.Panel->LogText().split('\n');
  EXPECT_EQ(Lines.filter(Q(Chosen)).size(), 1) << Next.Panel->LogText().toStdString();
  EXPECT_EQ(Lines.size(), 2);  // "系统操作日志" and the one line
  EXPECT_TRUE(Catcher.Messages.empty());
}

TEST_F(UserSettings, StartingWithTheDefaultRemembersNothing) {
  { TPanelRun First(Program); }
  EXPECT_EQ(RememberedOutputFolder(), QString());
  // Refused texts are not remembered either.
  {
    TPanelRun Run(Program);
    Run.Choose(Program.Folder().File("nothing here"));
  }
  EXPECT_EQ(RememberedOutputFolder(), QString());
}

TEST_F(UserSettings, MainWindowReopensWhereAndAsLargeAsItWasLeft) {
  const QRect Where(123, 77, 1300, 820);
  {
    TMainApp Main;
    Main.show();
    ProcessEvents();
    Main.setGeometry(Where);
    ProcessEvents();
    ASSERT_EQ(Main.geometry(), Where);
  }
  EXPECT_FALSE(RememberedWindowGeometry().isEmpty());
  TMainApp Again;
  Again.show();
  ProcessEvents();
  EXPECT_EQ(Again.geometry(), Where);
}

TEST(WindowPlacement, RememberedPositionOnlyWhileItsTitleBarIsOnAScreen) {
  const QSize Size(1200, 720);
  const std::vector<QRect> TwoScreens{{0, 0, 1920, 1080}, {1920, 0, 1280, 1024}};
  const struct {
    std::optional<QPoint> Remembered;
    std::vector<QRect> Screens;
    bool Kept;
  } Cases[] = {
      {QPoint(100, 50), TwoScreens, true},
      {QPoint(2500, 100), TwoScreens, true},        // on the second screen
      {QPoint(2500, 100), {TwoScreens[0]}, false},  // that screen is gone
      {QPoint(-1100, 300), TwoScreens, true},       // mostly off, still draggable
      {QPoint(-1190, 300), TwoScreens, false},      // only the corner is left
      {QPoint(100, -200), TwoScreens, false},       // title bar above the top
      {std::nullopt, TwoScreens, false},
  };
  for (const auto& C : Cases) {
    const auto Placed = PlaceRememberedWindow(C.Remembered, Size, C.Screens);
    EXPECT_EQ(Placed.has_value(), C.Kept) << (C.Remembered ? C.Remembered->x() : 0);
    if (C.Kept && Placed) EXPECT_EQ(*Placed, *C.Remembered);
  }
}

TEST_F(UserSettings, OpenDialogStartsInItsLastFolderElseVideosElseHome) {
  const QString Program = QDir::currentPath();
  const QString Home = Q(this->Program.Folder().File("home"));
  EXPECT_EQ(OpenDialogStartFolder(), Home);
  fs::create_directories(this->Program.Folder().File("home/Videos"));
  EXPECT_EQ(OpenDialogStartFolder(), Home + "/Videos");
  const std::string Clips = this->Program.Folder().File("clips");
  fs::create_directories(Clips);
  RememberOpenFolder(Q(Clips));
  EXPECT_EQ(OpenDialogStartFolder(), Q(Clips));
  fs::remove_all(Clips);
  EXPECT_EQ(OpenDialogStartFolder(), Home + "/Videos");
  EXPECT_NE(OpenDialogStartFolder(), Program);
}

}  // namespace

// The settings are replaced the way the kept list is: a new file renamed over the old one, so a
// program killed while writing leaves the old settings or the new, never a part of a file.
TEST_F(UserSettings, AWriteReplacesTheSettingsFileWhole) {
  RememberOutputFolder(Q(Default()));
  const std::string File = UserSettingsFile().toStdString();
  ASSERT_TRUE(fs::exists(File));
  struct stat Before {};
  ASSERT_EQ(stat(File.c_str(), &Before), 0);
  RememberWindowGeometry(QByteArray("geometry"));
  struct stat After {};
  ASSERT_EQ(stat(File.c_str(), &After), 0);
  EXPECT_NE(After.st_ino, Before.st_ino);
  EXPECT_EQ(RememberedWindowGeometry(), QByteArray("geometry"));
  EXPECT_EQ(RememberedOutputFolder(), Q(Default()));
  // Nothing beside it but the file itself (no temporary file left behind).
  int Entries = 0;
  for (const auto& E : fs::directory_iterator(fs::path(File).parent_path()))
    Entries += E.path().filename().string().rfind("mevrano.conf", 0) == 0;
  EXPECT_EQ(Entries, 1);
}

// A config folder that cannot be written (here its place is taken by a file, which stops root
// as well): the first loss is said once in the log and once in a notice, naming the folder, and
// the later ones of the same run are not repeated.
TEST_F(UserSettings, UnwritableSettingsAreSaidOncePerRun) {
  const std::string Blocked = Program.Folder().File("blocked");
  { std::ofstream(Blocked) << "not a folder"; }
  qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(Blocked));
  const QString Folder = Q(Blocked) + "/mevrano";
  ASSERT_EQ(QFileInfo(UserSettingsFile()).absolutePath(), Folder);
  TMainApp Main;
  Main.show();
  ProcessEvents();
  const std::string Chosen = Program.Folder().File("chosen");
  fs::create_directories(Chosen);
  CtrlPanelFrm->edtOutputBro->setText(Q(Chosen));
  CtrlPanelFrm->edtOutputBroChange();
  RememberOpenFolder(Q(Chosen));
  const QString Log = CtrlPanelFrm->LogText();
  EXPECT_EQ(Log.split('\n').filter(Folder).size(), 1) << Log.toStdString();
  Main.close();  // the window's position is lost too, without a second notice
  ProcessEvents();
  ASSERT_EQ(Catcher.Messages.size(), 1u);
  EXPECT_TRUE(Catcher.Messages[0].Text.contains(Folder)) << Catcher.Messages[0].Text.toStdString();
  EXPECT_FALSE(Catcher.Messages[0].Modal);
  // Nothing was written anywhere else meanwhile.
  EXPECT_TRUE(fs::is_regular_file(Blocked));
}

// A config folder that takes the file: nothing is said.
TEST_F(UserSettings, WritableSettingsSayNothing) {
  TMainApp Main;
  Main.show();
  ProcessEvents();
  RememberOpenFolder(Q(Program.Folder().File("")));
  EXPECT_TRUE(CheckSettingsWritable());
  EXPECT_TRUE(Catcher.Messages.empty());
  EXPECT_EQ(CtrlPanelFrm->LogText().split('\n').filter("设置无法保存").size(), 0);
}
