#include "views/FRMVideoList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

#include "catalogue/UnitPfDataAdapter.h"
#include "catalogue/UnitTools.h"
#include "conversion/MediaProbe.h"
#include "views/FRMVideoItem.h"
#include "views/Globals.h"
#include "views/MainWindowLink.h"
#include "views/UnitAddFiles.h"
#include "views/UnitListLayout.h"
#include "views/UnitResources.h"

namespace {

const TPFTools& Tools() {
  static const TPFTools Own;
  return PFTools ? *PFTools : Own;
}

}  // namespace

TVideoListFrm::TVideoListFrm(QWidget* Owner) : QFrame(Owner), FSelection(*this) {
  setObjectName("VideoListFrm");
  setAcceptDrops(true);

  auto* Model = new QStandardItemModel(0, HeaderSectionCount, this);
  QStringList Titles;
  for (const char* T : HeaderSectionTitles) Titles << QCoreApplication::translate("ListHeader", T);
  Model->setHorizontalHeaderLabels(Titles);

  shdrcntrlHeader = new QHeaderView(Qt::Horizontal, this);
  shdrcntrlHeader->setObjectName("shdrcntrlHeader");
  shdrcntrlHeader->setModel(Model);
  shdrcntrlHeader->setDefaultAlignment(Qt::AlignCenter);
  shdrcntrlHeader->setSectionsClickable(false);
  shdrcntrlHeader->setSectionResizeMode(QHeaderView::Fixed);
  shdrcntrlHeader->setStretchLastSection(true);
  shdrcntrlHeader->setFont(QFont(QStringLiteral("微软雅黑")));
  shdrcntrlHeader->setFixedHeight(24);
  for (int I = 0; I < HeaderSectionCount; ++I)
    shdrcntrlHeader->resizeSection(I, HeaderSectionWidths[I]);
  // The sections keep their widths; a title longer than its section in the interface's language
  // (English words are longer) is set a little smaller rather than cut off.
  for (int I = 0; I < HeaderSectionCount; ++I) {
    QFont Font = shdrcntrlHeader->font();
    const int Room = HeaderSectionWidths[I] - 6;
    if (QFontMetrics(Font).horizontalAdvance(Titles[I]) <= Room) continue;
    for (int Pixels = QFontInfo(Font).pixelSize() - 1;
         Pixels >= 9 && QFontMetrics(Font).horizontalAdvance(Titles[I]) > Room; --Pixels)
      Font.setPixelSize(Pixels);
    Model->setHeaderData(I, Qt::Horizontal, Font, Qt::FontRole);
  }
  // A heading only: no clicks, no dragging of sections.
  shdrcntrlHeader->setEnabled(false);

  scrlbxVLContent = new QScrollArea(this);
  scrlbxVLContent->setObjectName("scrlbxVLContent");
  scrlbxVLContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrlbxVLContent->setWidgetResizable(true);
  scrlbxVLContent->setFrameShape(QFrame::NoFrame);
  scrlbxVLContent->verticalScrollBar()->setSingleStep(ItemRowHeight / 4);
  scrlbxVLContent->verticalScrollBar()->setTracking(true);
  FContent = new QWidget;
  FContent->setObjectName("VLContent");
  scrlbxVLContent->setWidget(FContent);
  scrlbxVLContent->installEventFilter(this);
  scrlbxVLContent->viewport()->installEventFilter(this);

  imgGuideInfo = new QLabel(FContent);
  imgGuideInfo->setObjectName("imgGuideInfo");
  imgGuideInfo->setPixmap(QPixmap(LanguageResourcePath("guide_info.png")));
  imgGuideInfo->setGeometry(20, 20, 604, 198);
  imgIdxpic = new QLabel(FContent);
  imgIdxpic->setObjectName("imgIdxpic");
  imgIdxpic->setPixmap(QPixmap(LanguageResourcePath("guide_steps.png")));
  imgIdxpic->setGeometry(40, 304, 656, 139);

  auto* Layout = new QVBoxLayout(this);
  Layout->setContentsMargins(0, 0, 0, 0);
  Layout->setSpacing(0);
  Layout->addWidget(shdrcntrlHeader);
  Layout->addWidget(scrlbxVLContent, 1);

  if (PfDataAdapter) {
    PfDataAdapter->AddProfileListener(HubName, [this](TProfile* P) { CurrentProfileChanged(P); });
    PfDataAdapter->AddItemSettingsListener(HubName, [this](TMediaInfo*) { RefreshItemRows(); });
  }
  std::string Error;
  const std::string Folder =
      PfDataAdapter ? PfDataAdapter->AppPath + PfDataAdapter->LibAVPath : std::string("LibAV");
  if (!EnsureMediaLibraries(Folder, Error) && PfDataAdapter) PfDataAdapter->AppendLog(Error);

  CreateRun();
}

