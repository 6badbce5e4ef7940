#include "app/UnitAccessNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>
#include <QWidget>

namespace {

// Short names of the controls whose hint is empty, by object name.
const QHash<QString, const char*>& ShortNames() {
  static const QHash<QString, const char*> Names = {
      {"edtOutputBro", QT_TRANSLATE_NOOP("AccessNames", "输出目录")},
      {"edtProfileName", QT_TRANSLATE_NOOP("AccessNames", "转换方案")},
      {"mmoLog", QT_TRANSLATE_NOOP("AccessNames", "系统操作日志")},
      {"scrlbxVLContent", QT_TRANSLATE_NOOP("AccessNames", "媒体列表")},
      {"scrlbxAPContent", QT_TRANSLATE_NOOP("AccessNames", "详细转换参数设置")},
      {"mmoMdInfo", QT_TRANSLATE_NOOP("AccessNames", "媒体文件信息")},
      {"spnlPlay", QT_TRANSLATE_NOOP("AccessNames", "无视频")},
      {"shdrcntrlHeader", QT_TRANSLATE_NOOP("AccessNames", "列表标题")},
      {"lstCatelog", QT_TRANSLATE_NOOP("AccessNames", "转换分类")},
      {"lstProfiles", QT_TRANSLATE_NOOP("AccessNames", "转换方案")},
      {"btnOutputBrowse", QT_TRANSLATE_NOOP("AccessNames", "浏览输出目录")},
      {"btnOutputOpen", QT_TRANSLATE_NOOP("AccessNames", "打开输出目录")},
      {"btnOpenCvtWnd", QT_TRANSLATE_NOOP("AccessNames", "选择转换方案")},
      {"btnPopupLogFile", QT_TRANSLATE_NOOP("AccessNames", "日志")},
      {"btnDetailsParams", QT_TRANSLATE_NOOP("AccessNames", "详细参数设置")},
      {"mmoProDescrip", QT_TRANSLATE_NOOP("AccessNames", "当前选择的转换方案")},
      {"cbbScreen", QT_TRANSLATE_NOOP("AccessNames", "显示比例")},
      {"strckbrProcess", QT_TRANSLATE_NOOP("AccessNames", "播放进度")},
      {"btnPlayPause", QT_TRANSLATE_NOOP("AccessNames", "播放/暂停")},
      {"btnStop", QT_TRANSLATE_NOOP("AccessNames", "停止")},
      {"btnSilent", QT_TRANSLATE_NOOP("AccessNames", "静音")},
      {"strckbrVolumn", QT_TRANSLATE_NOOP("AccessNames", "音量")},
      // Qt's own overflow buttons of the menu bar and the toolbar
      {"qt_menubar_ext_button", QT_TRANSLATE_NOOP("AccessNames", "更多菜单")},
      {"qt_toolbar_ext_button", QT_TRANSLATE_NOOP("AccessNames", "更多工具")},
  };
  return Names;
}

// A control is what a reader stops at: every kind of field, button and list, and whatever else
// takes the keyboard focus (a scroll area such as the media list, the video area).
bool IsControl(const QWidget* W) {
  return W->focusPolicy() != Qt::NoFocus || qobject_cast<const QAbstractScrollArea*>(W) ||
         qobject_cast<const QAbstractButton*>(W) || qobject_cast<const QAbstractItemView*>(W) ||
         qobject_cast<const QLineEdit*>(W) || qobject_cast<const QPlainTextEdit*>(W) ||
         qobject_cast<const QTextEdit*>(W) || qobject_cast<const QComboBox*>(W) ||
         qobject_cast<const QAbstractSlider*>(W) || qobject_cast<const QAbstractSpinBox*>(W) ||
         qobject_cast<const QProgressBar*>(W);
}

bool HasOwnText(const QWidget* W) {
  if (const auto* B = qobject_cast<const QAbstractButton*>(W))
    return !B->text().remove('&').trimmed().isEmpty();
  return false;
}

bool Named(const QWidget* W) { return HasOwnText(W) || !W->accessibleName().isEmpty(); }

QList<QWidget*> ControlsUnder(QWidget* Root) {
  QList<QWidget*> All = Root->findChildren<QWidget*>();
  All.prepend(Root);
  QList<QWidget*> Controls;
  for (QWidget* W : All)
    if (IsControl(W)) Controls << W;
  return Controls;
}

// The scroll bars of scroll areas and item views are parts of them, named by Qt.
bool IsScrollBarOfAView(const QWidget* W) {
  for (const QWidget* P = W->parentWidget(); P; P = P->parentWidget())
    if (P->objectName().startsWith("qt_scrollarea_")) return true;
  return false;
}

// The text of the label that names W (its buddy), without the mnemonic and the colon.
QString BuddyText(QWidget* Root, const QWidget* W) {
  for (const QLabel* L : Root->findChildren<QLabel*>())
    if (L->buddy() == W) return L->text().remove('&').remove(':').remove(u'：').trimmed();
  return QString();
}

}  // namespace

void GiveAccessibleNames(QWidget* Root) {
  if (!Root) return;
  for (QWidget* W : ControlsUnder(Root)) {
    if (Named(W) || IsScrollBarOfAView(W)) continue;
    QString Name = W->toolTip().section('\n', 0, 0).trimmed();
    if (Name.isEmpty()) Name = BuddyText(Root, W);
    if (Name.isEmpty())
      Name = QCoreApplication::translate("AccessNames", ShortNames().value(W->objectName()));
    if (!Name.isEmpty()) W->setAccessibleName(Name);
  }
}

QStringList UnnamedControls(QWidget* Root) {
  QStringList Unnamed;
  if (!Root) return Unnamed;
  for (QWidget* W : ControlsUnder(Root))
    if (!Named(W) && !IsScrollBarOfAView(W))
      Unnamed << (W->objectName().isEmpty() ? QString(W->metaObject()->className())
                                            : W->objectName());
  return Unnamed;
}
