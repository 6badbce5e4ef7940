/*
 * Holds the fixed table of the window's commands and a set of on/off flags, one per command. The
 * constructor fills the flags from the table; after that each event method overwrites only the
 * flags its rule covers and leaves the others alone, so the state at any moment depends on the
 * order of the events. No widget is touched and no text is translated here.
 */
#include "app/UnitMainCommands.h"

#include "catalogue/EntyMediaInfo.h"

namespace {

using A = TMainAction;

// Looked up by enum value, so the entry at index N must be the action whose value is N. A
// forgotten entry still compiles: the end of the array is then zero-filled, with null texts and
// Action 0, which is actAddFile. The texts are only marked for translation, under the context
// MainCommands.
const std::array<TMainActionInfo, MainActionCount> Table = {{
    {A::actAddFile, "actAddFile", QT_TRANSLATE_NOOP("MainCommands", "添加文件..."),
     QT_TRANSLATE_NOOP("MainCommands", "添加文件(s)"), 1, true, true},
    {A::actAddDic, "actAddDic", QT_TRANSLATE_NOOP("MainCommands", "添加文件目录..."), "", -1, true,
     true},
    {A::actRmvItem, "actRmvItem", QT_TRANSLATE_NOOP("MainCommands", "移除所选项"),
     QT_TRANSLATE_NOOP("MainCommands", "移除所选项"), 7, false, true},
    {A::actClearAll, "actClearAll", QT_TRANSLATE_NOOP("MainCommands", "清空列表"), "", -1, false,
     true},
    {A::actItemProperty, "actItemProperty", QT_TRANSLATE_NOOP("MainCommands", "属性"), "", -1,
     false, true},
    {A::actSelectAll, "actSelectAll", QT_TRANSLATE_NOOP("MainCommands", "选择所有项目"), "", -1,
     true, true},
    {A::actUnSelect, "actUnSelect", QT_TRANSLATE_NOOP("MainCommands", "取消全部选择"), "", -1, true,
     true},
    {A::actConvert, "actConvert", QT_TRANSLATE_NOOP("MainCommands", "开始转换所选项目"),
     QT_TRANSLATE_NOOP("MainCommands", "开始转换所选项"), 8, false, true},
    {A::actCvtPause, "actCvtPause", QT_TRANSLATE_NOOP("MainCommands", "暂停转换"),
     QT_TRANSLATE_NOOP("MainCommands", "暂停转换"), 6, false, true},
    {A::actCvtStop, "actCvtStop", QT_TRANSLATE_NOOP("MainCommands", "停止转换"),
     QT_TRANSLATE_NOOP("MainCommands", "停止转换"), 0, false, true},
    {A::actSettings, "actSettings", QT_TRANSLATE_NOOP("MainCommands", "系统设置..."), "", -1, true,
     true},
    {A::actOpenDic, "actOpenDic", "", "", -1, true, true},
    {A::actClip, "actClip", QT_TRANSLATE_NOOP("MainCommands", "媒体剪辑"),
     QT_TRANSLATE_NOOP("MainCommands", "编辑影片效果"), 4, false, true},
    {A::actChain, "actChain", QT_TRANSLATE_NOOP("MainCommands", "合并媒体"),
     QT_TRANSLATE_NOOP("MainCommands", "链接所选文件[暂未开放]"), 5, false, false},
    {A::actEffect, "actEffect", QT_TRANSLATE_NOOP("MainCommands", "编辑特效"),
     QT_TRANSLATE_NOOP("MainCommands", "影片效果"), 4, false, false},
    {A::actAddClone, "actAddClone", QT_TRANSLATE_NOOP("MainCommands", "增加转换方案"),
     QT_TRANSLATE_NOOP("MainCommands", "追加转换方案[暂未开放]"), 2, false, false},
    {A::actOverView, "actOverView", "", "", -1, true, true},
    {A::actPopupCvtWnd, "actPopupCvtWnd", "", "", 9, true, true},
    {A::actExit, "actExit", QT_TRANSLATE_NOOP("MainCommands", "退出"), "", -1, true, true},
    {A::actHelpOnline, "actHelpOnline", QT_TRANSLATE_NOOP("MainCommands", "在线帮助"), "", -1, true,
     true},
    {A::actContactUs, "actContactUs", QT_TRANSLATE_NOOP("MainCommands", "客户反馈"), "", -1, true,
     true},
    {A::actAboutUs, "actAboutUs", QT_TRANSLATE_NOOP("MainCommands", "关于我们"), "", -1, true,
     true},
}};

}  // namespace

const std::array<TMainActionInfo, MainActionCount>& MainActionTable() { return Table; }

const TMainActionInfo& MainActionInfo(TMainAction Action) {
  return Table[static_cast<int>(Action)];
}

TCommandEnabling::TCommandEnabling() {
  for (const TMainActionInfo& Info : Table) SetEnabled(Info.Action, Info.EnabledAtStart);
}

// ListConverting holds back actConvert alone. The other five commands depend only on the item, so
// during a run an item that is not converting itself turns actRmvItem back on.
void TCommandEnabling::CurrentItemChanged(const TMediaInfo* Item, bool ListConverting) {
  const bool Usable = Item && !Item->Converting;
  for (A Each : {A::actRmvItem, A::actClip, A::actEffect, A::actItemProperty, A::actUnSelect})
    SetEnabled(Each, Usable);
  // Usable is tested first because it is false for a null Item, which keeps Item->Profile from
  // being read.
  SetEnabled(A::actConvert, Usable && Item->Profile && !ListConverting);
}

void TCommandEnabling::CurrentProfileChanged(const TProfile* Profile, const TMediaInfo* CurrentItem,
                                             bool ListConverting) {
  // Returning here leaves actConvert as it was, rather than switching it off.
  if (!CurrentItem || ListConverting) return;
  // The null test on Profile matters: without it an item that has no profile would equal a null
  // Profile and enable conversion.
  SetEnabled(A::actConvert, Profile && CurrentItem->Profile == Profile);
}

void TCommandEnabling::FilesAddedByFileCommand() {
  SetEnabled(A::actClearAll, true);
  SetEnabled(A::actSelectAll, true);
}

void TCommandEnabling::RunStarted() {
  SetEnabled(A::actConvert, false);
  SetEnabled(A::actRmvItem, false);
  SetEnabled(A::actClearAll, false);
  SetEnabled(A::actCvtPause, true);
  SetEnabled(A::actCvtStop, true);
}

void TCommandEnabling::RunStopping() {
  SetEnabled(A::actConvert, false);
  SetEnabled(A::actCvtPause, false);
  SetEnabled(A::actCvtStop, false);
}

// A run can end without being stopped, hence the call to RunStopping. actConvert stays off until a
// later CurrentItemChanged or CurrentProfileChanged allows it.
void TCommandEnabling::RunEnded() {
  RunStopping();
  SetEnabled(A::actClearAll, true);
}