// The run model: the items, and the run that converts them; its reports go to the rows.
void TVideoListFrm::CreateRun() {
  TRunEvents Events;
  Events.Log = [this](const std::string& Line) { AppendLog(Line); };
  Events.State = [this](TMediaItemData& I, TItemState S, int P) { FFEncoderState(I, S, P); };
  Events.Figures = [this](TMediaItemData& I, const TItemFigures& F) { FFEncoderFigures(I, F); };
  Events.TaskEnded = [this](TMediaItemData& I, bool F, bool Failed, const std::string& E) {
    FFEncoderTaskEnded(I, F, Failed, E);
  };
  Events.RunPercent = [this](int Percent) {
    if (OnRunProgress) OnRunProgress(Percent);
  };
  Events.RunEnded = [this](const TRunTally& T, bool Stopped) { FFEncoderRunEnded(T, Stopped); };
  FRun = std::make_unique<TConversionRun>(std::move(Events), TRunLogLevel::Warnings);
}

TVideoListFrm::~TVideoListFrm() {
  // Nothing is told about a run's end any more.
  OnRunEnded = nullptr;
  OnRunProgress = nullptr;
  if (PfDataAdapter) {
    PfDataAdapter->AddProfileListener(HubName, {});
    PfDataAdapter->AddItemSettingsListener(HubName, {});
    // The items go with the list: the hub must not keep one. Quietly, since the other views
    // may be going away as well.
    for (const auto& Item : FRun->Items())
      if (PfDataAdapter->CurrentItem == &Item->Info()) PfDataAdapter->CurrentItem = nullptr;
  }
  // Rows (also those already waiting for deletion) go while their items are still there.
  const QList<TVidoeItemFrm*> All = FContent->findChildren<TVidoeItemFrm*>();
  qDeleteAll(All);
  FRows.clear();
  FRowsByItem.clear();
  // A run still going is stopped, and its tasks waited for, so each output is whole or gone.
  FRun.reset();
}

void TVideoListFrm::AddFiles(const QStringList& Names) {
  std::vector<std::string> List;
  List.reserve(Names.size());
  for (const QString& N : Names) List.push_back(N.toStdString());
  AddFiles(List);
}

void TVideoListFrm::AddNewFiles(const std::vector<std::string>& Names) {
  std::vector<std::string> Listed;
  Listed.reserve(FRows.size());
  for (const TVidoeItemFrm* Row : FRows) Listed.push_back(Row->Info().FilePath);
  std::vector<std::string> Known;
  const std::vector<std::string> New = FilesNotListed(Names, Listed, Known);
  for (const std::string& K : Known)
    AppendLog(QCoreApplication::translate("TVideoListFrm", "文件已在列表中, 未再添加: %1")
                  .arg(QString::fromStdString(K))
                  .toStdString());
  if (!New.empty()) AddFiles(New);
}

