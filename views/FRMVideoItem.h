#pragma once
// One row of the media list: a thumbnail and the facts of one media file, its chosen profile and
// output size estimate, and its conversion state. The row shows an item of the run model
// (TConversionRun owns it); the list finds the row by its object name, the item's ItemName.

#include <QFrame>
#include <QImage>
#include <memory>
#include <string>

#include "conversion/ItemState.h"
#include "conversion/MediaItemData.h"
#include "views/ElidedLabel.h"

class QLabel;

class QProgressBar;
class QToolButton;
struct TProbedMedia;
class TVidoeItemFrm;

// What a row asks of the list that holds it (the media list is one), so that the row needs
// nothing of the list's own class.
class TRowHost {
 public:
  virtual ~TRowHost() = default;
  // A press on the row: whether the row is selected afterwards.
  virtual bool ClickItem(const std::string& Name, Qt::KeyboardModifiers Keys, TMediaInfo* Item) = 0;
  virtual void RemoveItem(TVidoeItemFrm* Row) = 0;
  virtual void MoveItemUp(TVidoeItemFrm* Row) = 0;
  virtual void MoveItemDown(TVidoeItemFrm* Row) = 0;
  // The row's item is a task of the run going on.
  virtual bool InRun(const TVidoeItemFrm* Row) const = 0;
};

class TVidoeItemFrm : public QFrame {
  Q_OBJECT

 public:
  // Item: what the row shows (it must outlive the row). List: the media list the row reports
  // presses and button clicks to (may be nullptr for a row shown on its own). Parent: the
  // list's scroll box content.
  TVidoeItemFrm(TMediaItemData& Item, TRowHost* List, QWidget* Parent);
  ~TVidoeItemFrm() override;

  // Fills the row from what probing its file found, and draws the thumbnail.
  void LoadMedia(const TProbedMedia& Media);
  // Gives the item the profile P (its default codec choices and extension) and shows it.
  void ApplyProfile(TProfile* P);
  // Shows a conversion state with a percentage for the gauge (the run has set the item's flags).
  void SetState(TItemState State, int Percent);
  // While converting: the speed ("×N.N") and the time left under the status; empty texts hide
  // them again.
  void ShowRunFigures(const QString& Speed, const QString& TimeLeft);
  // Resolves "default" bit rates and shows the estimated output size.
  void RefreshRow();
  // Effects button: image 6 and "查看特效" when the item has effects, image 7 and "编辑特效" if
  // not.
  void SetEffectLook(bool HasEffect);

  TMediaItemData& Item() { return FItem; }
  const TMediaItemData& Item() const { return FItem; }
  TMediaInfo& Info() { return FItem.Info(); }
  const TMediaInfo& Info() const { return FItem.Info(); }
  std::string ItemName() const { return Info().ItemName; }
  // An item taken out of the run's list stays alive as long as its row (which goes later).
  void KeepItem(std::unique_ptr<TMediaItemData> Item) { FKeptItem = std::move(Item); }
  // A press on the row with Keys held: the list decides the selection, the row shows it. Also
  // what the list's Up and Down keys do to the row they move to.
  void spnlVideoItemMouseDown(Qt::KeyboardModifiers Keys);
  // The first video picture, at the size it is drawn in the thumbnail (null without one).
  const QImage& Thumbnail() const { return FThumbnail; }
  // Where the thumbnail is drawn inside imgSlit (empty without a thumbnail).
  QRect ThumbnailRect() const { return FThumbRect; }

  // Lays the columns out under the heading's sections; NameWidth is the file name section's width.
  void SetNameColumnWidth(int NameWidth);

  // The form's controls (public for the list and for tests, as a form's are).
  QFrame* spnlVideoItem = nullptr;
  QToolButton* btnPopupEffect = nullptr;
  QFrame* spnlImgBorder = nullptr;
  QLabel* imgSlit = nullptr;
  TElidedLabel* lblSourceName = nullptr;
  QProgressBar* sprgrsbrCvt = nullptr;
  QLabel* lblExt = nullptr;
  QLabel* lblLength = nullptr;
  QLabel* imgProfile = nullptr;
  TElidedLabel* lblProfileName = nullptr;
  QLabel* lblSize_C = nullptr;
  QLabel* lblStatu = nullptr;
  QLabel* lblCvtFigures = nullptr;  // speed and time left while converting
  QToolButton* btnUp = nullptr;
  QToolButton* btnDown = nullptr;
  QToolButton* btnDel = nullptr;

 public slots:
  void btnDelClick();
  void btnUpClick();
  void btnDownClick();
  void imgProfileClick();
  void imgSlitClick();
  void btnPopupEffectClick();

 protected:
  void enterEvent(QEnterEvent* Event) override;
  void leaveEvent(QEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void spnlVideoItemMouseEnter();
  void spnlVideoItemMouseLeave();
  void DrawThumbnail(const QImage& Picture);
  void ShowProfilePicture(const TProfile* P);
  void LayoutColumns();
  void NameControlsForScreenReaders();

  TMediaItemData& FItem;
  std::unique_ptr<TMediaItemData> FKeptItem;
  TRowHost* FList;
  QImage FThumbnail;
  QRect FThumbRect;
  int FNameWidth = 150;
};

// Skin section of a row: "DRAGBAR" when selected, "COLHEADER" otherwise. The section is the
// dynamic property "skinSection" of the row's panel spnlVideoItem, which the style sheet styles
// (QFrame#spnlVideoItem[skinSection="DRAGBAR"] { ... }).
void SetSelectedLook(TVidoeItemFrm* Row, bool Selected);
