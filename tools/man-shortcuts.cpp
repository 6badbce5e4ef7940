// Prints the KEYBOARD SHORTCUTS section of mevrano(1) for help2man, from the window's own
// shortcut table, so that the page and the menus cannot disagree.

#include <cstdio>

#include "app/UnitShortcuts.h"

int main() {
  std::printf("[KEYBOARD SHORTCUTS]\n");
  for (const TShortcutInfo& Info : ShortcutTable())
    std::printf(".TP\n.B %s\n%s\n", ManualKeys(Info).toUtf8().constData(), Info.Manual);
  return 0;
}