void TVideoListFrm::AddFiles(const std::vector<std::string>& Names) {
  for (int I = 0; I < static_cast<int>(Names.size()); ++I) {
    // A file that does not open gets no row; nothing is logged.
    const std::optional<TProbedMedia> Media = ProbeMedia(Names[I]);
    if (!Media) continue;

    std::string Name;
    Tools().RandomName16(Name);
    Name += std::to_string(I);
    TMediaItemData& Item = FRun->AddItem();
    Item.Info().ItemName = Name;
    auto* Row = new TVidoeItemFrm(Item, this, FContent);
    Row->setObjectName(QString::fromStdString(Name));
    FRows.push_back(Row);
    FRowsByName[Name] = Row;
    FRowsByItem[&Item] = Row;
    Row->SetNameColumnWidth(shdrcntrlHeader->sectionSize(HeaderNameSection));
    // Below all rows; the others stay where they are.
    Row->setGeometry(0, (RowCount() - 1) * ItemRowHeight, scrlbxVLContent->viewport()->width(),
                     ItemRowHeight);
    FContent->setMinimumHeight(RowCount() * ItemRowHeight);
    Row->show();
    Row->LoadMedia(*Media);
  }
  imgGuideInfo->hide();
  imgIdxpic->hide();
  FGuidesShown = false;
  ListChanged();
}

void TVideoListFrm::ListChanged() {
  if (Watch.Changed) Watch.Changed();
}

TVidoeItemFrm* TVideoListFrm::RowAt(int Index) const {
  return Index >= 0 && Index < RowCount() ? FRows[Index] : nullptr;
}

int TVideoListFrm::RowIndex(const TVidoeItemFrm* Row) const {
  auto It = std::find(FRows.begin(), FRows.end(), Row);
  return It == FRows.end() ? -1 : static_cast<int>(It - FRows.begin());
}

TVidoeItemFrm* TVideoListFrm::FindRow(const std::string& ItemName) const {
  auto It = FRowsByName.find(ItemName);
  return It == FRowsByName.end() ? nullptr : It->second;
}

TVidoeItemFrm* TVideoListFrm::CurrentRow() const {
  const TMediaInfo* Current = CurrentItem();
  if (!Current) return nullptr;
  for (TVidoeItemFrm* Row : FRows)
    if (&Row->Info() == Current) return Row;
  return nullptr;
}

void TVideoListFrm::RemoveItem(TVidoeItemFrm* Row) {
  if (RowIndex(Row) < 0) return;
  // The run still reports to the rows of its tasks.
  if (InRun(Row)) return;
  FSelection.RemoveItem(Row->ItemName());
}

void TVideoListFrm::MoveItemUp(TVidoeItemFrm* Row) {
  const int I = RowIndex(Row);
  if (I <= 0) return;
  FRun->SwapItems(FRows[I]->Item(), FRows[I - 1]->Item());
  std::swap(FRows[I], FRows[I - 1]);
  LayoutRows();
  ListChanged();
}

void TVideoListFrm::MoveItemDown(TVidoeItemFrm* Row) {
  const int I = RowIndex(Row);
  if (I < 0 || I >= RowCount() - 1) return;
  FRun->SwapItems(FRows[I]->Item(), FRows[I + 1]->Item());
  std::swap(FRows[I], FRows[I + 1]);
  LayoutRows();
  ListChanged();
}

bool TVideoListFrm::ClickItem(const std::string& Name, Qt::KeyboardModifiers Keys,
                              TMediaInfo* Item) {
  return FSelection.ClickItem(Name, Keys.testFlag(Qt::ControlModifier),
                              Keys.testFlag(Qt::ShiftModifier), Item);
}

void TVideoListFrm::RemoveSelected() {
  RemoveRowsAtOnce([this] { FSelection.RemoveSelected(); });
}
void TVideoListFrm::ClearAll() {
  // The command is disabled during a run; the rows of a run must stay in any case.
  if (Converting()) return;
  RemoveRowsAtOnce([this] { FSelection.ClearAll(); });
}

// Each freed row would lay out all the rows below it (quadratic in a long list): the list is
// laid out once, after the last.
void TVideoListFrm::RemoveRowsAtOnce(const std::function<void()>& Remove) {
  FHoldLayout = true;
  Remove();
  FHoldLayout = false;
  LayoutRows();
}
void TVideoListFrm::SelectAll() { FSelection.SelectAll(); }
void TVideoListFrm::UnselectAll() { FSelection.UnselectAll(); }
void TVideoListFrm::ClearSelection() { FSelection.ClearSelection(); }

