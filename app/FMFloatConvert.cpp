#include "app/FMFloatConvert.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <iterator>

#include "app/AppResources.h"
#include "app/UnitFloatAccess.h"
#include "catalogue/EntyGeneral.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitPfDataService.h"
#include "views/Globals.h"
#include "views/UnitProfilePictures.h"

// Neither FormShow nor a new window resets these memories, so an entry taken before may be
// declined after reopening; TakeCategory and PressCategory allow for that.
THoverMemory TFloatConvertForm::LastCatalogueLine;
THoverMemory TFloatConvertForm::LastProfileEntry;

namespace {

// Colours of the entries ($777777, $5B5B5B and $FFC17F as the system writes them, 0x00BBGGRR).
const QColor CategoryTextColour(0x77, 0x77, 0x77);
const QColor ProfileTextColour(0x5B, 0x5B, 0x5B);
// $FFC17F holds blue FF, green C1 and red 7F; QColor takes red first, so the bytes appear here in
// reverse. The two greys read the same either way.
const QColor SelectionColour(0x7F, 0xC1, 0xFF);

// The profile picture's size when its Resource/ picture cannot be read: the texts keep their
// places.
constexpr int NominalPictureWidth = 36;

QString Q(const std::string& Text) { return QString::fromStdString(Text); }

std::string EntryText(const QListWidgetItem* Item) {
  return Item ? Item->data(EntryTextRole).toString().toStdString() : std::string();
}

// Leaves its pen and brush set in P, so callers wrap it in save and restore and set their own text
// pen afterwards.
void FillSelection(QPainter* P, const QRect& R) {
  P->setPen(SelectionColour.darker(115));
  P->setBrush(SelectionColour);
  // A one-pixel outline covers one pixel more than the rectangle's width and height, so a 100x34
  // area is drawn as 99x33 to stay inside its row.
  P->drawRect(R.adjusted(0, 0, -1, -1));
}

class TCategoryDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(100, 34);
  }

  // A catalogue's line: its icon and display name.
  void paint(QPainter* P, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    const QRect R = Option.rect;
    const TCategoryLine Line =
        SplitCategoryLine(Index.data(EntryTextRole).toString().toStdString());
    const QPixmap Icon = CategoryImage(CategoryIconIndex(Line.Icon, CategoryImageCount));
    P->save();
    QColor Text = CategoryTextColour;
    if (Option.state & QStyle::State_Selected) {
      FillSelection(P, QRect(QPoint(R.left() + 24, R.top()), R.bottomRight()));
      Text = Qt::black;
    }
    if (!Icon.isNull()) P->drawPixmap(R.left() + 4, R.top() + 5, Icon);
    P->setPen(Text);
    P->setFont(Option.font);
    const int X = R.left() + (Icon.isNull() ? 0 : Icon.width()) + 14;
    // A name longer than the column (English ones are) goes on two lines rather than being cut.
    const QVariant Shown = Index.data(EntryDisplayNameRole);
    const QString Name = Shown.isValid() ? Shown.toString() : Q(Line.ViewName);
    const bool Fits = QFontMetrics(Option.font).horizontalAdvance(Name) <= R.right() - X;
    P->drawText(QRect(X, R.top() + (Fits ? 7 : 1), R.right() - X, R.height() - (Fits ? 7 : 1)),
                Qt::AlignLeft | Qt::AlignTop | (Fits ? Qt::TextSingleLine : Qt::TextWordWrap),
                Name);
    P->restore();
  }
};

class TProfileDelegate : public QStyledItemDelegate {
 public:
  // Window is only borrowed, for its font. It outlives the delegate, which belongs to a list
  // inside that window.
  TProfileDelegate(QWidget* Window, QObject* Parent)
      : QStyledItemDelegate(Parent), FWindow(Window) {}

