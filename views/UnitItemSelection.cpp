/*
 * Keeps the selected rows as name and item pairs in the order they were added, and tells the host
 * which looks and which current item follow. The last entry serves as the anchor for a Shift
 * press. Rows belong to the host and are looked up by name, so removals must keep the entries in
 * step with the rows it frees.
 */
#include "views/UnitItemSelection.h"

#include <algorithm>

bool TItemSelection::Contains(const std::string& Name) const {
  return std::any_of(FEntries.begin(), FEntries.end(),
                     [&](const TEntry& E) { return E.first == Name; });
}

void TItemSelection::Add(const std::string& Name, TMediaInfo* Item) {
  FEntries.emplace_back(Name, Item);
}

bool TItemSelection::Remove(const std::string& Name) {
  auto It = std::find_if(FEntries.begin(), FEntries.end(),
                         [&](const TEntry& E) { return E.first == Name; });
  if (It == FEntries.end()) return false;
  FEntries.erase(It);
  return true;
}

// Returns whether the pressed row ends up selected. The Ctrl and plain paths do not set that row's
// look themselves.
bool TItemSelection::ClickItem(const std::string& Name, bool Ctrl, bool Shift, TMediaInfo* Item) {
  if (Ctrl) {
    if (!Contains(Name)) {
      Add(Name, Item);
      FHost.SetCurrentItem(Item);
      return true;
    }
    Remove(Name);
    FHost.SetCurrentItem(nullptr);
    return false;
  }

  if (Shift && !FEntries.empty()) {
    const std::vector<std::string> Rows = FHost.RowNames();
    auto Position = [&](const std::string& N) {
      auto It = std::find(Rows.begin(), Rows.end(), N);
      return It == Rows.end() ? -1 : static_cast<int>(It - Rows.begin());
    };
    // The anchor must be read before ClearSelection empties the entries. With rows A to E, anchor
    // D and a press on B, the entries become B, C, D; the lowest row, added last, is the next
    // anchor.
    const int Anchor = Position(FEntries.back().first);
    const int Pressed = Position(Name);
    if (Anchor >= 0 && Pressed >= 0) {
      ClearSelection();
      const int From = std::min(Anchor, Pressed);
      const int To = std::max(Anchor, Pressed);
      for (int I = From; I <= To; ++I) {
        FHost.SetRowLook(Rows[I], true);
        Add(Rows[I], FHost.RowItem(Rows[I]));
      }
      FHost.SetCurrentItem(Item);
      return true;
    }
    // An anchor that is no row any more: taken as a plain press below.
  }
  // A Shift press with nothing selected has no anchor; it selects the pressed row alone, as a
  // plain press does.

  if (FEntries.size() == 1 && FEntries.front().first == Name) return true;
  ClearSelection();
  Add(Name, Item);
  FHost.SetCurrentItem(Item);
  return true;
}

void TItemSelection::ClearSelection() {
  for (const TEntry& E : FEntries) FHost.SetRowLook(E.first, false);
  FEntries.clear();
  FHost.SelectionCleared();
}

void TItemSelection::SelectAll() {
  const std::vector<std::string> Rows = FHost.RowNames();
  // Going upwards makes the topmost newly added row the current item and the last entry.
  for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) {
    if (Contains(*It)) continue;
    TMediaInfo* Item = FHost.RowItem(*It);
    FHost.SetRowLook(*It, true);
    Add(*It, Item);
    FHost.SetCurrentItem(Item);
  }
}

void TItemSelection::UnselectAll() {
  const std::vector<std::string> Rows = FHost.RowNames();
  for (auto It = Rows.rbegin(); It != Rows.rend(); ++It) {
    FHost.SetRowLook(*It, false);
    Remove(*It);
    if (FEntries.empty()) FHost.SetCurrentItem(nullptr);
  }
}

void TItemSelection::RemoveItem(const std::string& Name) {
  const std::vector<std::string> Rows = FHost.RowNames();
  if (std::find(Rows.begin(), Rows.end(), Name) == Rows.end()) return;
  Remove(Name);
  // Compared before FreeRow, after which the row can no longer be asked for its item.
  const bool WasCurrent = FHost.RowItem(Name) == FHost.CurrentItem();
  FHost.FreeRow(Name);
  if (FEntries.empty() || WasCurrent) FHost.SetCurrentItem(nullptr);
}

void TItemSelection::RemoveSelected() {
  // Works on a copy because Remove erases from FEntries during the loop. Converting rows are
  // skipped and stay selected.
  const std::vector<TEntry> Copy = FEntries;
  for (const TEntry& E : Copy) {
    if (FHost.IsConverting(E.first)) continue;
    const bool WasCurrent = E.second == FHost.CurrentItem();
    FHost.FreeRow(E.first);
    Remove(E.first);
    if (FEntries.empty() || WasCurrent) FHost.SetCurrentItem(nullptr);
  }
}

void TItemSelection::ClearAll() {
  for (const std::string& Name : FHost.RowNames()) FHost.FreeRow(Name);
  // Emptied directly, since ClearSelection would set looks on rows already freed.
  FEntries.clear();
  FHost.SetCurrentItem(nullptr);
}
