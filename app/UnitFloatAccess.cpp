/*
 * Presents the rows of marked QListWidgets to Qt's accessibility layer as list items that can be
 * pressed. ExposeFloatColumn installs one factory for the process, marks the column with a
 * property and stores its press function in a shared map. When Qt asks for the interface of a
 * marked list, ColumnFactory makes a TColumnAccess, which creates a TEntryAccess for a row on
 * demand and keeps its id. An entry reads its texts, state and place from the list through a
 * persistent index, and a press goes back through the map.
 */
#include "app/UnitFloatAccess.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QListWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <functional>
#include <map>
#include <vector>

namespace {

const char* const FloatColumnProperty = "FloatColumnEntries";

// What pressing a row of each exposed column does, as long as the column exists.
std::map<const QListWidget*, std::function<void(int)>>& Presses() {
  static std::map<const QListWidget*, std::function<void(int)>> P;
  return P;
}

// One painted entry of a column.
class TEntryAccess : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  TEntryAccess(QListWidget* Column, const QModelIndex& Index) : FColumn(Column), FIndex(Index) {}

  // The persistent index follows its row when rows are inserted or removed above it and turns
  // invalid when the row goes, so this is the present row or -1.
  int Row() const { return FIndex.isValid() ? FIndex.row() : -1; }

  bool isValid() const override { return FColumn && FIndex.isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return FColumn ? FColumn->window()->windowHandle() : nullptr; }
  QAccessibleInterface* parent() const override {
    return FColumn ? QAccessible::queryAccessibleInterface(FColumn) : nullptr;
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* focusChild() const override { return nullptr; }

  QString text(QAccessible::Text T) const override {
    if (!isValid()) return {};
    if (T == QAccessible::Name) return FIndex.data(Qt::AccessibleTextRole).toString();
    if (T == QAccessible::Description) return FIndex.data(Qt::AccessibleDescriptionRole).toString();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    if (!isValid()) return {};
    // visualRect answers in viewport coordinates, while accessibility clients expect screen
    // coordinates.
    const QRect R = FColumn->visualRect(FIndex);
    return QRect(FColumn->viewport()->mapToGlobal(R.topLeft()), R.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override {
    QAccessible::State S;
    if (!isValid()) return S;
    S.selectable = true;
    S.focusable = true;
    S.selected = FColumn->selectionModel()->isSelected(FIndex);
    S.focused = FColumn->hasFocus() && FColumn->currentIndex() == FIndex;
    S.invisible = !FColumn->isVisible();
    return S;
  }
  void* interface_cast(QAccessible::InterfaceType Type) override {
    // The cast picks the action base: its address differs from that of the first base, and a void*
    // carries no type to correct it later.
    if (Type == QAccessible::ActionInterface) return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }
  void doAction(const QString& Name) override {
    if (!isValid() || Name != pressAction()) return;
    const auto Press = Presses().find(FColumn.data());
    if (Press != Presses().end() && Press->second) Press->second(Row());
  }

 private:
  QPointer<QListWidget> FColumn;
  QPersistentModelIndex FIndex;
};

// A column: its rows are its children, in order.
class TColumnAccess : public QAccessibleWidget {
 public:
  explicit TColumnAccess(QListWidget* Column) : QAccessibleWidget(Column, QAccessible::List) {}
  // Entries have no QObject whose end would remove them from Qt's registry, so the column deletes
  // them by id.
  ~TColumnAccess() override {
    for (QAccessible::Id Id : FEntries)
      if (Id) QAccessible::deleteAccessibleInterface(Id);
  }

  int childCount() const override { return Column()->count(); }
  QAccessibleInterface* child(int Row) const override {
    if (Row < 0 || Row >= Column()->count()) return nullptr;
    // Grows only: slots beyond the present count keep their ids until the row exists again or the
    // column's interface ends.
    if (FEntries.size() < size_t(Column()->count())) FEntries.resize(Column()->count(), 0);
    // An entry outlives its row when the column is refilled: made again for the new row.
    auto* Known = static_cast<TEntryAccess*>(
        FEntries[Row] ? QAccessible::accessibleInterface(FEntries[Row]) : nullptr);
    // A cached entry serves only while it still stands at this row. After an insertion at the top,
    // the entry in slot 2 reports row 3, so slot 2 gets a new one.
    if (Known && Known->Row() == Row) return Known;
    if (FEntries[Row]) QAccessible::deleteAccessibleInterface(FEntries[Row]);
    auto* Entry = new TEntryAccess(Column(), Column()->model()->index(Row, 0));
    FEntries[Row] = QAccessible::registerAccessibleInterface(Entry);
    return Entry;
  }
  int indexOfChild(const QAccessibleInterface* Child) const override {
    const auto* Entry = dynamic_cast<const TEntryAccess*>(Child);
    return Entry ? Entry->Row() : -1;
  }
  QAccessibleInterface* focusChild() const override {
    return Column()->hasFocus() ? child(Column()->currentRow()) : nullptr;
  }
  QAccessibleInterface* childAt(int X, int Y) const override {
    const QPoint At = Column()->viewport()->mapFromGlobal(QPoint(X, Y));
    // A point over no row gives an invalid index with row -1, which child() answers with null.
    return child(Column()->indexAt(At).row());
  }

 private:
  QListWidget* Column() const { return static_cast<QListWidget*>(widget()); }
  mutable std::vector<QAccessible::Id> FEntries;
};

QAccessibleInterface* ColumnFactory(const QString&, QObject* Object) {
  auto* Column = qobject_cast<QListWidget*>(Object);
  // Null for unmarked lists and other objects leaves them to Qt's remaining factories.
  if (!Column || !Column->property(FloatColumnProperty).toBool()) return nullptr;
  return new TColumnAccess(Column);
}

}  // namespace

void ExposeFloatColumn(QListWidget* Column, std::function<void(int Row)> Press) {
  // A static initialiser runs once, so further columns do not install the factory again.
  static const bool Installed = (QAccessible::installFactory(ColumnFactory), true);
  (void)Installed;
  // Must be set before the first query: Qt caches the interface it makes for an object, so a later
  // mark would not replace it.
  Column->setProperty(FloatColumnProperty, true);
  Presses()[Column] = std::move(Press);
  // Column serves only as a key here. Without the erase, a new list at the same address could find
  // the old press function.
  QObject::connect(Column, &QObject::destroyed, [Column] { Presses().erase(Column); });
}
