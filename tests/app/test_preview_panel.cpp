// The preview panel in the main window: its place at the bottom of the middle column, its player
// given up before the window frees it, and the preview-play switch of the desktop program.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <memory>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "app/AppGlobals.h"
#include "app/AppStartup.h"
#include "app/FMMain.h"
#include "app/FRMCtrlPanel.h"
#include "app/UnitPreviewRun.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMPlayControl.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

TEST(PreviewPanel, SitsAtTheBottomOfTheMiddleColumnAndGoesWithTheWindow) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  TMessageCatcher Catcher;
  auto Main = std::make_unique<TMainApp>();
  Main->show();
  ProcessEvents();
  ASSERT_NE(PlayControlFrm, nullptr);
  EXPECT_EQ(PlayControlFrm->parentWidget(), Main->panelPlay);
  const QRect Where = PlayControlFrm->geometry();
  EXPECT_EQ(Where.bottom(), Main->panelPlay->rect().bottom());
  EXPECT_LE(Where.width(), Main->panelPlay->width());
  EXPECT_GT(Where.top(), Main->panelPlay->height() / 3) << "room above for the quick panel";
  EXPECT_TRUE(PlayControlFrm->PlayerEnabled());
  // The hub's announcements reach it under its name.
  ASSERT_TRUE(PfDataAdapter->ItemListeners.Has(TPlayControlFrm::HubName));
  // in the order the window sets, whatever order the views were made in
  using TNames = std::vector<std::string>;
  EXPECT_EQ(PfDataAdapter->ItemListeners.OrderedNames(),
            (TNames{"main-window", "preview-panel", "control-panel", "quick-params", "page-bar"}));
  EXPECT_EQ(PfDataAdapter->ProfileListeners.OrderedNames(),
            (TNames{"control-panel", "media-list", "quick-params", "main-window", "page-bar"}));
  EXPECT_EQ(PfDataAdapter->ItemSettingsListeners.OrderedNames(),
            (TNames{"media-list", "quick-params", "page-bar"}));
  TMediaInfo Item;
  PfDataAdapter->SetCurrentItem(&Item);
  EXPECT_FALSE(PlayControlFrm->sbtbtnCanPlay->isHidden());
  PfDataAdapter->SetCurrentItem(nullptr);

  Main.reset();
  EXPECT_EQ(PlayControlFrm, nullptr);
}

TEST(PreviewPanel, PreviewPlaySwitch) {
  QString File;
  qunsetenv("MEVRANO_PREVIEW_PLAY");
  EXPECT_FALSE(PreviewPlayRequested({"mevrano"}, File));
  EXPECT_FALSE(PreviewPlayRequested({"mevrano", "--preview-play"}, File)) << "no file given";
  EXPECT_TRUE(PreviewPlayRequested({"mevrano", "--preview-play", "/tmp/a b.mp4"}, File));
  EXPECT_EQ(File, QString("/tmp/a b.mp4"));
  qputenv("MEVRANO_PREVIEW_PLAY", "/tmp/c.mp4");
  EXPECT_TRUE(PreviewPlayRequested({"mevrano"}, File));
  EXPECT_EQ(File, QString("/tmp/c.mp4"));
  qunsetenv("MEVRANO_PREVIEW_PLAY");
}

TEST(PreviewPanel, PreviewPlayRunsTheClipAndEnds) {
  TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 1)});
  TMessageCatcher Catcher;
  const std::string Clip = Program.Folder().File("clip.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48));
  QString Log;
  TStartupOptions Options = PreviewPlayOptions(QString::fromStdString(Clip));
  auto Start = Options.OnRunning;
  Options.OnRunning = [&](TMainApp& Main) {
    Start(Main);
    if (CtrlPanelFrm) Log = CtrlPanelFrm->LogText();
  };
  EXPECT_EQ(RunMevrano(*qApp, Options), 0);
  qApp->setStyleSheet(QString());
  EXPECT_TRUE(Log.contains("Duration: 00:00:01, Resolution: 64x48")) << Log.toStdString();

  // A file that does not play ends the program with a failure.
  const std::string Garbage = Program.Folder().File("garbage.mp4");
  Program.Folder().Write("garbage.mp4", std::string(4096, 'x'));
  EXPECT_EQ(RunMevrano(*qApp, PreviewPlayOptions(QString::fromStdString(Garbage))), 1);
  qApp->setStyleSheet(QString());
}

}  // namespace
