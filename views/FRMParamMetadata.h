#pragma once
// The tag data page " 标签数据设置" of the parameter page bar: shown for profiles that have a
// metadata element. One edit per row of the tag table (catalogue/TagSettings.h) for the current
// item's tags, filled from the item (the source's own tags until the user changes them).

#include <QFrame>
#include <vector>

class QLabel;
class QLineEdit;
struct TTagRow;

class TParamMetadataFrm : public QFrame {
  Q_OBJECT

 public:
  explicit TParamMetadataFrm(QWidget* Parent = nullptr);

  // The current item's tags; nothing without a current item.
  void FillControlData();
  // Clear: every edit empty. Enabled: the edits.
  void ResetControlsState(bool Clear, bool Enabled);

  // The edit of a row of the tag table, in the table's order.
  QLineEdit* Edit(size_t Row) const { return FEdits.at(Row); }
  size_t RowCount() const { return FEdits.size(); }

 private:
  void EditChanged(size_t Row);

  std::vector<QLineEdit*> FEdits;
};