static bool PopupFromItem() { return MainLink && MainLink->PopupFromItem(); }

void TVideoListFrm::RefreshItemRows() {
  if (PopupFromItem()) {
    if (TVidoeItemFrm* Row = CurrentRow()) Row->RefreshRow();
    ListChanged();
    return;
  }
  for (const TItemSelection::TEntry& E : FSelection.Entries())
    if (TVidoeItemFrm* Row = FindRow(E.first)) Row->RefreshRow();
  // Told through the hub after a parameter view changed the item.
  ListChanged();
}

void TVideoListFrm::SetEffectMark(bool HasEffect) {
  TVidoeItemFrm* Row = CurrentRow();
  if (!Row || Row->Info().Converting) return;
  Row->SetEffectLook(HasEffect);
  // A trim changes the size estimate.
  Row->RefreshRow();
  ListChanged();
}

void TVideoListFrm::CurrentProfileChanged(TProfile* P) {
  if (PopupFromItem()) {
    TVidoeItemFrm* Row = CurrentRow();
    if (Row && !Row->Info().Converting) Row->ApplyProfile(P);
    ListChanged();
    return;
  }
  // Chosen for the selection: the walk stops at the first item being converted.
  for (const TItemSelection::TEntry& E : FSelection.Entries()) {
    TVidoeItemFrm* Row = FindRow(E.first);
    if (!Row) continue;
    if (Row->Info().Converting) break;
    Row->ApplyProfile(P);
  }
  ListChanged();
}

void TVideoListFrm::scrlbxVLContentResize() {
  const int NameWidth = FileNameSectionWidth(scrlbxVLContent->width());
  shdrcntrlHeader->resizeSection(HeaderNameSection, NameWidth);
  for (TVidoeItemFrm* Row : FRows) Row->SetNameColumnWidth(NameWidth);
  LayoutRows();
}

void TVideoListFrm::LayoutRows() {
  const int W = scrlbxVLContent->viewport()->width();
  for (int I = 0; I < RowCount(); ++I)
    FRows[I]->setGeometry(0, I * ItemRowHeight, W, ItemRowHeight);
  FContent->setMinimumHeight(RowCount() * ItemRowHeight);
  PlaceGuides();
}

// The step picture keeps its place at the bottom left of the empty list, under the first one.
void TVideoListFrm::PlaceGuides() {
  if (!FGuidesShown) return;
  const int H = scrlbxVLContent->viewport()->height();
  imgIdxpic->move(40, std::max(20 + 198 + 10, H - 139 - 8));
}

void TVideoListFrm::StepCurrentRow(int Step, Qt::KeyboardModifiers Keys) {
  if (FRows.empty()) return;
  const TVidoeItemFrm* Current = CurrentRow();
  const int From = Current ? RowIndex(Current) : -1;
  const int To = From < 0 ? 0 : std::clamp(From + Step, 0, RowCount() - 1);
  if (To == From) return;
  // As a press on that row would: alone selected, or with Shift the range up to it.
  TVidoeItemFrm* Row = RowAt(To);
  Row->spnlVideoItemMouseDown(Keys & Qt::ShiftModifier);
  scrlbxVLContent->ensureWidgetVisible(Row, 0, 0);
}

bool TVideoListFrm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Watched == scrlbxVLContent && Event->type() == QEvent::KeyPress) {
    const auto* Key = static_cast<QKeyEvent*>(Event);
    const Qt::KeyboardModifiers Mods = Key->modifiers() & ~Qt::KeypadModifier;
    if ((Key->key() == Qt::Key_Up || Key->key() == Qt::Key_Down) &&
        (Mods == Qt::NoModifier || Mods == Qt::ShiftModifier)) {
      StepCurrentRow(Key->key() == Qt::Key_Up ? -1 : 1, Mods);
      return true;
    }
  }
  if (Event->type() == QEvent::Resize) {
    if (Watched == scrlbxVLContent)
      scrlbxVLContentResize();
    else if (Watched == scrlbxVLContent->viewport())
      LayoutRows();
  }
  return QFrame::eventFilter(Watched, Event);
}

