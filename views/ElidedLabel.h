#pragma once
// A one-line label that shows "…" where its text does not fit, and keeps the whole text as its
// text() and its tooltip, so nothing a user might need is lost to a narrow column.

#include <QLabel>

class TElidedLabel : public QLabel {
 public:
  explicit TElidedLabel(const QString& Text, QWidget* Parent = nullptr);

  // The text as drawn in the label's present width (with "…" when cut).
  QString ShownText() const;
  bool Elided() const { return ShownText() != text(); }

 protected:
  void paintEvent(QPaintEvent* Event) override;
  QSize minimumSizeHint() const override;
};
