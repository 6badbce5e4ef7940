/*
 * Stacks titles in one column and shows an item's page under its title while the item is open.
 * FItems holds the wanted state, Visible and Open, and ShowItem alone carries it over to the
 * widgets, so a change sets the field first and then calls ShowItem. Items are addressed by the
 * index AddItem returns; none is removed or moved, so an index stays valid for the bar's life.
 */
#include "views/FRMParamFrameBar.h"

#include <QResizeEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const char* const TitleSheet =
    "QToolButton { text-align: left; font-weight: bold; color: #333333; border-radius: 0;"
    " border: none; border-bottom: 1px solid #a3a9b2; padding-left: 4px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fbfbfc, stop:0.5 #e4e7eb,"
    " stop:1 #ccd0d7); }"
    "QToolButton:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff,"
    " stop:1 #d5dbe4); }";

}  // namespace

TFrameBar::TFrameBar(QWidget* Parent) : QWidget(Parent) {
  setObjectName("sfrmbrParams");
  FColumn = new QVBoxLayout(this);
  FColumn->setContentsMargins(0, 0, 0, 0);
  FColumn->setSpacing(0);
  FColumn->addStretch(1);
}

int TFrameBar::AddItem(const QString& Caption, TCreateFrame CreateFrame, bool Visible) {
  const int Index = ItemCount();
  TItem Item;
  Item.Title = new QToolButton(this);
  Item.Title->setObjectName(QStringLiteral("sfrmbrParamsTitle%1").arg(Index));
  Item.Title->setText(Caption);
  Item.Caption = Caption;
  Item.Title->setCheckable(true);
  Item.Title->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  Item.Title->setArrowType(Qt::RightArrow);
  Item.Title->setFixedHeight(TitleHeight);
  Item.Title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  Item.Title->setStyleSheet(QString::fromUtf8(TitleSheet));
  Item.Create = std::move(CreateFrame);
  Item.Visible = Visible;
  // Before the closing stretch, so the items stay packed at the top.
  FColumn->insertWidget(FColumn->count() - 1, Item.Title);
  // Captures the index, not the item: FItems may reallocate when further items are added, and a
  // reference into it would dangle.
  connect(Item.Title, &QToolButton::clicked, this,
          [this, Index](bool Checked) { SetItemOpen(Index, Checked); });
  // Item is empty after the move, so the calls below work on FItems.back().
  FItems.push_back(std::move(Item));
  ShowItem(FItems.back());
  FitTitle(FItems.back());
  return Index;
}

void TFrameBar::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  for (const TItem& Item : FItems) FitTitle(Item);
}

// What the title's arrow, padding and spacing leave of its width goes to the caption.
void TFrameBar::FitTitle(const TItem& Item) {
  QToolButton* T = Item.Title;
  // A title 200 wide with a 16 pixel icon leaves 200 - 16 - 16 = 168 pixels for the caption.
  const int Room = T->width() - T->iconSize().width() - TitleTextInset;
  const QString Shown = T->fontMetrics().elidedText(Item.Caption, Qt::ElideRight, Room);
  const bool Cut = Shown != Item.Caption;
  T->setText(Shown);
  T->setToolTip(Cut ? Item.Caption : QString());
  T->setAccessibleName(Cut ? Item.Caption : QString());
}

void TFrameBar::SetItemVisible(int Index, bool Visible) {
  FItems.at(Index).Visible = Visible;
  ShowItem(FItems.at(Index));
}

void TFrameBar::SetItemOpen(int Index, bool Open) {
  TItem& Item = FItems.at(Index);
  Item.Open = Open;
  // Runs once per item; an item without a creator opens with its title alone.
  if (Open && !Item.Frame && Item.Create) {
    Item.Frame = Item.Create();
    Item.Frame->setParent(this);
    // Right below its title.
    FColumn->insertWidget(FColumn->indexOf(Item.Title) + 1, Item.Frame);
    if (OnFrameCreated) OnFrameCreated(Item.Frame);
  }
  ShowItem(Item);
}

void TFrameBar::ShowItem(const TItem& Item) {
  Item.Title->setVisible(Item.Visible);
  // setChecked emits toggled but not clicked, so this does not lead back into SetItemOpen.
  Item.Title->setChecked(Item.Open);
  Item.Title->setArrowType(Item.Open ? Qt::DownArrow : Qt::RightArrow);
  if (Item.Frame) Item.Frame->setVisible(Item.Visible && Item.Open);
}
