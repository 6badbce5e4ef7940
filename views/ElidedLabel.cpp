/*
 * Draws a one-line label by hand, so that text wider than the label ends in an ellipsis.
 */
#include "views/ElidedLabel.h"

#include <QPainter>
#include <QStyle>

TElidedLabel::TElidedLabel(const QString& Text, QWidget* Parent) : QLabel(Text, Parent) {
  setWordWrap(false);
}

QString TElidedLabel::ShownText() const {
  const int Width = contentsRect().width() - 2 * margin() - indent();
  // Width falls below 0 when the margins exceed the contents: 10 wide with a margin of 6 and an
  // indent of 0 gives -2, used as 0.
  return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(Width, 0));
}

void TElidedLabel::paintEvent(QPaintEvent*) {
  QPainter P(this);
  drawFrame(&P);
  const QRect R = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
  style()->drawItemText(&P, R, static_cast<int>(alignment()) | Qt::TextSingleLine, palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

// Any width will do: the text is cut to it.
QSize TElidedLabel::minimumSizeHint() const {
  return QSize(fontMetrics().horizontalAdvance(QChar(0x2026)), QLabel::minimumSizeHint().height());
}
