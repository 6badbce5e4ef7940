#include "views/FRMVideoItem.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QStringList>
#include <QStyle>
#include <QToolButton>

#include "catalogue/TagSettings.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/MediaProbe.h"
#include "views/ElidedLabel.h"
#include "views/Globals.h"
#include "views/MainWindowLink.h"
#include "views/UnitListLayout.h"
#include "views/UnitProfilePictures.h"
#include "views/UnitResources.h"
#include "views/UnitSoundTrackList.h"

namespace {

constexpr int ThumbWidth = 62;
constexpr int ThumbHeight = 41;
constexpr int HoverStripWidth = 20;  // the up, down and remove buttons

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Text, Qt::Alignment Align) {
  auto* L = new QLabel(Text, Parent);
  L->setObjectName(QString::fromUtf8(Name));
  L->setAlignment(Align);
  return L;
}

QToolButton* MakeSmallButton(QWidget* Parent, const char* Name, const char* Picture,
                             const QString& Hint) {
  auto* B = new QToolButton(Parent);
  B->setObjectName(QString::fromUtf8(Name));
  B->setAutoRaise(true);
  B->setFixedSize(16, 16);
  B->setIconSize(QSize(16, 16));
  B->setIcon(QIcon(ResourcePath(Picture)));
  B->setToolTip(Hint);
  B->setFocusPolicy(Qt::NoFocus);
  B->hide();
  return B;
}

}  // namespace

TVidoeItemFrm::TVidoeItemFrm(TMediaItemData& Item, TRowHost* List, QWidget* Parent)
    : QFrame(Parent), FItem(Item), FList(List) {
  resize(730, ItemRowHeight);

  spnlVideoItem = new QFrame(this);
  spnlVideoItem->setObjectName("spnlVideoItem");
  spnlVideoItem->setAutoFillBackground(true);

  btnPopupEffect = new QToolButton(spnlVideoItem);
  btnPopupEffect->setObjectName("btnPopupEffect");
  btnPopupEffect->setAutoRaise(true);
  btnPopupEffect->setFocusPolicy(Qt::NoFocus);
  btnPopupEffect->setIconSize(QSize(16, 16));
  SetEffectLook(false);

  spnlImgBorder = new QFrame(spnlVideoItem);
  spnlImgBorder->setObjectName("spnlImgBorder");
  spnlImgBorder->setFrameShape(QFrame::Box);
  spnlImgBorder->setToolTip(tr("点击查看媒体信息"));
  imgSlit = new QLabel(spnlImgBorder);
  imgSlit->setObjectName("imgSlit");
  imgSlit->setGeometry(2, 2, ThumbWidth, ThumbHeight);
  imgSlit->setToolTip(tr("点击查看媒体信息"));
  imgSlit->setCursor(Qt::PointingHandCursor);

  lblSourceName = new TElidedLabel(tr("未知"), spnlVideoItem);
  lblSourceName->setObjectName("lblSourceName");
  lblSourceName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  sprgrsbrCvt = new QProgressBar(spnlVideoItem);
  sprgrsbrCvt->setObjectName("sprgrsbrCvt");
  sprgrsbrCvt->setRange(0, 100);
  sprgrsbrCvt->setValue(0);
  sprgrsbrCvt->setFormat(QStringLiteral("%p%"));
  sprgrsbrCvt->setAlignment(Qt::AlignCenter);
  sprgrsbrCvt->hide();

  lblExt = MakeLabel(spnlVideoItem, "lblExt", tr("未知"), Qt::AlignCenter);
  lblLength = MakeLabel(spnlVideoItem, "lblLength", tr("[未知]"), Qt::AlignCenter);

  imgProfile = new QLabel(spnlVideoItem);
  imgProfile->setObjectName("imgProfile");
  imgProfile->setCursor(Qt::PointingHandCursor);
  imgProfile->setAlignment(Qt::AlignCenter);
  ShowProfilePicture(nullptr);
  imgProfile->setToolTip(tr("选择转换方案"));

  // One line, cut with "…": a wrapped name would leave its last letters on a line of their own.
  lblProfileName = new TElidedLabel(tr("请选择转换方案"), spnlVideoItem);
  lblProfileName->setObjectName("lblProfileName");
  lblProfileName->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  lblSize_C = MakeLabel(spnlVideoItem, "lblSize_C", tr("未知"), Qt::AlignCenter);
  lblStatu = MakeLabel(spnlVideoItem, "lblStatu", tr("未转换"), Qt::AlignCenter);
  lblCvtFigures = MakeLabel(spnlVideoItem, "lblCvtFigures", QString(), Qt::AlignCenter);
  QFont Small = lblCvtFigures->font();
  Small.setPixelSize(11);
  lblCvtFigures->setFont(Small);
  lblCvtFigures->hide();

  btnUp = MakeSmallButton(spnlVideoItem, "btnUp", "up16.png", tr("上移"));
  btnDown = MakeSmallButton(spnlVideoItem, "btnDown", "down16.png", tr("下移"));
  btnDel = MakeSmallButton(spnlVideoItem, "btnDel", "del16.png", tr("移除"));

  NameControlsForScreenReaders();

  connect(btnDel, &QToolButton::clicked, this, &TVidoeItemFrm::btnDelClick);
  connect(btnUp, &QToolButton::clicked, this, &TVidoeItemFrm::btnUpClick);
  connect(btnDown, &QToolButton::clicked, this, &TVidoeItemFrm::btnDownClick);
  connect(btnPopupEffect, &QToolButton::clicked, this, &TVidoeItemFrm::btnPopupEffectClick);

  // A press anywhere but on the three small buttons selects the row first: labels, pictures and
  // the gauge leave presses to their parent, so they arrive in mousePressEvent; the effects
  // button keeps its press for itself and is watched. The picture clicks then act on the release.
  btnPopupEffect->installEventFilter(this);
  imgProfile->installEventFilter(this);
  imgSlit->installEventFilter(this);

  SetSelectedLook(this, false);
  LayoutColumns();
}