  // The height follows from paint: the title takes pixels 6 to 23 and the description 25 to 42, so
  // a row lower than 43 would cut the second line.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    return QSize(100, 44);
  }

  // A profile's line: its picture, its title and, below, its description.
  void paint(QPainter* P, const QStyleOptionViewItem& Option,
             const QModelIndex& Index) const override {
    const auto* Profile = static_cast<const TProfile*>(Index.data(EntryProfileRole).value<void*>());
    if (!Profile) return;
    const QRect R = Option.rect;
    // Read for every entry drawn, so a picture replaced on disk shows at the next paint; the
    // picture tells what the profile makes.
    const QPixmap Picture(ListProfilePicturePath(*Profile));
    const int PictureWidth = Picture.isNull() ? NominalPictureWidth : Picture.width();
    P->save();
    QColor Text = ProfileTextColour;
    if (Option.state & QStyle::State_Selected) {
      FillSelection(P, QRect(QPoint(R.left() + 40, R.top()), R.bottomRight()));
      Text = Qt::black;
    }
    if (!Picture.isNull()) P->drawPixmap(R.left() + 4, R.top() + 4, Picture);
    P->setPen(Text);
    P->setFont(Option.font);
    const int X = R.left() + PictureWidth + 10;
    const int Flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    P->drawText(QRect(X, R.top() + 6, R.right() - X, 18), Flags, Q(ProfileEntryTitle(*Profile)));
    // Measured with the window's own font, whatever the list draws with.
    const QFontMetrics Metrics(FWindow->font());
    const std::string Description =
        DescriptionLine(Profile->DisplayDescription(), R.right() - X,
                        [&](const std::string& T) { return Metrics.horizontalAdvance(Q(T)); });
    // The list may draw with a wider font than the window's: what does not fit the room as
    // drawn is cut with "…" too, never clipped mid-letter (the entry's tooltip has it whole).
    const QString Line = P->fontMetrics().elidedText(Q(Description), Qt::ElideRight, R.right() - X);
    P->drawText(QRect(X, R.top() + 25, R.right() - X, 18), Flags, Line);
    P->restore();
  }

 private:
  QWidget* FWindow;
};

QListWidget* MakeList(QWidget* Parent, const char* Name) {
  auto* L = new QListWidget(Parent);
  L->setObjectName(Name);
  L->setFrameShape(QFrame::NoFrame);
  L->setMouseTracking(true);
  L->setSelectionMode(QAbstractItemView::SingleSelection);
  L->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  L->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  L->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
  // Without tracking, Qt reports moves only while a button is held, and hovering would select
  // nothing. The viewport is the widget that receives them and the one eventFilter watches.
  L->viewport()->setMouseTracking(true);
  return L;
}

}  // namespace

TFloatConvertForm::TFloatConvertForm(QWidget* Owner)
    : QWidget(Owner, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName("FloatConvertForm");
  setFixedSize(492, 409);
  QFont F("微软雅黑");
  F.setPixelSize(12);
  setFont(F);

  auto* Columns = new QHBoxLayout(this);
  Columns->setContentsMargins(1, 1, 1, 1);
  Columns->setSpacing(0);

  scrlbxCatelog = new QWidget(this);
  scrlbxCatelog->setObjectName("scrlbxCatelog");
  scrlbxCatelog->setFixedWidth(153);
  auto* Left = new QVBoxLayout(scrlbxCatelog);
  Left->setContentsMargins(0, 0, 0, 0);
  Left->setSpacing(0);
  spnlCattitle = new QLabel(tr("转换分类"), scrlbxCatelog);
  spnlCattitle->setObjectName("spnlCattitle");
  spnlCattitle->setFixedHeight(26);
  spnlCattitle->setAlignment(Qt::AlignCenter);
  lstCatelog = MakeList(scrlbxCatelog, "lstCatelog");
  lstCatelog->setItemDelegate(new TCategoryDelegate(lstCatelog));
  ExposeFloatColumn(lstCatelog, [this](int Row) { PressCategory(Row); });
  Left->addWidget(spnlCattitle);
  Left->addWidget(lstCatelog, 1);
  Columns->addWidget(scrlbxCatelog);

  scrlbxProList = new QWidget(this);
  scrlbxProList->setObjectName("scrlbxProList");
  auto* Right = new QVBoxLayout(scrlbxProList);
  Right->setContentsMargins(0, 0, 0, 0);
  Right->setSpacing(0);
  btnScrollUP = new QPushButton(tr("上一项"), scrlbxProList);
  btnScrollUP->setObjectName("btnScrollUP");
  btnScrollUP->setFixedHeight(24);
  btnScrollUP->setFocusPolicy(Qt::NoFocus);
  lstProfiles = MakeList(scrlbxProList, "lstProfiles");
  lstProfiles->setItemDelegate(new TProfileDelegate(this, lstProfiles));
  ExposeFloatColumn(lstProfiles, [this](int Row) { PressProfile(Row); });
  btnScrollDown = new QPushButton(tr("下一项"), scrlbxProList);
  btnScrollDown->setObjectName("btnScrollDown");
  btnScrollDown->setFixedHeight(24);
  btnScrollDown->setFocusPolicy(Qt::NoFocus);
  Right->addWidget(btnScrollUP);
  Right->addWidget(lstProfiles, 1);
  Right->addWidget(btnScrollDown);
  Columns->addWidget(scrlbxProList, 1);

  tmrScrollUP = new QTimer(this);
  tmrScrollUP->setInterval(100);
  tmrSrollDown = new QTimer(this);
  tmrSrollDown->setInterval(100);
  connect(tmrScrollUP, &QTimer::timeout, this, &TFloatConvertForm::tmrScrolUPTimer);
  connect(tmrSrollDown, &QTimer::timeout, this, &TFloatConvertForm::tmrSrollDownTimer);
  connect(lstProfiles, &QListWidget::clicked, this, [this] { lstProfilesClick(); });

  lstCatelog->viewport()->installEventFilter(this);
  lstProfiles->viewport()->installEventFilter(this);
  btnScrollUP->installEventFilter(this);
  btnScrollDown->installEventFilter(this);

  btnScrollUP->setEnabled(false);
  btnScrollDown->setEnabled(false);

  // Keys reach the window before the lists' own handling (Tab included, which Qt would otherwise
  // spend on moving the focus).
  lstCatelog->installEventFilter(this);
  lstProfiles->installEventFilter(this);
  scrlbxProList->installEventFilter(this);
  setAccessibleName(tr("选择转换方案"));
  lstCatelog->setAccessibleName(tr("转换分类"));
  lstProfiles->setAccessibleName(tr("转换方案"));
}

