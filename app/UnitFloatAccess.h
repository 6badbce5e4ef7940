#pragma once
// Screen readers and the floating profile window. Its two columns are lists whose entries the
// window paints itself; here they are given to the accessibility tree as list items, one per
// row, with the entry's name and (for profiles) its description, the selected and focused
// states, and a press action that does what a click does: a category shows its profiles, a
// profile is picked. Moving through a column with the keys makes Qt announce the focused item.

#include <functional>

class QListWidget;

// Gives Column's rows to the accessibility tree as described above; called once the column is
// made, before anything asks for its interface. Press is what a click on a row does.
void ExposeFloatColumn(QListWidget* Column, std::function<void(int Row)> Press);