// Screen readers tell the controls apart by these; a text of the control's own says more.
void TVidoeItemFrm::NameControlsForScreenReaders() {
  btnPopupEffect->setAccessibleName(btnPopupEffect->toolTip());
  spnlImgBorder->setAccessibleName(tr("媒体信息"));
  imgSlit->setAccessibleName(tr("缩略图, 点击查看媒体信息"));
  imgProfile->setAccessibleName(tr("选择转换方案"));
  sprgrsbrCvt->setAccessibleName(tr("转换进度"));
  for (QToolButton* B : {btnUp, btnDown, btnDel}) B->setAccessibleName(B->toolTip());
}

TVidoeItemFrm::~TVidoeItemFrm() = default;

void TVidoeItemFrm::LoadMedia(const TProbedMedia& Media) {
  FItem.LoadFacts(Media.FilePath, Media.InfoText, Media.DurationUs, Media.HasVideo);
  FItem.SetSourceStreams(Media.Streams);
  FItem.Info().Subtitles = Media.Subtitles;
  FItem.SetSoundTracks(Media.SoundTracks, InterfaceLanguage());
  FItem.Info().Tags = TagsFromSource(Media.Tags);
  const TMediaInfo& I = Info();

  const QString Name = QString::fromStdString(I.FileName);
  lblSourceName->setText(Name);
  lblSourceName->setToolTip(Name);
  lblExt->setText(QString::fromStdString(ExtensionText(I.FileName)));
  lblLength->setText(QString::fromStdString(I.Duration));

  if (!Media.PictureError.empty() && PfDataAdapter) PfDataAdapter->AppendLog(Media.PictureError);
  if (!Media.FirstPicture.isNull())
    DrawThumbnail(Media.FirstPicture);
  else if (!Media.HasVideo)
    imgSlit->setPixmap(QPixmap(AudioThumbnailPath()));
}

