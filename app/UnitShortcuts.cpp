/*
 * Keeps the shortcuts in one table and derives two views from it: key sequences for a command and
 * readable text for the manual. Both split an entry's keys with the same helper, so they can't
 * disagree on the alternatives.
 */
#include "app/UnitShortcuts.h"

#include <QStringList>

namespace {

using A = TMainAction;

// The separator includes the space, so "Esc;Ctrl+." would stay one piece.
QStringList Alternatives(const char* Keys) { return QString(Keys).split("; ", Qt::SkipEmptyParts); }

}  // namespace

const std::vector<TShortcutInfo>& ShortcutTable() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<TShortcutInfo> Table = {
      {A::actAddFile, "Ctrl+O", "Add files to the list (the open dialog)."},
      {A::actAddDic, "Ctrl+Shift+O", "Add the media files of a folder and its sub-folders."},
      {A::actRmvItem, "Del", "Remove the selected items from the list."},
      {A::actSelectAll, "Ctrl+A", "Select every item of the list."},
      {A::actConvert, "Ctrl+Return; Ctrl+Enter", "Convert the selected items."},
      {A::actCvtPause, "Ctrl+P", "Pause the conversion, or resume it."},
      {A::actCvtStop, "Esc; Ctrl+.", "Stop the conversion (after asking)."},
      {A::actClip, "Ctrl+E",
       "Open the effects editor (trim, crop, watermark) on the current item."},
      {A::actHelpOnline, "F1", "Open the help."},
      {A::actExit, "Ctrl+Q", "Quit (during a conversion, after asking)."},
      {std::nullopt, "Up; Down",
       "In the media list: move the current row, which becomes the only selected one."},
      {std::nullopt, "Shift+Up; Shift+Down",
       "In the media list: move the current row and extend the selection to it."},
      {std::nullopt, "Space", "In the preview panel: play or pause."},
      {std::nullopt, "Tab; Shift+Tab",
       "Move the keyboard focus through the controls, the toolbar and the player's buttons "
       "included; Space presses the focused button."},
      {std::nullopt, "Up; Down; Right; Left; Return; Esc",
       "In the profile window: Up and Down move through the categories, Right enters the "
       "category's profiles, Up and Down move through them, Return picks the profile, Left goes "
       "back to the categories, Esc closes the window."},
  };
  return Table;
}

QList<QKeySequence> ShortcutsOf(TMainAction Action) {
  QList<QKeySequence> Keys;
  // Entries without a command never match, since an empty optional is unequal to every action;
  // their keys stay with the controls.
  for (const TShortcutInfo& Info : ShortcutTable())
    if (Info.Action == Action)
      for (const QString& Key : Alternatives(Info.Keys)) Keys << QKeySequence(Key);
  return Keys;
}

QString ManualKeys(const TShortcutInfo& Info) {
  QStringList Keys = Alternatives(Info.Keys);
  // Without this guard a single key would come out as " or F1", and takeLast would run on an empty
  // list.
  if (Keys.size() <= 1) return Keys.join("");
  // takeLast also shortens Keys, so "Up; Down; Esc" becomes "Up, Down or Esc".
  const QString Last = Keys.takeLast();
  return Keys.join(", ") + " or " + Last;
}
