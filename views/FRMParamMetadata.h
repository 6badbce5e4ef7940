#pragma once
// The tag data page " 标签数据设置" of the parameter page bar: shown for profiles that have a
// metadata element; it has no settings of its own.

#include <QFrame>

class TParamMetadataFrm : public QFrame {
  Q_OBJECT

 public:
  explicit TParamMetadataFrm(QWidget* Parent = nullptr);
};
