#pragma once
// The toolbar across the top of the main window: large buttons bound to the main window's actions
// (add and remove with their drop-down menus, clip, convert, pause, stop) and an information panel
// with two fixed texts. All behaviour comes from the bound actions.

#include <QFrame>
#include <functional>

#include "app/UnitMainCommands.h"

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;

class TToolBarFrm : public QFrame {
  Q_OBJECT

 public:
  // ActionOf gives the main window's action for each button; the add and remove buttons drop
  // down FileMenu and RemoveMenu.
  TToolBarFrm(QWidget* Owner, const std::function<QAction*(TMainAction)>& ActionOf, QMenu* FileMenu,
              QMenu* RemoveMenu);

  QToolBar* stlbrOpps = nullptr;
  QToolButton* tbtnAddFile = nullptr;
  QToolButton* tbtnRmvFile = nullptr;
  QToolButton* tbtnClip = nullptr;
  QToolButton* tbtnChain = nullptr;
  QToolButton* tbtnEffects = nullptr;
  QToolButton* tbtnAddClone = nullptr;
  QToolButton* tbtnConvert = nullptr;
  QToolButton* tbtnPause = nullptr;
  QToolButton* tbtnStop = nullptr;
  QFrame* spnlInfo = nullptr;
  QLabel* lblTipInfo = nullptr;
  QLabel* lblTipInfo1 = nullptr;
};
