/*
 * Builds a fixed strip with a row of icon buttons on the left and a panel holding two lines of
 * text beside it. The constructor does all the work, and its calls run in screen order, since each
 * button or gap is appended after the last. A click triggers the action that ActionOf returned,
 * which also supplies the button's icon, tooltip and enabled state.
 */
#include "app/FRMToolBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// Makes a spacer as tall as the buttons. With Width 16 the groove starts at 16 / 2 - 1 = 7 and is
// 2 wide, leaving 7 on either side; 6 above it and a height of 37 leave 6 below.
QWidget* Gap(QWidget* Parent, int Width, const char* Name, bool Divider) {
  auto* W = new QFrame(Parent);
  W->setObjectName(Name);
  W->setFixedSize(Width, 49);
  if (Divider) {
    // a thin groove in the middle of the gap
    auto* Line = new QFrame(W);
    Line->setObjectName("ToolBarDivider");
    Line->setFrameShape(QFrame::VLine);
    Line->setFrameShadow(QFrame::Sunken);
    Line->setGeometry(Width / 2 - 1, 6, 2, 37);
  }
  return W;
}

QFont InfoFont(int PixelSize) {
  QFont F("微软雅黑");
  F.setPixelSize(PixelSize);
  F.setBold(true);
  return F;
}

}  // namespace

TToolBarFrm::TToolBarFrm(QWidget* Owner, const std::function<QAction*(TMainAction)>& ActionOf,
                         QMenu* FileMenu, QMenu* RemoveMenu)
    : QFrame(Owner) {
  setObjectName("ToolBarFrm");
  resize(990, 60);
  setFixedHeight(60);
  auto* Layout = new QHBoxLayout(this);
  // Margins of 5 and 6 leave 60 - 11 = 49 pixels, the height given to the gaps, buttons and panel.
  Layout->setContentsMargins(0, 5, 0, 6);
  Layout->setSpacing(0);

  stlbrOpps = new QToolBar(this);
  stlbrOpps->setObjectName("stlbrOpps");
  stlbrOpps->setIconSize(QSize(43, 43));
  stlbrOpps->setMovable(false);
  stlbrOpps->setFloatable(false);
  stlbrOpps->setToolButtonStyle(Qt::ToolButtonIconOnly);
  Layout->addWidget(stlbrOpps);

  auto Button = [&](TMainAction A, const char* Name, QMenu* DropDown) {
    QAction* Act = ActionOf(A);
    stlbrOpps->addAction(Act);
    // The toolbar creates the button itself while adding the action, so it can be fetched only
    // afterwards.
    auto* B = qobject_cast<QToolButton*>(stlbrOpps->widgetForAction(Act));
    B->setObjectName(Name);
    // Reached by Tab and pressed by Space like any button (a toolbar's buttons take no focus).
    B->setFocusPolicy(Qt::TabFocus);
    // With a menu, the arrow part opens it and the rest still triggers the action; 62 instead of
    // 50 leaves room for that arrow.
    B->setMinimumSize(DropDown ? 62 : 50, 49);
    if (DropDown) {
      B->setMenu(DropDown);
      B->setPopupMode(QToolButton::MenuButtonPopup);
    }
    return B;
  };

  stlbrOpps->addWidget(Gap(stlbrOpps, 12, "btnTSp1", false));
  tbtnAddFile = Button(TMainAction::actAddFile, "tbtnAddFile", FileMenu);
  tbtnRmvFile = Button(TMainAction::actRmvItem, "tbtnRmvFile", RemoveMenu);
  stlbrOpps->addWidget(Gap(stlbrOpps, 16, "btnTSp2", true));
  tbtnClip = Button(TMainAction::actClip, "tbtnClip", nullptr);
  tbtnChain = Button(TMainAction::actChain, "tbtnChain", nullptr);
  tbtnEffects = Button(TMainAction::actEffect, "tbtnEffects", nullptr);
  tbtnAddClone = Button(TMainAction::actAddClone, "tbtnAddClone", nullptr);
  stlbrOpps->addWidget(Gap(stlbrOpps, 16, "btnTSp3", true));
  tbtnConvert = Button(TMainAction::actConvert, "tbtnConvert", nullptr);
  tbtnPause = Button(TMainAction::actCvtPause, "tbtnPause", nullptr);
  tbtnStop = Button(TMainAction::actCvtStop, "tbtnStop", nullptr);

  spnlInfo = new QFrame(this);
  spnlInfo->setObjectName("spnlInfo");
  spnlInfo->setFixedSize(600, 49);
  lblTipInfo = new QLabel(tr("非常感谢您使用Mevrano系列视频转换软件!"), spnlInfo);
  lblTipInfo->setObjectName("lblTipInfo");
  lblTipInfo->setFont(InfoFont(13));
  lblTipInfo->move(24, 5);
  // No layout manages the labels inside the panel, so each is sized to its text, after its font is
  // set.
  lblTipInfo->adjustSize();
  lblTipInfo1 =
      new QLabel(tr("小提示：按住[Ctrl]或[Shift]可同时选中多个文件进行批量设置和转换"), spnlInfo);
  lblTipInfo1->setObjectName("lblTipInfo1");
  lblTipInfo1->setFont(InfoFont(12));
  lblTipInfo1->move(24, 27);
  lblTipInfo1->adjustSize();
  Layout->addWidget(spnlInfo);
  Layout->addStretch(1);
}