void TVidoeItemFrm::DrawThumbnail(const QImage& Picture) {
  const TFitRect R =
      FitRect(Picture.width(), Picture.height(), TFitRect{0, 0, ThumbWidth, ThumbHeight});
  if (R.Width() <= 0 || R.Height() <= 0) return;
  FThumbRect = QRect(R.Left, R.Top, R.Width(), R.Height());
  // Only the picture as drawn is kept: a full-size first picture of every row would take
  // megabytes per row (6 MB for 1080p) and is never shown larger.
  FThumbnail = Picture.scaled(FThumbRect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QPixmap Canvas(ThumbWidth, ThumbHeight);
  Canvas.fill(Qt::transparent);
  QPainter P(&Canvas);
  P.drawImage(FThumbRect.topLeft(), FThumbnail);
  P.end();
  imgSlit->setPixmap(Canvas);
}

void TVidoeItemFrm::ApplyProfile(TProfile* P) {
  if (!P) return;
  FItem.ApplyProfile(P);
  const QString FullName = QString::fromStdString(P->DisplayFullName());
  imgProfile->setToolTip(FullName + QStringLiteral("\n") +
                         QString::fromStdString(P->DisplayDescription()));
  ShowProfilePicture(P);
  lblProfileName->setText(FullName);
  lblProfileName->setToolTip(FullName);
  RefreshRow();
}

void TVidoeItemFrm::ShowProfilePicture(const TProfile* P) {
  // What the profile makes; a row without one shows the neutral picture.
  const QPixmap Picture(RowProfilePicturePath(P));
  if (!Picture.isNull()) imgProfile->setPixmap(Picture);
}

void TVidoeItemFrm::RefreshRow() {
  lblSize_C->setText(QString::fromStdString(FItem.RefreshSizeText()));
}

void TVidoeItemFrm::SetState(TItemState State, int Percent) {
  const TItemStateLook L = ItemStateLook(State, Percent);
  if (!L.Known) {
    QMessageBox::warning(window(), QApplication::applicationDisplayName(), tr("发生错误!"));
    return;
  }
  lblStatu->setText(QString::fromStdString(FItem.StatusText(State)));
  if (L.GaugeValue) sprgrsbrCvt->setValue(*L.GaugeValue);
  if (L.GaugeVisible) {
    sprgrsbrCvt->setVisible(*L.GaugeVisible);
    // The remove button only shows on a row that is not converting.
    if (*L.GaugeVisible) btnDel->hide();
  }
  if (L.PictureEnabled) imgProfile->setEnabled(*L.PictureEnabled);
}

void TVidoeItemFrm::ShowRunFigures(const QString& Speed, const QString& TimeLeft) {
  QStringList Lines;
  if (!Speed.isEmpty()) Lines << Speed;
  if (!TimeLeft.isEmpty()) Lines << TimeLeft;
  const bool Shown = !Lines.isEmpty();
  lblCvtFigures->setText(Lines.join('\n'));
  if (Shown == !lblCvtFigures->isHidden()) return;
  lblCvtFigures->setVisible(Shown);
  LayoutColumns();
}

void TVidoeItemFrm::SetEffectLook(bool HasEffect) {
  const int Image = HasEffect ? 6 : 7;
  btnPopupEffect->setProperty("ImageIndex", Image);
  btnPopupEffect->setIcon(QIcon(ResourcePath(HasEffect ? "effect16_6.png" : "effect16_7.png")));
  btnPopupEffect->setToolTip(HasEffect ? tr("查看特效") : tr("编辑特效"));
  btnPopupEffect->setAccessibleName(btnPopupEffect->toolTip());
}

void TVidoeItemFrm::SetNameColumnWidth(int NameWidth) {
  FNameWidth = NameWidth;
  LayoutColumns();
}

void TVidoeItemFrm::resizeEvent(QResizeEvent* Event) {
  QFrame::resizeEvent(Event);
  LayoutColumns();
}

// The columns sit under the heading's sections: preview, name (its width follows the heading),
// extension, length, profile, size, and the state taking the rest of the row.
void TVidoeItemFrm::LayoutColumns() {
  const int W = width();
  const int H = height();
  spnlVideoItem->setGeometry(0, 0, W, H);

  btnPopupEffect->setGeometry(6, (H - 22) / 2, 22, 22);
  spnlImgBorder->setGeometry(34, (H - 45) / 2, ThumbWidth + 4, ThumbHeight + 4);

  int X = HeaderSectionWidths[0];
  lblSourceName->setGeometry(X + 4, 6, FNameWidth - 8, 20);
  sprgrsbrCvt->setGeometry(X + 4, 30, FNameWidth - 8, 14);
  X += FNameWidth;
  lblExt->setGeometry(X, 0, HeaderSectionWidths[2], H);
  X += HeaderSectionWidths[2];
  lblLength->setGeometry(X, 0, HeaderSectionWidths[3], H);
  X += HeaderSectionWidths[3];
  imgProfile->setGeometry(X + 4, (H - 42) / 2, 42, 42);
  lblProfileName->setGeometry(X + 50, 2, HeaderSectionWidths[4] - 52, H - 4);
  X += HeaderSectionWidths[4];
  lblSize_C->setGeometry(X, 0, HeaderSectionWidths[5], H);
  X += HeaderSectionWidths[5];
  // The hover buttons stand in a strip at the right edge that the status never reaches.
  const int StatusWidth = std::max(W - X - HoverStripWidth, 1);
  if (!lblCvtFigures->isHidden()) {
    // The status above, speed and time left below it.
    lblStatu->setGeometry(X, 2, StatusWidth, 18);
    lblCvtFigures->setGeometry(X, 20, StatusWidth, H - 22);
  } else {
    lblStatu->setGeometry(X, 0, StatusWidth, H);
  }

  // Up, down and remove stacked in the strip.
  const int StripX = W - HoverStripWidth + (HoverStripWidth - 16) / 2;
  btnUp->move(StripX, 1);
  btnDown->move(StripX, 18);
  btnDel->move(StripX, 35);
  for (QWidget* B : {btnUp, btnDown, btnDel}) B->raise();
}

void TVidoeItemFrm::enterEvent(QEnterEvent* Event) {
  QFrame::enterEvent(Event);
  spnlVideoItemMouseEnter();
}

void TVidoeItemFrm::leaveEvent(QEvent* Event) {
  QFrame::leaveEvent(Event);
  spnlVideoItemMouseLeave();
}

void TVidoeItemFrm::spnlVideoItemMouseEnter() {
  // A stopping row has its gauge hidden but its task still running: removing it then would
  // free a row the run still reports to.
  btnDel->setVisible(sprgrsbrCvt->isHidden() && !Info().Converting &&
                     !(FList && FList->InRun(this)));
  btnUp->show();
  btnDown->show();
}

void TVidoeItemFrm::spnlVideoItemMouseLeave() {
  btnDel->hide();
  btnUp->hide();
  btnDown->hide();
}

void TVidoeItemFrm::mousePressEvent(QMouseEvent* Event) {
  Event->accept();
  spnlVideoItemMouseDown(Event->modifiers());
}

bool TVidoeItemFrm::eventFilter(QObject* Watched, QEvent* Event) {
  // The second press of a double click arrives as a double-click event; on the labels it is a
  // press like any other (QWidget's default), so it is one on the effects button too.
  const bool Press =
      Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick;
  const bool Release = Event->type() == QEvent::MouseButtonRelease;
  // Every event passes here; only these are mouse events (casting the others is undefined).
  if (!Press && !Release) return QFrame::eventFilter(Watched, Event);
  const auto* Mouse = static_cast<QMouseEvent*>(Event);
  if (Press && Watched == btnPopupEffect) {
    spnlVideoItemMouseDown(Mouse->modifiers());
  } else if (Release && Mouse->button() == Qt::LeftButton &&
             (Watched == imgProfile || Watched == imgSlit)) {
    // A click is a release over the picture that was pressed.
    auto* W = static_cast<QWidget*>(Watched);
    if (W->rect().contains(Mouse->position().toPoint()) && W->isEnabled()) {
      if (Watched == imgProfile)
        imgProfileClick();
      else
        imgSlitClick();
    }
  }
  return QFrame::eventFilter(Watched, Event);
}

void TVidoeItemFrm::spnlVideoItemMouseDown(Qt::KeyboardModifiers Keys) {
  if (!FList) return;
  const bool Selected = FList->ClickItem(ItemName(), Keys, &Info());
  SetSelectedLook(this, Selected);
}

void TVidoeItemFrm::btnDelClick() {
  if (FList) FList->RemoveItem(this);
}

void TVidoeItemFrm::btnUpClick() {
  if (FList) FList->MoveItemUp(this);
}

void TVidoeItemFrm::btnDownClick() {
  if (FList) FList->MoveItemDown(this);
}

void TVidoeItemFrm::imgProfileClick() {
  if (!MainLink) return;
  const QPoint TopLeft = imgProfile->mapToGlobal(QPoint(0, 0));
  MainLink->PopupCvtWndFromItem(TopLeft.x() + imgProfile->width(), TopLeft.y() - 18);
}

void TVidoeItemFrm::imgSlitClick() {
  if (MainLink) MainLink->ShowItemProperty(Info().InfoText);
}

void TVidoeItemFrm::btnPopupEffectClick() {
  if (MainLink) MainLink->RunClip();
}

void SetSelectedLook(TVidoeItemFrm* Row, bool Selected) {
  if (!Row) return;
  QFrame* Panel = Row->spnlVideoItem;
  Panel->setProperty("skinSection", Selected ? "DRAGBAR" : "COLHEADER");
  // Without a style sheet rule for the section the palette still tells the two apart.
  QPalette Pal = Panel->palette();
  Pal.setColor(QPalette::Window,
               Selected ? QColor(200, 225, 250) : Row->palette().color(QPalette::Window));
  Panel->setPalette(Pal);
  Panel->style()->unpolish(Panel);
  Panel->style()->polish(Panel);
  Panel->update();
}