void TFloatConvertForm::FormShow() {
  lstCatelog->clear();
  if (!PfDataAdapter) return;
  const TStringList& Lines = PfDataAdapter->GetCatalogLines();
  const std::vector<TCatalogLine>& Catalogs = PfDataAdapter->DataService->General->Catalogs;
  for (std::size_t N = 0; N < Lines.size(); ++N) {
    auto* Item = new QListWidgetItem(lstCatelog);
    Item->setData(EntryTextRole, Q(Lines[N]));
    // The lines hold the catalogue's own names; another language's form is shown beside them.
    QString Name = Q(SplitCategoryLine(Lines[N]).ViewName);
    if (N < Catalogs.size()) {
      const TProfileAdp& C = *Catalogs[N].Catalog;
      if (&C.DisplayViewName() != &C.ViewName) {
        Name = Q(C.DisplayViewName());
        Item->setData(EntryDisplayNameRole, Name);
      }
    }
    // Drawn by the delegate, named for screen readers.
    Item->setData(Qt::AccessibleTextRole, Name);
  }
}

void TFloatConvertForm::FillProfiles(const std::string& CategoryName) {
  lstProfiles->setUpdatesEnabled(false);
  lstProfiles->clear();
  int Count = 0;
  if (PfDataAdapter) {
    if (const TProfileList* Profiles = PfDataAdapter->FindCatalogProfiles(CategoryName)) {
      for (const auto& P : *Profiles) {
        auto* Item = new QListWidgetItem(lstProfiles);
        Item->setData(EntryTextRole, Q(ProfileEntryText(Count)));
        Item->setData(EntryProfileRole, QVariant::fromValue(static_cast<void*>(P.get())));
        // the column is narrower than a long description: the whole text on hovering
        Item->setToolTip(Q(ProfileEntryTitle(*P)) + "\n" + Q(P->DisplayDescription()));
        Item->setData(Qt::AccessibleTextRole, Q(ProfileEntryTitle(*P)));
        Item->setData(Qt::AccessibleDescriptionRole, Q(P->DisplayDescription()));
        ++Count;
      }
    }
  }
  lstProfiles->setCurrentRow(-1);
  lstProfiles->setUpdatesEnabled(true);
  const bool Scrolls = ScrollButtonsEnabled(Count);
  btnScrollUP->setEnabled(Scrolls);
  btnScrollDown->setEnabled(Scrolls);
}

