/*
 * Builds the settings column and links the hub's announcements to its four pages. A change of item
 * or profile first updates the tag item's visibility, then becomes a panel action that clears,
 * fills, enables or disables the pages. The bar makes a page through its factory function when the
 * item is opened, so the constructor must open the first three before an announcement arrives. A
 * wheel filter on the pages' lists sends scrolling to the column instead.
 */
#include "views/FRMAllParams.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "catalogue/UnitPfDataAdapter.h"
#include "views/FRMParamAudio.h"
#include "views/FRMParamCommen.h"
#include "views/FRMParamFrameBar.h"
#include "views/FRMParamMetadata.h"
#include "views/FRMParamRows.h"
#include "views/FRMParamVideo.h"
#include "views/Globals.h"
#include "views/UnitParamRules.h"

TAllParamsFrm::TAllParamsFrm(QWidget* Owner) : QFrame(Owner) {
  setObjectName("AllParamsFrm");
  resize(234, 628);
  auto* Column = new QVBoxLayout(this);
  Column->setContentsMargins(0, 0, 0, 0);
  Column->setSpacing(0);
  panelAPHeader =
      MakeTitleStrip(this, "panelAPHeader", QT_TRANSLATE_NOOP("Params", "详细转换参数设置"), 24);
  panelAPFooter = new QFrame(this);
  panelAPFooter->setObjectName("panelAPFooter");
  // Empty: its room goes to the pages, so that every row of the open pages shows at the
  // window's default size.
  panelAPFooter->setFixedHeight(0);
  panelAPFooter->hide();
  scrlbxAPContent = new QScrollArea(this);
  scrlbxAPContent->setObjectName("scrlbxAPContent");
  scrlbxAPContent->setWidgetResizable(true);
  scrlbxAPContent->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scrlbxAPContent->setFrameShape(QFrame::NoFrame);
  sfrmbrParams = new TFrameBar(scrlbxAPContent);
  scrlbxAPContent->setWidget(sfrmbrParams);
  Column->addWidget(panelAPHeader);
  Column->addWidget(scrlbxAPContent, 1);
  Column->addWidget(panelAPFooter);

  // Must be set before an item is opened: pages are made on opening, and one made earlier would
  // miss the wheel filter.
  sfrmbrParams->OnFrameCreated = [this](QWidget* Frame) { ScrollInsteadOfPicking(Frame); };
  // The order of these calls fixes the indexes, which must match ItemCommen to ItemTagData.
  sfrmbrParams->AddItem(
      tr(" 一般设置"), [this] { return sfrmbrParamsItems0CreateFrame(); }, true);
  sfrmbrParams->AddItem(
      tr(" 视频设置"), [this] { return sfrmbrParamsItems1CreateFrame(); }, true);
  sfrmbrParams->AddItem(
      tr(" 音频设置"), [this] { return sfrmbrParamsItems2CreateFrame(); }, true);
  sfrmbrParams->AddItem(
      tr(" 标签数据设置"), [this] { return sfrmbrParamsItems3CreateFrame(); }, false);

  if (PfDataAdapter) {
    PfDataAdapter->AddItemListener(HubName, [this](TMediaInfo* I) { CurrentItemChanged(I); });
    PfDataAdapter->AddProfileListener(HubName, [this](TProfile* P) { CurrentProfileChanged(P); });
    // The lists that follow the codec: a setting changed elsewhere shows here too.
    PfDataAdapter->AddItemSettingsListener(HubName, [this](TMediaInfo*) {
      // The announced item is ignored, as the audio page reads the hub's current item itself. Its
      // pick on a list announces a change that comes back here, but refilling lists in code does
      // not emit activated, so there is no loop.
      FillVideoSubItemData();
      FillAudioSubItemData();
    });
  }
  for (int I = 0; I < sfrmbrParams->ItemCount(); ++I)
    if (sfrmbrParams->ItemVisible(I)) sfrmbrParams->SetItemOpen(I, true);
}

TAllParamsFrm::~TAllParamsFrm() {
  // The registered callbacks hold this, so null is passed under the same name to keep the hub from
  // calling into a destroyed panel.
  if (PfDataAdapter) {
    PfDataAdapter->AddItemListener(HubName, nullptr);
    PfDataAdapter->AddProfileListener(HubName, nullptr);
    PfDataAdapter->AddItemSettingsListener(HubName, nullptr);
  }
}

