// The selection rules of the media list, on a host made of plain vectors: which rows a press
// selects, in which order, which item becomes current and when the hub is told "none".

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

#include "catalogue/EntyMediaInfo.h"
#include "views/UnitItemSelection.h"

namespace {

// Runs TItemSelection against a host that keeps its rows in memory and records what it is told.
// Presses go in through ClickItem, and the results are read from the selection's entries, from the
// looks and announcements kept here, and from the value returned. Rows holds the order from top to
// bottom, while Items owns the media items by name. A freed row leaves Rows but its item stays
// alive, so pointers can still be compared after a removal.
class TFakeHost : public TSelectionHost {
 public:
  explicit TFakeHost(int Count) {
    for (int I = 0; I < Count; ++I) {
      const std::string Name = "row" + std::to_string(I);
      Rows.push_back(Name);
      Items[Name] = std::make_unique<TMediaInfo>();
      Items[Name]->ItemName = Name;
    }
  }

  std::vector<std::string> RowNames() const override { return Rows; }
  TMediaInfo* RowItem(const std::string& Name) const override {
    // An unknown name gives null here, but IsConverting uses the result unchecked, so it must be
    // asked about known rows only.
    auto It = Items.find(Name);
    return It == Items.end() ? nullptr : It->second.get();
  }
  bool IsConverting(const std::string& Name) const override { return RowItem(Name)->Converting; }
  // Only rows that were told their look get an entry, which lets a test tell "never told" from
  // "told unselected".
  void SetRowLook(const std::string& Name, bool Selected) override { Looks[Name] = Selected; }
  // The name must be in Rows, because erasing at the end position is undefined. Freed keeps the
  // order in which rows went.
  void FreeRow(const std::string& Name) override {
    Rows.erase(std::find(Rows.begin(), Rows.end(), Name));
    Freed.push_back(Name);
  }
  TMediaInfo* CurrentItem() const override { return Current; }
  void SetCurrentItem(TMediaInfo* Item) override {
    Current = Item;
    // Null is recorded as well, so a test can see that "none" was announced and not just that
    // nothing is current.
    Announced.push_back(Item);
  }
  // Counted rather than flagged, so tests compare with an earlier value to see whether one more
  // clearing happened.
  void SelectionCleared() override { ++Cleared; }

  TMediaInfo* Item(int I) { return Items.at("row" + std::to_string(I)).get(); }