void TFloatConvertForm::lstCatelogMouseMove(const QPoint& Pos) {
  QListWidgetItem* Item = lstCatelog->itemAt(Pos);
  // Take is reached only with an entry under the pointer, so crossing an empty area leaves the
  // memory alone. Refilling at every pixel of movement would also keep dropping the profile
  // selection.
  if (!Item || !LastCatalogueLine.Take(EntryText(Item))) return;
  lstCatelog->setCurrentItem(Item);
  FillProfiles(SplitCategoryLine(EntryText(Item)).Name);
}

void TFloatConvertForm::lstProfilesMouseMove(const QPoint& Pos) {
  QListWidgetItem* Item = lstProfiles->itemAt(Pos);
  if (Item && LastProfileEntry.Take(EntryText(Item))) lstProfiles->setCurrentItem(Item);
  // So that the wheel scrolls the profile column. The column takes the focus, not the list: a
  // list that gains the focus makes its first entry current without selecting it.
  scrlbxProList->setFocus();
}

void TFloatConvertForm::lstProfilesClick() {
  QList<QListWidgetItem*> Selected = lstProfiles->selectedItems();
  // Nothing selected, nothing picked: the window stays open and the hub keeps its profile.
  if (Selected.isEmpty()) return;
  TProfile* Profile = ProfileAt(lstProfiles->row(Selected.first()));
  if (!Profile) return;
  if (PfDataAdapter) PfDataAdapter->SetCurrentProfile(Profile);
  hide();
}

// The timers step from the selected entry, which is what the column shows; the list's current
// row may sit on an entry that is not selected.
void TFloatConvertForm::tmrScrolUPTimer() {
  const int Selected = SelectedProfileRow();
  const int Next = ScrollUpIndex(lstProfiles->count(), Selected);
  // Making the row current also selects it and scrolls it into view, which is how the column moves
  // without scroll bars. An unchanged index means there is nowhere to go.
  if (Next != Selected) lstProfiles->setCurrentRow(Next);
}

void TFloatConvertForm::tmrSrollDownTimer() {
  const int Selected = SelectedProfileRow();
  const int Next = ScrollDownIndex(lstProfiles->count(), Selected);
  if (Next != Selected) lstProfiles->setCurrentRow(Next);
}

int TFloatConvertForm::SelectedProfileRow() const {
  const QList<QListWidgetItem*> Selected = lstProfiles->selectedItems();
  return Selected.isEmpty() ? -1 : lstProfiles->row(Selected.first());
}

TProfile* TFloatConvertForm::ProfileAt(int Row) const {
  const QListWidgetItem* Item = lstProfiles->item(Row);
  return Item ? static_cast<TProfile*>(Item->data(EntryProfileRole).value<void*>()) : nullptr;
}

void TFloatConvertForm::showEvent(QShowEvent* Event) {
  // Read from the hub at each showing, before the window appears, so a catalogue changed in
  // between is picked up.
  FormShow();
  QWidget::showEvent(Event);
  lstCatelog->setFocus();
}

void TFloatConvertForm::TakeCategory(int Row) {
  QListWidgetItem* Item = lstCatelog->item(Row);
  if (!Item) return;
  lstCatelog->setCurrentItem(Item);
  // The hover memory decides as for the pointer; a column left empty is filled anyway.
  if (LastCatalogueLine.Take(EntryText(Item)) || lstProfiles->count() == 0)
    FillProfiles(SplitCategoryLine(EntryText(Item)).Name);
}

void TFloatConvertForm::PressCategory(int Row) {
  // The press is the reader's hover: the column is filled whatever the hover memory says.
  QListWidgetItem* Item = lstCatelog->item(Row);
  if (!Item) return;
  lstCatelog->setCurrentItem(Item);
  // The answer is ignored; the call only keeps the memory in step with what the column shows.
  LastCatalogueLine.Take(EntryText(Item));
  FillProfiles(SplitCategoryLine(EntryText(Item)).Name);
}

void TFloatConvertForm::PressProfile(int Row) {
  // lstProfilesClick works from the selection, not from Row, so a row that does not exist must
  // stop here or the wrong state would be acted on.
  if (!lstProfiles->item(Row)) return;
  lstProfiles->setCurrentRow(Row);
  lstProfilesClick();
}

void TFloatConvertForm::EnterProfiles() {
  if (lstProfiles->count() == 0) return;
  // A selection left by hovering is kept; only a column without one starts at its first entry.
  if (SelectedProfileRow() < 0) lstProfiles->setCurrentRow(0);
  lstProfiles->setFocus();
}

