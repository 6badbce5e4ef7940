// The main window's effect commands: the editor opens modally on the current item at the
// command's page, and once it has closed the row's effects button tells whether the item holds
// an effect, also one the close box left unapplied.

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "AppFixture.h"
#include "app/FMMain.h"
#include "app/UnitMainCommands.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "views/FMEffects.h"
#include "views/FMEffectsParts.h"
#include "views/FRMPlayControl.h"
#include "views/FRMVideoItem.h"
#include "views/FRMVideoList.h"
#include "views/Globals.h"

namespace {

using A = TMainAction;

class EffectsCommand : public testing::Test {
 protected:
  void SetUp() override {
    Program = std::make_unique<TProgramFolder>(
        std::vector<TTestCatalogue>{CatalogueOf("apple", "0", "Apple", 1)});
    Catcher = std::make_unique<TMessageCatcher>();
    Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
    // Long enough that half of it still counts whole seconds in the size estimate.
    ASSERT_TRUE(
        RunFfmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=4 -f lavfi -i "
                  "sine=frequency=440:duration=4 -pix_fmt yuv420p -shortest",
                  Media.File("a.mp4")));
    Main->AddChosenFiles({QString::fromStdString(Media.File("a.mp4"))});
    ASSERT_EQ(VideoListFrm->RowCount(), 1);
    Main->Action(A::actSelectAll)->trigger();
    ASSERT_TRUE(PfDataAdapter->CurrentItem);
  }
  void TearDown() override {
    Main.reset();
    Catcher.reset();
    Program.reset();
  }

  // Runs the command; While the editor is up and showing its item, Inside runs on it (and must
  // close it).
  void RunWithEditor(A Command, const std::function<void(TEffectForm&)>& Inside) {
    bool Done = false;
    auto* Poll = new QTimer(Main.get());
    QObject::connect(Poll, &QTimer::timeout, [&, Poll] {
      TEffectForm* Form = Main->findChild<TEffectForm*>();
      if (Done || !Form || !Form->isVisible() || !Form->Item()) return;
      Done = true;
      Poll->stop();
      Inside(*Form);
    });
    Poll->start(10);
    Main->Action(Command)->trigger();  // returns once the editor has closed
    delete Poll;
    EXPECT_TRUE(Done);
    EXPECT_EQ(Main->findChild<TEffectForm*>(), nullptr);  // freed after use
  }

  TTempFolder Media;
  std::unique_ptr<TProgramFolder> Program;
  std::unique_ptr<TMessageCatcher> Catcher;
  std::unique_ptr<TMainApp> Main;
};

}  // namespace

TEST_F(EffectsCommand, ABeginSetAndTheCloseBoxLeaveAnUnappliedTrimThatTheRowShows) {
  TMediaInfo* Item = PfDataAdapter->CurrentItem;
  TVidoeItemFrm* Row = VideoListFrm->RowAt(0);
  EXPECT_EQ(Row->btnPopupEffect->toolTip(), QStringLiteral("编辑特效"));
  RunWithEditor(A::actClip, [](TEffectForm& Form) {
    EXPECT_EQ(Form.lTSPageEffect->currentIndex(), 0);
    EXPECT_TRUE(Form.btnSetBegin->isEnabled());
    Form.btnSetBegin->click();
    Form.close();  // the close box: nothing is applied
  });
  ASSERT_TRUE(Item->DurationEft);
  EXPECT_FALSE(Item->DurationEft->Applied);
  EXPECT_EQ(Row->btnPopupEffect->toolTip(), QStringLiteral("查看特效"));

  // Clearing everything in the editor takes the mark away again.
  RunWithEditor(A::actEffect, [](TEffectForm& Form) {
    EXPECT_EQ(Form.lTSPageEffect->currentIndex(), 1);
    Form.btnClearall->click();
    Form.btnAllEffect->click();
  });
  EXPECT_FALSE(Item->DurationEft);
  EXPECT_EQ(Row->btnPopupEffect->toolTip(), QStringLiteral("编辑特效"));
}

TEST_F(EffectsCommand, ATrimAppliedInTheEditorChangesTheRowsSizeEstimate) {
  TVidoeItemFrm* Row = VideoListFrm->RowAt(0);
  const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles("apple");
  ASSERT_TRUE(Profiles && !Profiles->empty());
  PfDataAdapter->SetCurrentProfile((*Profiles)[0].get());
  const QString Whole = Row->lblSize_C->text();
  ASSERT_FALSE(Whole.isEmpty());
  RunWithEditor(A::actClip, [](TEffectForm& Form) {
    Form.btnPlayPauseClick();  // pause, so the thumb stays where it is put
    Form.strckbrProcess->setValue(Form.strckbrProcess->maximum() / 2);
    Form.btnSetEnd->click();
    Form.btnAllEffect->click();
  });
  TMediaInfo* Item = PfDataAdapter->CurrentItem;
  ASSERT_TRUE(Item->DurationEft);
  EXPECT_TRUE(Item->DurationEft->Applied);
  EXPECT_NE(Row->lblSize_C->text(), Whole);
  EXPECT_FALSE(Row->lblSize_C->text().isEmpty());
}

TEST_F(EffectsCommand, TheTrimCommandTakesThePreviewPlayerAwayWhileTheEditorPlays) {
  // The preview panel, where the main window does not make one itself.
  std::unique_ptr<TPlayControlFrm> Own;
  if (!PlayControlFrm) {
    Own = std::make_unique<TPlayControlFrm>(Main.get());
    PlayControlFrm = Own.get();
  }
  ASSERT_TRUE(PlayControlFrm->PlayerEnabled());
  RunWithEditor(A::actClip, [](TEffectForm& Form) {
    EXPECT_FALSE(PlayControlFrm->PlayerEnabled());
    EXPECT_TRUE(Form.btnStop->isEnabled());  // the editor's own player plays
    Form.close();
  });
  EXPECT_TRUE(PlayControlFrm->PlayerEnabled());
  // The effect command leaves the preview's player alone.
  RunWithEditor(A::actEffect, [](TEffectForm& Form) {
    EXPECT_TRUE(PlayControlFrm->PlayerEnabled());
    Form.close();
  });
  if (Own) {
    PlayControlFrm = nullptr;
    Own.reset();
  }
}