  std::vector<std::string> Rows;
  std::map<std::string, std::unique_ptr<TMediaInfo>> Items;
  std::map<std::string, bool> Looks;
  std::vector<std::string> Freed;
  std::vector<TMediaInfo*> Announced;
  TMediaInfo* Current = nullptr;
  int Cleared = 0;
};

// Keeps the selection's own order, which the rules depend on: the last entry is the anchor of a
// shift press.
std::vector<std::string> Names(const TItemSelection& S) {
  std::vector<std::string> N;
  for (const auto& E : S.Entries()) N.push_back(E.first);
  return N;
}

enum TKey { Plain, Ctrl, Shift, CtrlShift };

struct TPress {
  int Row;
  TKey Key;
};

struct TClickCase {
  const char* What;
  std::vector<TPress> Presses;
  std::vector<std::string> Selection;  // after the last press, in entry order
  int Current;                         // row of the current item, -1 for none
  // What ClickItem returned for the last press: true when the pressed row ends up selected, false
  // when ctrl took it out.
  bool LastResult;
};

class SelectionClicks : public testing::TestWithParam<TClickCase> {};

TEST_P(SelectionClicks, SelectsInOrderAndSetsCurrent) {
  const TClickCase& C = GetParam();
  // Seven rows, because the cases press up to row6.
  TFakeHost Host(7);
  TItemSelection S(Host);
  bool Result = false;
  for (const TPress& P : C.Presses) {
    const std::string Name = "row" + std::to_string(P.Row);
    // CtrlShift sets both flags, which leaves it to the selection to decide that ctrl wins.
    Result = S.ClickItem(Name, P.Key == Ctrl || P.Key == CtrlShift,
                         P.Key == Shift || P.Key == CtrlShift, Host.Item(P.Row));
  }
  EXPECT_EQ(Names(S), C.Selection);
  // Ctrl on a selected row leaves no current item even though other rows stay selected: after 4,
  // 1, 4 the selection is row1 and the current item is null.
  EXPECT_EQ(Host.Current, C.Current < 0 ? nullptr : Host.Item(C.Current));
  EXPECT_EQ(Result, C.LastResult);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, SelectionClicks,
    testing::Values(
        TClickCase{"plain press selects one", {{3, Plain}}, {"row3"}, 3, true},
        TClickCase{"plain press moves the selection", {{3, Plain}, {1, Plain}}, {"row1"}, 1, true},
        TClickCase{"ctrl adds in press order",
                   {{4, Ctrl}, {1, Ctrl}, {6, Ctrl}},
                   {"row4", "row1", "row6"},
                   6,
                   true},
        TClickCase{"ctrl on a selected row unselects it and leaves no current item",
                   {{4, Ctrl}, {1, Ctrl}, {4, Ctrl}},
                   {"row1"},
                   -1,
                   false},
        TClickCase{"ctrl wins over shift", {{2, Plain}, {5, CtrlShift}}, {"row2", "row5"}, 5, true},
        TClickCase{"shift selects from the anchor down, top to bottom",
                   {{2, Plain}, {5, Shift}},
                   {"row2", "row3", "row4", "row5"},
                   5,
                   true},
        TClickCase{"shift upwards still lists top to bottom",
                   {{5, Plain}, {2, Shift}},
                   {"row2", "row3", "row4", "row5"},
                   2,
                   true},
        TClickCase{"the anchor is the last entry of the selection",
                   {{2, Plain}, {5, Shift}, {1, Shift}},
                   {"row1", "row2", "row3", "row4", "row5"},
                   1,
                   true},
        TClickCase{"the anchor after ctrl presses is the last ctrl-pressed row",
                   {{0, Ctrl}, {4, Ctrl}, {6, Shift}},
                   {"row4", "row5", "row6"},
                   6,
                   true},
        TClickCase{"shift on the anchor itself selects that row only",
                   {{3, Plain}, {3, Shift}},
                   {"row3"},
                   3,
                   true},
        TClickCase{"shift with nothing selected selects the pressed row",
                   {{4, Shift}},
                   {"row4"},
                   4,
                   true}),
    [](const testing::TestParamInfo<TClickCase>& I) { return "case" + std::to_string(I.index); });

TEST(SelectionRules, PlainPressOnTheOnlySelectedRowChangesNothing) {
  TFakeHost Host(3);
  TItemSelection S(Host);
  S.ClickItem("row1", false, false, Host.Item(1));
  // The first press announced its item, so the record is emptied to show that the second press
  // announces nothing.
  Host.Announced.clear();
  const int Cleared = Host.Cleared;
  EXPECT_TRUE(S.ClickItem("row1", false, false, Host.Item(1)));
  EXPECT_TRUE(Host.Announced.empty());
  EXPECT_EQ(Host.Cleared, Cleared);
  EXPECT_EQ(Names(S), std::vector<std::string>{"row1"});
}

TEST(SelectionRules, PlainPressAmongSeveralClearsTheOthersLooks) {
  TFakeHost Host(4);
  TItemSelection S(Host);
  S.ClickItem("row0", false, false, Host.Item(0));
  S.ClickItem("row3", false, true, Host.Item(3));
  // Shows that shift gave the whole range its look. Without this the checks for false below would
  // prove little, since a missing entry also reads as false.
  for (int I = 0; I < 4; ++I) EXPECT_TRUE(Host.Looks["row" + std::to_string(I)]) << I;
  // A plain press on one of the selected rows: not the only one, so the selection starts afresh.
  EXPECT_TRUE(S.ClickItem("row2", false, false, Host.Item(2)));
  EXPECT_EQ(Names(S), std::vector<std::string>{"row2"});
  EXPECT_FALSE(Host.Looks["row0"]);
  EXPECT_FALSE(Host.Looks["row3"]);
}

// Clearing empties the selection and tells the host once, but announces no item, unlike
// UnselectAll, which leaves none current.
TEST(SelectionRules, ClearSelectionKeepsTheCurrentItem) {
  TFakeHost Host(3);
  TItemSelection S(Host);
  S.ClickItem("row2", false, false, Host.Item(2));
  Host.Announced.clear();
  const int Cleared = Host.Cleared;
  S.ClearSelection();
  EXPECT_TRUE(S.Empty());
  EXPECT_FALSE(Host.Looks["row2"]);
  EXPECT_EQ(Host.Current, Host.Item(2));
  EXPECT_TRUE(Host.Announced.empty());
  EXPECT_EQ(Host.Cleared, Cleared + 1);
}

TEST(SelectionRules, SelectAllWalksBottomUpAndEndsOnTheTopmostNewRow) {
  TFakeHost Host(4);
  TItemSelection S(Host);
  S.ClickItem("row0", false, false, Host.Item(0));
  // Each added row becomes current in turn, so walking up from row3 ends on row1, the last one
  // added.
  S.SelectAll();
  // row0 was already selected; the others join bottom to top.
  EXPECT_EQ(Names(S), (std::vector<std::string>{"row0", "row3", "row2", "row1"}));
  EXPECT_EQ(Host.Current, Host.Item(1));
  // The pressed row gives itself its look; select all gives it to the rows it adds.
  for (int I = 1; I < 4; ++I) EXPECT_TRUE(Host.Looks["row" + std::to_string(I)]);
  // count() is used because the index operator would create an entry and hide that row0 was never
  // told its look.
  EXPECT_EQ(Host.Looks.count("row0"), 0u);
}

TEST(SelectionRules, UnselectAllLeavesNoCurrentItem) {
  TFakeHost Host(3);
  TItemSelection S(Host);
  S.SelectAll();
  S.UnselectAll();
  EXPECT_TRUE(S.Empty());
  EXPECT_EQ(Host.Current, nullptr);
  for (int I = 0; I < 3; ++I) EXPECT_FALSE(Host.Looks["row" + std::to_string(I)]);
}

TEST(SelectionRules, RemovingRows) {
  struct TCase {
    const char* What;
    std::vector<int> Selected;  // ctrl-pressed in this order
    int Removed;
    // Whether the removal announces a null item. The cases expect it when the removed row was
    // current or when nothing is left selected, even if the removed row was not selected itself.
    bool AnnouncesNone;
    std::vector<std::string> SelectionAfter;
  };
  const TCase Cases[] = {
      {"the current item", {0, 2}, 2, true, {"row0"}},
      {"a selected row that is not current", {0, 2}, 0, false, {"row2"}},
      {"the last selected row", {1}, 1, true, {}},
      {"an unselected row while others stay selected", {1}, 2, false, {"row1"}},
      {"an unselected row with nothing selected", {}, 2, true, {}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    TFakeHost Host(3);
    TItemSelection S(Host);
    // The last ctrl press sets the current item, so {0, 2} makes row2 current and removing row0
    // leaves it so.
    for (int I : C.Selected) S.ClickItem("row" + std::to_string(I), true, false, Host.Item(I));
    // The presses announced items too; emptied here, the record holds only what the removal
    // causes.
    Host.Announced.clear();
    S.RemoveItem("row" + std::to_string(C.Removed));
    EXPECT_EQ(Host.Freed, std::vector<std::string>{"row" + std::to_string(C.Removed)});
    EXPECT_EQ(Names(S), C.SelectionAfter);
    // Only the last announcement counts, as that is the state the host is left in.
    const bool None = !Host.Announced.empty() && Host.Announced.back() == nullptr;
    EXPECT_EQ(None, C.AnnouncesNone);
    if (C.AnnouncesNone) EXPECT_EQ(Host.Current, nullptr);
  }
}

TEST(SelectionRules, RemoveItemIgnoresAnUnknownRow) {
  TFakeHost Host(2);
  TItemSelection S(Host);
  S.ClickItem("row0", false, false, Host.Item(0));
  S.RemoveItem("gone");
  // The host must not even be asked to free a row it does not have.
  EXPECT_TRUE(Host.Freed.empty());
  EXPECT_EQ(Host.Current, Host.Item(0));
}

TEST(SelectionRules, RemoveSelectedKeepsConvertingRows) {
  TFakeHost Host(4);
  TItemSelection S(Host);
  S.SelectAll();  // row3, row2, row1, row0; row0 current
  // Set after the selection is made, so the row is selected like the others and only its removal
  // is held back.
  Host.Item(2)->Converting = true;
  S.RemoveSelected();
  // Rows go in selection order, bottom to top, and row2 is passed over without ending the walk.
  EXPECT_EQ(Host.Freed, (std::vector<std::string>{"row3", "row1", "row0"}));
  EXPECT_EQ(Host.Rows, std::vector<std::string>{"row2"});
  EXPECT_EQ(Names(S), std::vector<std::string>{"row2"});
  // row0 was current when it went.
  EXPECT_EQ(Host.Current, nullptr);
}

// Unlike RemoveSelected, this does not look at the selection or at the converting state: row1 is
// converting and goes along with the two unselected rows.
TEST(SelectionRules, ClearAllFreesEveryRowEvenConvertingOnes) {
  TFakeHost Host(3);
  TItemSelection S(Host);
  S.ClickItem("row1", false, false, Host.Item(1));
  Host.Item(1)->Converting = true;
  S.ClearAll();
  EXPECT_TRUE(Host.Rows.empty());
  EXPECT_TRUE(S.Empty());
  EXPECT_EQ(Host.Current, nullptr);
}

}  // namespace
