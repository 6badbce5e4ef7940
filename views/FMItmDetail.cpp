#include "views/FMItmDetail.h"

#include <QFont>
#include <QPalette>
#include <QPlainTextEdit>
#include <QVBoxLayout>

std::string ItmDetailText(const std::string& InfoText) {
  return InfoText.empty() ? std::string("No Datas") : InfoText;
}

TItmDetailFM::TItmDetailFM(QWidget* Owner) : QDialog(Owner, Qt::Tool) {
  setObjectName("ItmDetailFM");
  setWindowTitle(tr("媒体文件信息"));
  setModal(false);
  resize(464, 262);

  mmoMdInfo = new QPlainTextEdit(this);
  mmoMdInfo->setObjectName("mmoMdInfo");
  mmoMdInfo->setFrameShape(QFrame::NoFrame);
  mmoMdInfo->setReadOnly(true);
  // Read but neither edited nor selected: the memo is disabled, and keeps its dark red text.
  mmoMdInfo->setEnabled(false);
  QFont Font(QStringLiteral("Microsoft Sans Serif"));
  Font.setPixelSize(12);
  mmoMdInfo->setFont(Font);
  QPalette Pal = mmoMdInfo->palette();
  const QColor Maroon(0x80, 0x00, 0x00);
  for (QPalette::ColorGroup G : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
    Pal.setColor(G, QPalette::Text, Maroon);
  mmoMdInfo->setPalette(Pal);
  // Its own sheet: an application-wide one must not recolour or frame the memo.
  mmoMdInfo->setStyleSheet(
      QStringLiteral("QPlainTextEdit#mmoMdInfo { color: #800000; background: #ffffff; border: none;"
                     " font-family: \"Microsoft Sans Serif\"; font-size: 12px; }"));
  mmoMdInfo->setPlainText(tr("暂无信息"));

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->addWidget(mmoMdInfo);

  // Centred over the main window, the way the details command shows it.
  if (Owner) {
    const QPoint Centre = Owner->window()->geometry().center();
    move(Centre.x() - width() / 2, Centre.y() - height() / 2);
  }
}

void TItmDetailFM::SetInfo(const std::string& InfoText) {
  // The prober's lines end in CR LF; the memo wants bare line feeds.
  QString Text = QString::fromStdString(ItmDetailText(InfoText));
  Text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  mmoMdInfo->setPlainText(Text);
}