void TFloatConvertForm::CategoryKey(int Key) {
  const int Count = lstCatelog->count();
  // A list that gains the focus has a current row but no selection. Counting that as -1 makes the
  // first Down show row 0 instead of skipping to row 1.
  const int Row = lstCatelog->selectedItems().isEmpty() ? -1 : lstCatelog->currentRow();
  switch (Key) {
    case Qt::Key_Down:
      // No wrapping: with five categories, Down on row 4 gives min(5, 4) and stays at 4. In an
      // empty list TakeCategory finds no item and returns.
      TakeCategory(Row < 0 ? 0 : std::min(Row + 1, Count - 1));
      break;
    case Qt::Key_Up:
      TakeCategory(Row < 0 ? 0 : std::max(Row - 1, 0));
      break;
    case Qt::Key_Right:
    case Qt::Key_Tab:
      EnterProfiles();
      break;
    default:
      break;
  }
}

void TFloatConvertForm::ProfileKey(int Key) {
  const int Selected = SelectedProfileRow();
  switch (Key) {
    case Qt::Key_Down:
      lstProfiles->setCurrentRow(ScrollDownIndex(lstProfiles->count(), Selected));
      // After hovering, the focus sits on scrlbxProList; stepping by key moves it to the list
      // itself.
      lstProfiles->setFocus();
      break;
    case Qt::Key_Up:
      lstProfiles->setCurrentRow(ScrollUpIndex(lstProfiles->count(), Selected));
      lstProfiles->setFocus();
      break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      lstProfilesClick();
      break;
    case Qt::Key_Left:
    case Qt::Key_Backtab:
      lstCatelog->setFocus();
      break;
    default:
      break;
  }
}

bool TFloatConvertForm::ColumnKey(QObject* Column, int Key) {
  // These keys are used up even where a column has no step for them, such as Right among the
  // profiles, so the list cannot move its current row by its own rules. Other keys go on to the
  // list.
  static const int Handled[] = {Qt::Key_Up,     Qt::Key_Down,  Qt::Key_Left,
                                Qt::Key_Right,  Qt::Key_Tab,   Qt::Key_Backtab,
                                Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape};
  if (std::find(std::begin(Handled), std::end(Handled), Key) == std::end(Handled)) return false;
  if (Key == Qt::Key_Escape)
    hide();
  else if (Column == lstCatelog)
    CategoryKey(Key);
  else
    ProfileKey(Key);
  return true;
}

// Reached when a key arrives at the window itself and not through a filtered column, so Esc closes
// it there too.
void TFloatConvertForm::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    hide();
    return;
  }
  QWidget::keyPressEvent(Event);
}

bool TFloatConvertForm::eventFilter(QObject* Watched, QEvent* Event) {
  const QEvent::Type T = Event->type();
  if (T == QEvent::KeyPress &&
      (Watched == lstCatelog || Watched == lstProfiles || Watched == scrlbxProList))
    return ColumnKey(Watched, static_cast<QKeyEvent*>(Event)->key());
  // The second press of a double click is a press too.
  const bool Press = T == QEvent::MouseButtonPress || T == QEvent::MouseButtonDblClick;
  if (Watched == lstCatelog->viewport() && (T == QEvent::MouseMove || Press)) {
    lstCatelogMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint());
    // Moves return false and still reach the list; a press returns true and ends here.
    return Press;  // a press only hovers; the list keeps its own rules out
  }
  if (Watched == lstProfiles->viewport() && T == QEvent::MouseMove) {
    lstProfilesMouseMove(static_cast<QMouseEvent*>(Event)->position().toPoint());
    return true;  // hovering selects by the rule above, not by the list's drag selection
  }
  if (Watched == btnScrollUP) {
    // The timer first fires after its interval, so a pointer that crosses the button in under 100
    // ms moves nothing.
    if (T == QEvent::Enter) tmrScrollUP->start();
    if (T == QEvent::Leave) tmrScrollUP->stop();
  }
  if (Watched == btnScrollDown) {
    if (T == QEvent::Enter) tmrSrollDown->start();
    if (T == QEvent::Leave) tmrSrollDown->stop();
  }
  return QWidget::eventFilter(Watched, Event);
}
