#pragma once
// The media list's selection rules, without widgets: which rows a plain, Ctrl or Shift press
// selects, select all, unselect all, and what removing rows does to the selection and to the
// hub's current item. The list implements TSelectionHost; a test can implement it with a few
// vectors and check every rule without a window.

#include <string>
#include <utility>
#include <vector>

class TMediaInfo;

class TSelectionHost {
 public:
  virtual ~TSelectionHost() = default;
  // The rows' item names, top to bottom.
  virtual std::vector<std::string> RowNames() const = 0;
  virtual TMediaInfo* RowItem(const std::string& Name) const = 0;
  virtual bool IsConverting(const std::string& Name) const = 0;
  // Gives the row its selected ("DRAGBAR") or normal ("COLHEADER") look.
  virtual void SetRowLook(const std::string& Name, bool Selected) = 0;
  // Frees the row; the rows below move up.
  virtual void FreeRow(const std::string& Name) = 0;
  virtual TMediaInfo* CurrentItem() const = 0;
  // The hub's SetCurrentItem: announces Item (nullptr: none) to the item listeners.
  virtual void SetCurrentItem(TMediaInfo* Item) = 0;
  // The selection was emptied by ClearSelection (the quick panel resets its controls).
  virtual void SelectionCleared() = 0;
};

class TItemSelection {
 public:
  using TEntry = std::pair<std::string, TMediaInfo*>;

  explicit TItemSelection(TSelectionHost& Host) : FHost(Host) {}

  // A press on the row Name (item Item). Returns whether that row is now selected.
  bool ClickItem(const std::string& Name, bool Ctrl, bool Shift, TMediaInfo* Item);
  // Every selected row gets the normal look and the selection is emptied; the current item stays.
  void ClearSelection();
  // Bottom to top, every row not yet selected is selected and made current.
  void SelectAll();
  // Bottom to top, every row loses its look and leaves the selection; none is current once empty.
  void UnselectAll();

  // Removes one row (its buttons): the row is freed whether selected or not.
  void RemoveItem(const std::string& Name);
  // Removes the selected rows except those being converted.
  void RemoveSelected();
  // Frees every row, converting or not.
  void ClearAll();

  // The entries in the order they were selected.
  const std::vector<TEntry>& Entries() const { return FEntries; }
  bool Contains(const std::string& Name) const;
  bool Empty() const { return FEntries.empty(); }
  int Count() const { return static_cast<int>(FEntries.size()); }
  void Add(const std::string& Name, TMediaInfo* Item);
  // Returns whether Name was there.
  bool Remove(const std::string& Name);

 private:
  TSelectionHost& FHost;
  std::vector<TEntry> FEntries;
};