static bool HasLocalFiles(const QMimeData* Data) {
  if (!Data || !Data->hasUrls()) return false;
  for (const QUrl& U : Data->urls())
    if (U.isLocalFile()) return true;
  return false;
}

void TVideoListFrm::dragEnterEvent(QDragEnterEvent* Event) {
  if (HasLocalFiles(Event->mimeData())) Event->acceptProposedAction();
}

void TVideoListFrm::dragMoveEvent(QDragMoveEvent* Event) {
  if (HasLocalFiles(Event->mimeData())) Event->acceptProposedAction();
}

void TVideoListFrm::dropEvent(QDropEvent* Event) {
  std::vector<std::string> Paths;
  for (const QUrl& U : Event->mimeData()->urls())
    if (U.isLocalFile()) Paths.push_back(U.toLocalFile().toStdString());
  if (Paths.empty()) return;
  Event->acceptProposedAction();
  if (MainLink) {
    MainLink->AddDroppedPaths(Paths);
    return;
  }
  // No main window to search folders with its filter: take the files as they are.
  std::vector<std::string> Files;
  for (const std::string& P : Paths)
    if (QFileInfo(QString::fromStdString(P)).isFile()) Files.push_back(P);
  AddNewFiles(Files);
}

// Selection host: the rows as the selection rules see them.

std::vector<std::string> TVideoListFrm::RowNames() const {
  std::vector<std::string> Names;
  Names.reserve(FRows.size());
  for (TVidoeItemFrm* Row : FRows) Names.push_back(Row->Info().ItemName);
  return Names;
}

TMediaInfo* TVideoListFrm::RowItem(const std::string& Name) const {
  TVidoeItemFrm* Row = FindRow(Name);
  return Row ? &Row->Info() : nullptr;
}

bool TVideoListFrm::IsConverting(const std::string& Name) const {
  TVidoeItemFrm* Row = FindRow(Name);
  return Row && (Row->Info().Converting || InRun(Row));
}

void TVideoListFrm::SetRowLook(const std::string& Name, bool Selected) {
  SetSelectedLook(FindRow(Name), Selected);
}

void TVideoListFrm::FreeRow(const std::string& Name) {
  TVidoeItemFrm* Row = FindRow(Name);
  if (!Row) return;
  FRows.erase(std::find(FRows.begin(), FRows.end(), Row));
  FRowsByName.erase(Name);
  FRowsByItem.erase(&Row->Item());
  // The item leaves the list now; it lives on with its row.
  Row->KeepItem(FRun->TakeItem(Row->Item()));
  // The row may be the one whose button is being handled: it goes once that has returned.
  Row->hide();
  Row->deleteLater();
  if (FRows.empty()) ShowGuides();
  if (!FHoldLayout) LayoutRows();
  ListChanged();
}

// The empty list shows how to start again.
void TVideoListFrm::ShowGuides() {
  FGuidesShown = true;
  imgGuideInfo->show();
  imgIdxpic->show();
  PlaceGuides();
}

TMediaInfo* TVideoListFrm::CurrentItem() const {
  return PfDataAdapter ? PfDataAdapter->CurrentItem : FOwnCurrent;
}

void TVideoListFrm::SetCurrentItem(TMediaInfo* Item) {
  if (PfDataAdapter)
    PfDataAdapter->SetCurrentItem(Item);
  else
    FOwnCurrent = Item;
}

void TVideoListFrm::SelectionCleared() {
  if (OnSelectionCleared) OnSelectionCleared();
}

// ---- the conversion run

bool TVideoListFrm::Converting() const { return FRun && FRun->Converting(); }

bool TVideoListFrm::InRun(const TVidoeItemFrm* Row) const {
  return Row && FRun && FRun->HasTask(Row->Item());
}

void TVideoListFrm::ConvertSelected() {
  if (Converting()) return;
  // A copy: the selection may change while the items are queued (a refusal logs, the log may
  // repaint), and the walk keeps the order of selection.
  const std::vector<TItemSelection::TEntry> Entries = FSelection.Entries();
  for (const TItemSelection::TEntry& E : Entries) {
    TVidoeItemFrm* Row = FindRow(E.first);
    // Items without a profile are passed over silently.
    if (Row && Row->Info().Profile) QueueTask(Row);
  }
  StartTasks();
}

