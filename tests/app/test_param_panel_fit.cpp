// The detail panel at the window's default size: every row of the open pages down to the audio
// page's volume is in view without scrolling, in both interface languages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QScrollArea>
#include <QScrollBar>
#include <memory>

#include "AppFixture.h"
#include "app/FMMain.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/InterfaceLanguage.h"
#include "views/FRMAllParams.h"
#include "views/FRMParamAudio.h"
#include "views/Globals.h"

using A = TMainAction;

TEST(ParamPanelFit, TheAudioPagesRowsAreInViewAtTheDefaultWindowSize) {
  TTempFolder Media;
  ASSERT_TRUE(
      RunFfmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=1 -f lavfi -i "
                "sine=frequency=440:duration=1 -pix_fmt yuv420p -shortest",
                Media.File("clip.mp4")));
  // Whatever happens below, the other tests find the interface in Chinese again.
  struct TBackToChinese {
    ~TBackToChinese() {
      InstallInterfaceLanguage(*qApp, TTextLanguage::Chinese, MEVRANO_BUILD_DIR);
    }
  } BackToChinese;
  for (const TTextLanguage Language : {TTextLanguage::English, TTextLanguage::Chinese}) {
    const char* Name = Language == TTextLanguage::English ? "English" : "Chinese";
    TProgramFolder Program({CatalogueOf("apple", "0", "Apple", 2)});
    TMessageCatcher Catcher;
    ASSERT_EQ(InstallInterfaceLanguage(*qApp, Language, MEVRANO_BUILD_DIR), QString()) << Name;
    auto Main = std::make_unique<TMainApp>();
    Main->show();
    ProcessEvents();
    Main->AddChosenFiles({QString::fromStdString(Media.File("clip.mp4"))});
    Main->Action(A::actSelectAll)->trigger();
    const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles("apple");
    ASSERT_TRUE(Profiles && !Profiles->empty());
    PfDataAdapter->SetCurrentProfile(Profiles->front().get());
    ProcessEvents();
    auto* Scroll = Main->findChild<QScrollArea*>("scrlbxAPContent");
    ASSERT_TRUE(Scroll);
    TParamAudioFrm* Audio = AllParamsFrm->AudioPage();
    ASSERT_TRUE(Audio && Audio->isVisible()) << Name;
    // Nothing to scroll to: every list and label of the audio page lies in the panel's view.
    EXPECT_EQ(Scroll->verticalScrollBar()->maximum(), 0) << Name;
    const QRect View = Scroll->viewport()->rect();
    const QList<QWidget*> Rows = Audio->findChildren<QWidget*>();
    int Checked = 0;
    for (QWidget* Row : Rows) {
      if (!qobject_cast<QComboBox*>(Row) && !qobject_cast<QLabel*>(Row)) continue;
      ++Checked;
      const QRect At(Row->mapTo(Scroll->viewport(), QPoint(0, 0)), Row->size());
      EXPECT_TRUE(View.contains(At)) << Name << ": " << Row->objectName().toStdString() << " at "
                                     << At.y() << ".." << At.bottom() << " of " << View.height();
    }
    EXPECT_GE(Checked, 12) << Name;  // six rows: the track, the encoder, three settings, volume
    Main.reset();
  }
}