QWidget* TAllParamsFrm::sfrmbrParamsItems0CreateFrame() { return new TParamCommenFrm; }
QWidget* TAllParamsFrm::sfrmbrParamsItems1CreateFrame() { return new TParamVideoFrm; }
QWidget* TAllParamsFrm::sfrmbrParamsItems2CreateFrame() { return new TParamAudioFrm; }
QWidget* TAllParamsFrm::sfrmbrParamsItems3CreateFrame() { return new TParamMetadataFrm; }

// The cast is unchecked: the factory function for an index must return the type its accessor
// names. A null frame stays null.
TParamCommenFrm* TAllParamsFrm::CommenPage() const {
  return static_cast<TParamCommenFrm*>(sfrmbrParams->ItemFrame(ItemCommen));
}
TParamVideoFrm* TAllParamsFrm::VideoPage() const {
  return static_cast<TParamVideoFrm*>(sfrmbrParams->ItemFrame(ItemVideo));
}
TParamAudioFrm* TAllParamsFrm::AudioPage() const {
  return static_cast<TParamAudioFrm*>(sfrmbrParams->ItemFrame(ItemAudio));
}
TParamMetadataFrm* TAllParamsFrm::TagDataPage() const {
  return static_cast<TParamMetadataFrm*>(sfrmbrParams->ItemFrame(ItemTagData));
}

void TAllParamsFrm::CurrentProfileChanged(TProfile* Profile) {
  UpdateTagDataItem();
  ApplyAction(ActionOnProfile(PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr, Profile));
}

void TAllParamsFrm::CurrentItemChanged(TMediaInfo* Item) {
  UpdateTagDataItem();
  ApplyAction(ActionOnItem(Item));
}

// The rules choose what is done and in which order; the two callbacks only carry it out on the
// pages.
void TAllParamsFrm::ApplyAction(TPanelAction Action) {
  RunPanelAction(
      Action, [this](bool Clear, bool Enabled) { ResetControlsState(Clear, Enabled); },
      [this] { FillControlData(); });
}

// An empty result differs from false: false hides the item, empty leaves it as it was.
void TAllParamsFrm::UpdateTagDataItem() {
  const std::optional<bool> Visible =
      TagDataItemVisible(PfDataAdapter ? PfDataAdapter->CurrentItem : nullptr);
  if (Visible) sfrmbrParams->SetItemVisible(ItemTagData, *Visible);
}

// The first three pages are used without a null test, so they must exist by now; only the tag page
// may be missing.
void TAllParamsFrm::FillControlData() {
  CommenPage()->FillControlData();
  VideoPage()->FillControlData();
  AudioPage()->FillControlData();
  if (TParamMetadataFrm* Tags = TagDataPage()) Tags->FillControlData();
}

void TAllParamsFrm::ResetControlsState(bool Clear, bool Enabled) {
  CommenPage()->ResetControlsState(Clear, Enabled);
  VideoPage()->ResetControlsState(Clear, Enabled);
  AudioPage()->ResetControlsState(Clear, Enabled);
  if (TParamMetadataFrm* Tags = TagDataPage()) Tags->ResetControlsState(Clear, Enabled);
}

void TAllParamsFrm::FillVideoSubItemData() { VideoPage()->FillVideoSubItemData(); }

void TAllParamsFrm::FillAudioSubItemData() { AudioPage()->FillAudioSubItemData(); }

// A turn of the wheel over a closed list scrolls the bar; it must not change the setting under
// the pointer on the way.
void TAllParamsFrm::ScrollInsteadOfPicking(QWidget* Frame) {
  // Reaches nested lists too, but only those present now; a list added to a page later needs its
  // own filter.
  for (QComboBox* List : Frame->findChildren<QComboBox*>()) List->installEventFilter(this);
}

bool TAllParamsFrm::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::Wheel) {
    auto* List = qobject_cast<QComboBox*>(Watched);
    // An opened list keeps the wheel for its own entries. For a closed one, returning true stops
    // the event before the list can change its selection.
    if (List && !List->view()->isVisible()) {
      QCoreApplication::sendEvent(scrlbxAPContent->verticalScrollBar(), Event);
      return true;
    }
  }
  return QFrame::eventFilter(Watched, Event);
}