// The run builds the options (output first, then input), draws four new letters until the
// output name is free (no file is ever replaced), logs a refusal framed by empty lines, and
// stops the frame hook of a task without a watermark.
bool TVideoListFrm::QueueTask(TVidoeItemFrm* Row) {
  TTaskOptionsEnv Env;
  Env.OutputPath = PfDataAdapter ? PfDataAdapter->OutputPath : std::string();
  if (!FRun->Queue(Row->Item(), Env)) return false;
  // The converter has made the file, empty: recorded before the task writes to it.
  if (Watch.OutputMade) Watch.OutputMade(*Row, FRun->LastOutputFile());
  return true;
}

bool TVideoListFrm::StartTasks() {
  // A run without any accepted task ends inside this call (the run's rule).
  if (!FRun->Start()) {
    Message(QCoreApplication::translate("Conversion", TConversionRun::BusyText()));
    return false;
  }
  if (OnRunStarted) OnRunStarted();
  ListChanged();
  return true;
}

void TVideoListFrm::PauseResumeAll(TItemState State) {
  if (State == TItemState::Paused)
    FRun->Pause();
  else
    FRun->Resume();
}

void TVideoListFrm::StopAll() {
  if (!Converting()) return;
  FRun->Stop();
  for (TVidoeItemFrm* Row : FRows) Row->ShowRunFigures(QString(), QString());
  SetCurrentItem(nullptr);
}

TVidoeItemFrm* TVideoListFrm::RowOf(const TMediaItemData& Item) const {
  auto It = FRowsByItem.find(&Item);
  return It == FRowsByItem.end() ? nullptr : It->second;
}

void TVideoListFrm::FFEncoderState(TMediaItemData& Item, TItemState State, int Percent) {
  if (TVidoeItemFrm* Row = RowOf(Item)) Row->SetState(State, Percent);
}

void TVideoListFrm::FFEncoderFigures(TMediaItemData& Item, const TItemFigures& Figures) {
  if (TVidoeItemFrm* Row = RowOf(Item))
    Row->ShowRunFigures(QString::fromStdString(Figures.SpeedText()),
                        QString::fromStdString(Figures.TimeLeftText()));
}

void TVideoListFrm::FFEncoderTaskEnded(TMediaItemData& Item, bool Finished, bool Failed,
                                       const std::string& ErrorText) {
  TVidoeItemFrm* Row = RowOf(Item);
  if (Row) Row->ShowRunFigures(QString(), QString());
  if (Finished) {
    // A finished item leaves whatever the selection is now.
    FSelection.Remove(Item.Info().ItemName);
    SetSelectedLook(Row, false);
  }
  if (Row && Watch.TaskEnded) Watch.TaskEnded(*Row, Finished);
  ListChanged();
  if (Failed) Message(QString::fromStdString(ErrorText));
}

void TVideoListFrm::FFEncoderRunEnded(const TRunTally& Tally, bool StoppedByUser) {
  ClearSelection();
  for (TVidoeItemFrm* Row : FRows) Row->ShowRunFigures(QString(), QString());
  if (Watch.RunEnded) Watch.RunEnded();
  ListChanged();
  if (OnRunEnded) OnRunEnded(Tally, StoppedByUser);
}

void TVideoListFrm::AppendLog(const std::string& Line) {
  if (PfDataAdapter) PfDataAdapter->AppendLog(Line);
}

void TVideoListFrm::Message(const QString& Text) {
  if (ShowMessage) {
    ShowMessage(Text);
    return;
  }
  // Not modal: the box must not hold up the reports of the tasks still running.
  auto* Box = new QMessageBox(QMessageBox::Warning, QApplication::applicationDisplayName(), Text,
                              QMessageBox::Ok, window());
  Box->setAttribute(Qt::WA_DeleteOnClose);
  Box->open();
}
