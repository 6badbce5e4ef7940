#pragma once
// The keyboard shortcuts: one table for the menus (each command's keys, shown beside its entry)
// and for the manual page, which lists every entry, the keys of the controls included.

#include <QKeySequence>
#include <QList>
#include <optional>
#include <vector>

#include "app/UnitMainCommands.h"

struct TShortcutInfo {
  // The main window's command the keys run; none for keys a control handles itself.
  std::optional<TMainAction> Action;
  // The keys in QKeySequence's portable form, alternatives separated by "; ".
  const char* Keys;
  const char* Manual;  // what the keys do, for the manual page
};

const std::vector<TShortcutInfo>& ShortcutTable();
// The keys of Action (the first is the one the menu shows); empty when it has none.
QList<QKeySequence> ShortcutsOf(TMainAction Action);
// The keys of an entry of the table as the manual page writes them ("Esc or Ctrl+.").
QString ManualKeys(const TShortcutInfo& Info);
