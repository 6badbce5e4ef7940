/*
 * Runs a modal dialog that edits the length, crop and watermark of one media item beside a playing
 * preview. Each tab has a state object, FTrim, FCrop or FWaterMark: event handlers change it, and
 * the matching Show method copies it back into the widgets. The apply buttons and the finish
 * button hand the item to these objects. The crop is settled before the watermark, which works
 * from the rectangle that the crop keeps. The item is picked up after the window is shown and the
 * player is freed on closing, so handlers that need them test FItem and FFPlayer first.
 */
#include "views/FMEffects.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include "catalogue/EntyMediaInfo.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/TaskOptions.h"
#include "conversion/WaterMarkPainter.h"
#include "engine/FFPlayer.h"
#include "engine/MediaLibraries.h"
#include "views/FMEffectsParts.h"
#include "views/Globals.h"
#include "views/PlayerImages.h"
#include "views/UnitPlayRules.h"
#include "views/UnitSubtitleChoice.h"
#include "views/VideoArea.h"

namespace {

constexpr int AreaW = TCropGeometry::AreaWidth;
constexpr int AreaH = TCropGeometry::AreaHeight;
// Shared by the seek bar and the tab widget. FFPlayerFileOpen takes the bar's width as its
// maximum, so the bar runs from 0 to 717, one step for each pixel of the widget.
constexpr int SeekBarWidth = 717;

// Stands in for the system's desktop-background colour over the cut parts of the picture.
const QColor MaskColor(58, 110, 165);

// The state objects hold UTF-8 std::string while the widgets hold UTF-16 QString, so text crosses
// between them through this pair.
QString Text(const std::string& S) { return QString::fromStdString(S); }
std::string Utf8(const QString& S) { return S.toStdString(); }

QLabel* MakeLabel(QWidget* Parent, const char* Name, const QString& Caption, QRect Where) {
  auto* L = new QLabel(Caption, Parent);
  L->setObjectName(QString::fromUtf8(Name));
  if (!Where.isNull()) L->setGeometry(Where);
  return L;
}

QPushButton* MakeButton(QWidget* Parent, const char* Name, const QString& Caption, QRect Where) {
  auto* B = new QPushButton(Caption, Parent);
  B->setObjectName(QString::fromUtf8(Name));
  // Return in the watermark's text box must not press a button of the dialog.
  B->setAutoDefault(false);
  B->setGeometry(Where);
  return B;
}

QToolButton* MakeToolButton(QWidget* Parent, const char* Name, const QString& Hint, QRect Where) {
  auto* B = new QToolButton(Parent);
  B->setObjectName(QString::fromUtf8(Name));
  B->setToolTip(Hint);
  B->setGeometry(Where);
  B->setIconSize(QSize(20, 20));
  return B;
}

QLineEdit* MakeReadOnlyBox(QWidget* Parent, const char* Name, const QString& Value, QRect Where) {
  auto* E = new QLineEdit(Value, Parent);
  E->setObjectName(QString::fromUtf8(Name));
  E->setReadOnly(true);
  E->setGeometry(Where);
  return E;
}

// A mask starts with no size and covers nothing until ShowCrop gives it a strip of the picture. A
// plain child widget does not paint its own Window colour, hence the automatic fill.
QWidget* MakeMask(QWidget* Parent, const char* Name) {
  auto* M = new QWidget(Parent);
  M->setObjectName(QString::fromUtf8(Name));
  M->setAutoFillBackground(true);
  QPalette P = M->palette();
  P.setColor(QPalette::Window, MaskColor);
  M->setPalette(P);
  M->setGeometry(0, 0, 0, 0);
  return M;
}

QRect ToQRect(const TCropRect& R) {
  // A negative width or height becomes 0, so a strip with nothing to cover turns into an empty
  // rectangle rather than an inside-out one.
  return QRect(R.Left, R.Top, std::max(0, R.Width), std::max(0, R.Height));
}

// Colour values are 0x00BBGGRR.
TColorValue ColorValue(const QColor& C) {
  // Red takes the lowest byte and alpha is dropped: the colour (58, 110, 165), in hex 3A, 6E, A5,
  // becomes 0x00A56E3A.
  return static_cast<TColorValue>(C.red()) | (static_cast<TColorValue>(C.green()) << 8) |
         (static_cast<TColorValue>(C.blue()) << 16);
}
// Undoes ColorValue: 0x00A56E3A gives red 58, green 110 and blue 165 again. The top byte is
// ignored and the result is opaque.
QColor FromColorValue(TColorValue V) { return QColor(V & 0xFF, (V >> 8) & 0xFF, (V >> 16) & 0xFF); }

TWaterMarkFont FontRecord(const QFont& F, const QColor& Color) {
  TWaterMarkFont R;
  R.Name = Utf8(F.family());
  // A font whose size was set in pixels reports a point size of -1. QFontOf sets only sizes above
  // 0, so such a record comes back with Qt's default size.
  R.Size = F.pointSize();
  R.Color = ColorValue(Color);
  if (F.bold()) R.Style.Include(TFontStyle::Bold);
  if (F.italic()) R.Style.Include(TFontStyle::Italic);
  if (F.underline()) R.Style.Include(TFontStyle::Underline);
  if (F.strikeOut()) R.Style.Include(TFontStyle::StrikeOut);
  return R;
}

QFont QFontOf(const TWaterMarkFont& R) {
  QFont F(Text(R.Name));
  if (R.Size > 0) F.setPointSize(R.Size);
  F.setBold(R.Style.Contains(TFontStyle::Bold));
  F.setItalic(R.Style.Contains(TFontStyle::Italic));
  F.setUnderline(R.Style.Contains(TFontStyle::Underline));
  F.setStrikeOut(R.Style.Contains(TFontStyle::StrikeOut));
  return F;
}

// Drops the line when there is no adapter, so callers need no test of their own.
void Log(const std::string& Line) {
  if (PfDataAdapter) PfDataAdapter->AppendLog(Line);
}

}  // namespace

TEffectForm::TEffectForm(QWidget* Owner) : QDialog(Owner) {
  setObjectName(QStringLiteral("EffectForm"));
  setWindowTitle(tr("编辑影片效果"));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  setFixedSize(740, 573);
  setModal(true);
  // The font and colour buttons reach their dialogs through ChooseFont and ChooseColor. An empty
  // optional means that the user cancelled, and the handlers then leave the watermark as it was.
  ChooseFont = [this](const QFont& Current) -> std::optional<QFont> {
    bool Ok = false;
    // A family that is not installed ("Microsoft Sans Serif") is offered as the one that shows.
    QFont Shown = Current;
    const QFontInfo Real(Current);
    Shown.setFamily(Real.family());
    Shown.setStyleName(Real.styleName());
    const QFont F = QFontDialog::getFont(&Ok, Shown, this, tr("字体"));
    return Ok ? std::optional<QFont>(F) : std::nullopt;
  };
  ChooseColor = [this](const QColor& Current) -> std::optional<QColor> {
    const QColor C = QColorDialog::getColor(Current, this, tr("颜色"));
    return C.isValid() ? std::optional<QColor>(C) : std::nullopt;
  };
  ShowWarning = [this](const QString& Message) {
    // Not modal: it comes from a text change, and the player goes on behind it.
    auto* Box =
        new QMessageBox(QMessageBox::Warning, windowTitle(), Message, QMessageBox::Ok, this);
    // Without this attribute a closed box would stay behind as a child of the dialog until the
    // dialog itself goes. open() returns at once, so the text handler that raised the warning goes
    // on to store the shortened text.
    Box->setAttribute(Qt::WA_DeleteOnClose);
    Box->open();
  };
  // The widgets must all exist before the watermark box is ticked below: the tick runs
  // ShowWaterMark, which writes to the sample label in the edit area as well as to the controls of
  // the third tab.
  BuildAreas();
  BuildControls();
  CreatePlayer();
  // The watermark is offered from the start.
  chkAlowWM->setChecked(true);
}

// Covers a dialog destroyed without having been closed. The player is stopped here while
// spnlOriginalVdo, the widget it was given to draw in, still exists, since child widgets go later,
// in the base class destructor.
TEffectForm::~TEffectForm() { FormCloseQuery(); }

// The masks are children of the preview area, and the crop frame, the sample and the rubber band
// are children of the edit area. Both areas are AreaW by AreaH, so coordinates from TCropGeometry
// fit either one without conversion.
void TEffectForm::BuildAreas() {
  lblOVdo = MakeLabel(this, "lblOVdo", tr("视频预览区"), QRect(12, 6, 200, 18));
  spnlOriginalVdo = new TVideoArea(this);
  spnlOriginalVdo->setObjectName(QStringLiteral("spnlOriginalVdo"));
  spnlOriginalVdo->setGeometry(12, 26, AreaW, AreaH);
  spnlhideTop = MakeMask(spnlOriginalVdo, "spnlhideTop");
  spnlhideLeft = MakeMask(spnlOriginalVdo, "spnlhideLeft");
  spnlhideRight = MakeMask(spnlOriginalVdo, "spnlhideRight");
  spnlhideBtm = MakeMask(spnlOriginalVdo, "spnlhideBtm");
  sbtbtnCanPlay = MakeToolButton(spnlOriginalVdo, "sbtbtnCanPlay", tr("开始播放"),
                                 QRect((AreaW - 70) / 2, (AreaH - 70) / 2, 70, 70));
  sbtbtnCanPlay->setIcon(PlayStartImage());
  sbtbtnCanPlay->setIconSize(QSize(48, 48));
  sbtbtnCanPlay->setCursor(Qt::PointingHandCursor);
  sbtbtnCanPlay->hide();
  connect(sbtbtnCanPlay, &QToolButton::clicked, this, [this] { sbtbtnCanPlayClick(); });
  // A resize may arrive before CreatePlayer has run or after FormCloseQuery has freed the player,
  // hence the test.
  connect(spnlOriginalVdo, &TVideoArea::Resized, this, [this] {
    if (FFPlayer) FFPlayer->RefreshDisplay();
  });

  lblEVdo = MakeLabel(this, "lblEVdo", tr("视频编辑区"), QRect(383, 6, 200, 18));
  spnlOpparea = new TEditArea(this, tr("实际影片效果根据不同分辨率而定"));
  spnlOpparea->setObjectName(QStringLiteral("spnlOpparea"));
  spnlOpparea->setGeometry(383, 26, AreaW, AreaH);
  pbPreview = new TCropFrameBox(spnlOpparea);
  pbPreview->setObjectName(QStringLiteral("pbPreview"));
  pbPreview->OnMouseDown = [this](int X, int Y, bool L) { pbPreviewMouseDown(X, Y, L); };
  pbPreview->OnMouseMove = [this](int X, int Y, bool L) { pbPreviewMouseMove(X, Y, L); };
  pbPreview->OnMouseUp = [this] { pbPreviewMouseUp(); };
  lblWMInfo = new QLabel(TWaterMarkPage::SampleCaption(), spnlOpparea);
  lblWMInfo->setObjectName(QStringLiteral("lblWMInfo"));
  lblWMInfo->setTextFormat(Qt::PlainText);  // "&" shown as it is
  lblWMInfo->setAutoFillBackground(true);
  // The sample label is raised over the crop frame. Without this attribute it would take the
  // presses and moves meant for pbPreview, and the frame could not be dragged where the sample
  // covers it.
  lblWMInfo->setAttribute(Qt::WA_TransparentForMouseEvents);
  lblWMInfo->hide();
  Shape1 = new TRubberBand(spnlOpparea);
  Shape1->setObjectName(QStringLiteral("Shape1"));
}

void TEffectForm::BuildControls() {
  const int Row = 294;
  btnPlayPause = MakeToolButton(this, "btnPlayPause", tr("暂停/恢复"), QRect(12, Row, 32, 32));
  btnStop = MakeToolButton(this, "btnStop", tr("停止播放"), QRect(48, Row, 32, 32));
  btnStop->setIcon(PlayControlImage(PlayImage::Stop));
  btnSetBegin = MakeButton(this, "btnSetBegin", tr("设置起始时间点"), QRect(92, Row, 103, 32));
  btnSetEnd = MakeButton(this, "btnSetEnd", tr("设置结束时间点"), QRect(199, Row, 103, 32));
  btnSilent = MakeToolButton(this, "btnSilent", tr("静音"), QRect(314, Row, 32, 32));
  btnSilent->setIcon(PlayControlImage(PlayImage::Sound));
  strckbrVolumn = new QSlider(Qt::Horizontal, this);
  strckbrVolumn->setObjectName(QStringLiteral("strckbrVolumn"));
  strckbrVolumn->setGeometry(350, Row + 4, 110, 24);
  strckbrVolumn->setRange(0, 128);
  strckbrVolumn->setValue(64);
  lblTime = MakeLabel(this, "lblTime", QStringLiteral("00:00:00"), QRect(600, Row + 7, 58, 18));
  lblSp1 = MakeLabel(this, "lblSp1", QStringLiteral("/"), QRect(660, Row + 7, 8, 18));
  lblDuration =
      MakeLabel(this, "lblDuration", QStringLiteral("00:00:00"), QRect(670, Row + 7, 58, 18));
  strckbrProcess = new TSelectionTrackBar(this);
  strckbrProcess->setObjectName(QStringLiteral("strckbrProcess"));
  strckbrProcess->setGeometry(12, Row + 38, SeekBarWidth, 30);
  SetPlayPauseImage(PlayImage::Pause);

  connect(btnPlayPause, &QToolButton::clicked, this, [this] { btnPlayPauseClick(); });
  connect(btnStop, &QToolButton::clicked, this, [this] { btnStopClick(); });
  connect(btnSetBegin, &QPushButton::clicked, this, [this] { btnSetBeginClick(); });
  connect(btnSetEnd, &QPushButton::clicked, this, [this] { btnSetEndClick(); });
  connect(btnSilent, &QToolButton::clicked, this, [this] { btnSilentClick(); });
  connect(strckbrVolumn, &QSlider::valueChanged, this, [this] { strckbrVolumnChange(); });
  connect(strckbrProcess, &QSlider::valueChanged, this, [this] { strckbrProcessChange(); });
  connect(strckbrProcess, &TSeekBar::MouseDown, this, [this] { strckbrProcessMouseDown(); });
  connect(strckbrProcess, &TSeekBar::MouseUp, this, [this] { strckbrProcessMouseUp(); });
  // Until FormShow has opened the file, the play button is the one control left enabled. With the
  // bar at 0 and the stop button disabled, pressing it opens the item through btnPlayPauseClick.
  SetPlayControlsEnabled(false);
  btnPlayPause->setEnabled(true);

  lTSPageEffect = new QTabWidget(this);
  lTSPageEffect->setObjectName(QStringLiteral("lTSPageEffect"));
  lTSPageEffect->setGeometry(12, Row + 74, SeekBarWidth, 164);
  // The order of these calls gives the tabs their numbers: 0 for the length, 1 for the crop, 2 for
  // the watermark. StartPage uses the same numbers in LoadEffects, so a tab moved or inserted here
  // changes what its values mean.
  lTSPageEffect->addTab(BuildTrimPage(), tr("  时长编辑  "));
  lTSPageEffect->addTab(BuildCropPage(), tr("  图像剪辑  "));
  lTSPageEffect->addTab(BuildWaterMarkPage(), tr("  水印效果  "));

  btnAllEffect = MakeButton(this, "btnAllEffect", tr("完成"), QRect(530, 541, 90, 26));
  btnClearall = MakeButton(this, "btnClearall", tr("清除所有特效"), QRect(628, 541, 100, 26));
  connect(btnAllEffect, &QPushButton::clicked, this, [this] { btnAllEffectClick(); });
  connect(btnClearall, &QPushButton::clicked, this, [this] { btnClearallClick(); });
}

QWidget* TEffectForm::BuildTrimPage() {
  // Made without a parent because addTab moves the page into the tab widget, which owns it from
  // then on. The other two pages are built in the same way.
  tsDuration = new QWidget;
  tsDuration->setObjectName(QStringLiteral("tsDuration"));
  lblDurTips = MakeLabel(tsDuration, "lblDurTips",
                         tr("提示: 您可以在影片的播放进度中点击 [设置开时间点] 和 "
                            "[结束时间点] 来设定影片时长."),
                         QRect(16, 10, 680, 20));
  MakeLabel(tsDuration, "lblStartT", tr("开始时间点："), QRect(16, 46, 90, 22));
  // Read-only, because the times are taken from the seek bar by the two set buttons above the tabs
  // and written here by ShowTrim.
  sTimePickerStart = MakeReadOnlyBox(tsDuration, "sTimePickerStart", QStringLiteral("00:00:00"),
                                     QRect(108, 46, 90, 22));
  MakeLabel(tsDuration, "lblEndT", tr("结束时间点："), QRect(230, 46, 90, 22));
  sTimePickerEnd = MakeReadOnlyBox(tsDuration, "sTimePickerEnd", QStringLiteral("00:00:00"),
                                   QRect(322, 46, 90, 22));
  sbtbtnDuraOK = MakeButton(tsDuration, "sbtbtnDuraOK", tr("应用"), QRect(16, 90, 90, 26));
  sbtbtnDuraOK->setEnabled(false);
  sbtbtnDuraCancel =
      MakeButton(tsDuration, "sbtbtnDuraCancel", tr("重置时长"), QRect(116, 90, 90, 26));
  connect(sTimePickerStart, &QLineEdit::textChanged, this, [this] { sTimePickerStartChange(); });
  connect(sbtbtnDuraOK, &QPushButton::clicked, this, [this] { sbtbtnDuraOKClick(); });
  connect(sbtbtnDuraCancel, &QPushButton::clicked, this, [this] { sbtbtnDuraCancelClick(); });
  return tsDuration;
}

QWidget* TEffectForm::BuildCropPage() {
  tsMargin = new QWidget;
  tsMargin->setObjectName(QStringLiteral("tsMargin"));
  lblClipTips = MakeLabel(tsMargin, "lblClipTips",
                          tr("提示: 您可以拖动和缩放 [视频编辑区] 的蓝色框体以此来更改"
                             "视频图像的大小和边距, 在视频预览区可以看到更改后的效果."),
                          QRect(16, 6, 680, 36));
  lblClipTips->setWordWrap(true);
  // QT_TR_NOOP only marks the captions so that the translation tools find them. The lookup is the
  // tr() call inside the loop, so both are needed.
  const char* Captions[4] = {QT_TR_NOOP("上边距(%)："), QT_TR_NOOP("左边距(%)："),
                             QT_TR_NOOP("右边距(%)："), QT_TR_NOOP("下边距(%)：")};
  const char* Names[4] = {"editTop", "editLeft", "editRight", "editBtm"};
  // The three arrays run in step: top, left, right, bottom. This one holds the addresses of the
  // member pointers, so that the loop can fill them in.
  QLineEdit** Boxes[4] = {&editTop, &editLeft, &editRight, &editBtm};
  for (int I = 0; I < 4; ++I) {
    // The columns start at 16, 186, 356 and 526. The last box therefore ends at 526 + 82 + 70 =
    // 678, inside the tab widget's 717.
    const int X = 16 + I * 170;
    MakeLabel(tsMargin, "", tr(Captions[I]), QRect(X, 52, 80, 22));
    *Boxes[I] = MakeReadOnlyBox(tsMargin, Names[I], QStringLiteral("0"), QRect(X + 82, 52, 70, 22));
  }
  sbtbtnMarOK = MakeButton(tsMargin, "sbtbtnMarOK", tr("应用"), QRect(16, 90, 90, 26));
  sbtbtnMarOK->setEnabled(false);
  sbtbtnMarCancel = MakeButton(tsMargin, "sbtbtnMarCancel", tr("重置图像"), QRect(116, 90, 90, 26));
  connect(sbtbtnMarOK, &QPushButton::clicked, this, [this] { sbtbtnMarOKClick(); });
  connect(sbtbtnMarCancel, &QPushButton::clicked, this, [this] { sbtbtnMarCancelClick(); });
  return tsMargin;
}

QWidget* TEffectForm::BuildWaterMarkPage() {
  tsWarterM = new QWidget;
  tsWarterM->setObjectName(QStringLiteral("tsWarterM"));
  chkAlowWM = new QCheckBox(
      tr("在输出视频中使用水印效果 (当前版本暂不支持颜色预览和 [视频预览区] 预览)"), tsWarterM);
  chkAlowWM->setObjectName(QStringLiteral("chkAlowWM"));
  chkAlowWM->setGeometry(16, 8, 680, 22);
  editWMContent = new QLineEdit(tsWarterM);
  // Room for the bound in characters that take two UTF-16 units each, and one more, so that a
  // longer text arrives whole enough to be told apart (LimitWaterMarkText) rather than cut quietly.
  editWMContent->setMaxLength(2 * MaxWaterMarkChars + 1);
  editWMContent->setObjectName(QStringLiteral("editWMContent"));
  editWMContent->setGeometry(16, 40, 420, 24);
  editWMContent->setEnabled(false);
  btnWMFont = MakeButton(tsWarterM, "btnWMFont", tr("字体"), QRect(446, 40, 70, 24));
  btnWMFont->setToolTip(tr("设置文字样式"));
  btnWMFont->setEnabled(false);
  btnWMColor = MakeButton(tsWarterM, "btnWMColor", tr("颜色"), QRect(522, 40, 70, 24));
  btnWMColor->setToolTip(tr("设置文字颜色"));
  btnWMColor->setEnabled(false);
  QSpinBox** Spins[2] = {&editWRTop, &editWRLeft};
  const char* Names[2] = {"editWRTop", "editWRLeft"};
  const char* Captions[2] = {QT_TR_NOOP("上边距："), QT_TR_NOOP("左边距：")};
  for (int I = 0; I < 2; ++I) {
    const int X = 16 + I * 170;
    MakeLabel(tsWarterM, "", tr(Captions[I]), QRect(X, 76, 60, 22));
    auto* S = new QSpinBox(tsWarterM);
    S->setObjectName(QString::fromUtf8(Names[I]));
    // A spin box keeps its value inside its range even when it is typed, so SetTop and SetLeft get
    // whole percentages from 0 to 100.
    S->setRange(0, 100);
    S->setGeometry(X + 62, 76, 70, 22);
    S->setEnabled(false);
    MakeLabel(tsWarterM, "", QStringLiteral("%"), QRect(X + 136, 76, 16, 22));
    *Spins[I] = S;
  }
  sbtbtnWMOK = MakeButton(tsWarterM, "sbtbtnWMOK", tr("应用"), QRect(16, 106, 90, 26));
  sbtbtnWMOK->setEnabled(false);
  // Wide enough for the English caption as well.
  sbtbtnWMCancel =
      MakeButton(tsWarterM, "sbtbtnWMCancel", tr("重置水印"), QRect(116, 106, 110, 26));
  connect(chkAlowWM, &QCheckBox::toggled, this, [this] { chkAlowWMClick(); });
  connect(editWMContent, &QLineEdit::textChanged, this, [this] { editWMContentChange(); });
  // textChanged follows the typing as well as the arrows, so the sample moves along with the
  // number being entered.
  connect(editWRTop, &QSpinBox::textChanged, this, [this] { editWRTopChange(); });
  connect(editWRLeft, &QSpinBox::textChanged, this, [this] { editWRLeftChange(); });
  for (QSpinBox* S : {editWRTop, editWRLeft}) {
    // An empty text is not a number, so the spin box does not report it through the connections
    // above while the user is still editing. The line edit inside it does, and PositionBoxEmptied
    // ignores any text that is not empty.
    if (QLineEdit* Edit = S->findChild<QLineEdit*>())
      connect(Edit, &QLineEdit::textChanged, this,
              [this, S] { PositionBoxEmptied(S, S == editWRTop); });
  }
  connect(btnWMFont, &QPushButton::clicked, this, [this] { btnWMFontClick(); });
  connect(btnWMColor, &QPushButton::clicked, this, [this] { btnWMColorClick(); });
  connect(sbtbtnWMOK, &QPushButton::clicked, this, [this] { sbtbtnWMOKClick(); });
  connect(sbtbtnWMCancel, &QPushButton::clicked, this, [this] { sbtbtnWMCancelClick(); });
  return tsWarterM;
}

// ---- the window ----

void TEffectForm::CreatePlayer() {
  FFPlayer = std::make_unique<TFFPlayer>();
  // The libraries are loaded here only if they are not loaded yet. A failure is logged and the
  // dialog is built all the same.
  if (!FFPlayer->LibrariesLoaded()) {
    std::string Error;
    const std::string Folder =
        PfDataAdapter ? PfDataAdapter->AppPath + PfDataAdapter->LibAVPath : std::string();
    if (!::LoadLibraries(Folder, Error)) Log(Error);
  }
  // Both callbacks capture this, so the player must not outlive the dialog. FFPlayerFileOpen
  // writes the area's size into SW and SH, which are references into the player's call.
  FFPlayer->OnFileOpen = [this](TFFPlayer&, int64_t D, int W, int H, int& SW, int& SH) {
    FFPlayerFileOpen(D, W, H, SW, SH);
  };
  FFPlayer->OnPosition = [this](TFFPlayer&, int64_t Pts) { FFPlayerPosition(Pts); };
}

void TEffectForm::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Show events come again when a window is restored or shown after hiding. Running FormShow a
  // second time would reopen the file and load the item's stored effects over edits not yet
  // applied.
  if (FShown) return;
  FShown = true;
  // Opening waits for the player; it runs once the window is up rather than inside its showing.
  QTimer::singleShot(0, this, [this] { FormShow(); });
}

void TEffectForm::FormShow() {
  if (!PfDataAdapter || !PfDataAdapter->CurrentItem) return;
  FItem = PfDataAdapter->CurrentItem;
  // The subtitle and the sound track are handed over before OpenMedia, here and in OpenItem, so
  // that the player knows them when it opens the file.
  if (FFPlayer) FFPlayer->SetBurnSubtitle(PreviewSubtitleOf(*FItem), SourceCropOf(*FItem));
  if (FFPlayer) FFPlayer->SetSoundTrack(FItem->AudioTrack);
  if (FFPlayer && FFPlayer->OpenMedia(FItem->FilePath, spnlOriginalVdo, false))
    SetPlayControlsEnabled(true);
  else if (FFPlayer)
    Log(FFPlayer->LastErrorText());
  // Runs even when the file could not be opened, so the item's stored effects are shown without a
  // preview too.
  LoadEffects();
}

void TEffectForm::FormCloseQuery() {
  // closeEvent, done and the destructor all come through here, and one closing can pass through
  // more than one of them. The first call frees the player and the later ones find it null and
  // return.
  if (!FFPlayer) return;
  FFPlayer->StopPlayback();
  FFPlayer.reset();
}

void TEffectForm::closeEvent(QCloseEvent* Event) {
  FormCloseQuery();
  QDialog::closeEvent(Event);
}

// Escape ends a dialog through reject() and done() without a close event. Without this override
// the player would go on behind a hidden window.
void TEffectForm::done(int Result) {
  FormCloseQuery();
  QDialog::done(Result);
}

void TEffectForm::LoadEffects() {
  // A StartPage outside 0 to 2 opens the first tab: both -1 and 3 give 0.
  lTSPageEffect->setCurrentIndex(StartPage >= 0 && StartPage <= 2 ? StartPage : 0);
  if (!FItem) return;
  FTrim.Load(*FItem);
  ShowTrim();
  FCrop.Load(*FItem);
  ShowCrop();
  // The watermark is loaded after the crop because it needs the rectangle that the loaded crop
  // keeps, not the one from before.
  FWaterMark.Load(*FItem, FCrop.Geometry.KeptRect());
  ShowWaterMark();
}

void TEffectForm::btnAllEffectClick() {
  // The Show methods enable each apply button from its page's ApplyEnabled(), so the button tells
  // whether the page has something to apply. A page whose button is greyed is skipped and the item
  // keeps what it has there.
  if (sbtbtnDuraOK->isEnabled()) sbtbtnDuraOKClick();
  if (sbtbtnMarOK->isEnabled()) sbtbtnMarOKClick();
  if (sbtbtnWMOK->isEnabled()) sbtbtnWMOKClick();
  close();
}

void TEffectForm::btnClearallClick() {
  sbtbtnDuraCancelClick();
  sbtbtnMarCancelClick();
  // Has to follow the crop's reset: it passes on KeptRect(), which must already be that of the
  // reset crop.
  sbtbtnWMCancelClick();
}

// ---- playing ----

void TEffectForm::SetPlayControlsEnabled(bool Enabled) {
  // The list's type is spelled out because the pointers are of different widget classes, from
  // which no common type can be deduced.
  for (QWidget* W : std::initializer_list<QWidget*>{
           strckbrProcess, btnPlayPause, btnStop, strckbrVolumn, btnSilent, btnSetEnd, btnSetBegin})
    W->setEnabled(Enabled);
}

void TEffectForm::SetPlayPauseImage(int Image) {
  // The number is kept as well as drawn, since btnPlayPauseClick reads it back to choose the next
  // image. The image names what a press will do: Pause while the film plays, Play when it is
  // stopped.
  FPlayPauseImage = Image;
  btnPlayPause->setIcon(PlayControlImage(Image));
}

void TEffectForm::OpenItem() {
  if (!FItem || !FFPlayer) return;
  FFPlayer->SetBurnSubtitle(PreviewSubtitleOf(*FItem), SourceCropOf(*FItem));
  FFPlayer->SetSoundTrack(FItem->AudioTrack);
  if (!FFPlayer->OpenMedia(FItem->FilePath, spnlOriginalVdo, false)) Log(FFPlayer->LastErrorText());
  SetPlayPauseImage(PlayImage::Pause);
  sbtbtnCanPlay->hide();
}

void TEffectForm::sbtbtnCanPlayClick() {
  OpenItem();
  SetPlayControlsEnabled(true);
}

void TEffectForm::btnPlayPauseClick() {
  // This is the state that StopSequence leaves behind, where there is no playback to resume, so
  // the item is opened afresh. At 0 with the stop button enabled, the film has only just begun and
  // the press pauses it.
  if (strckbrProcess->value() == 0 && !btnStop->isEnabled()) {
    sbtbtnCanPlayClick();
    return;
  }
  if (FFPlayer) FFPlayer->PauseOrResume();
  if (FPlayPauseImage == PlayImage::Pause) btnStop->setEnabled(true);
  SetPlayPauseImage(NextPlayPauseImage(FPlayPauseImage));
}

void TEffectForm::btnStopClick() { StopSequence(); }

// Serves the stop button and also FFPlayerPosition when the film reaches its end. It leaves the
// bar at 0 and the play button as the one enabled control in the row, while the large button over
// the preview offers the same restart.
void TEffectForm::StopSequence() {
  if (FFPlayer) FFPlayer->StopPlayback();
  spnlOriginalVdo->update();
  sbtbtnCanPlay->show();
  sbtbtnCanPlay->raise();
  // If the bar moves here, strckbrProcessChange runs and sets FCurrentTime to the time at position
  // 0, so a trim point cannot be taken from the old position.
  strckbrProcess->setValue(0);
  SetPlayPauseImage(PlayImage::Play);
  SetPlayControlsEnabled(false);
  btnPlayPause->setEnabled(true);
}

void TEffectForm::btnSilentClick() {
  if (!FFPlayer) return;
  if (FFPlayer->Mute()) {
    btnSilent->setIcon(PlayControlImage(PlayImage::Sound));
    strckbrVolumn->setEnabled(true);
    FFPlayer->SetMute(false);
  } else {
    btnSilent->setIcon(PlayControlImage(PlayImage::Muted));
    strckbrVolumn->setEnabled(false);
    FFPlayer->SetMute(true);
  }
}

void TEffectForm::strckbrVolumnChange() {
  if (FFPlayer) FFPlayer->SetAudioVolume(strckbrVolumn->value());
}

void TEffectForm::strckbrProcessChange() {
  const int Max = strckbrProcess->maximum();
  // The bar moves either because the user moved it, which must seek, or because FFPlayerPosition
  // did so to follow the film, which must not, or playback would keep seeking to where it already
  // is. FSyncGuard tells the two apart. BarChanged() stands first in the condition so that the
  // guard hears of the change even when there is no player.
  if (FSyncGuard.BarChanged() && FFPlayer)
    FFPlayer->SeekTo(SeekBarTime(strckbrProcess->value(), Max, FDuration));
  // The time under the thumb, however it got there.
  FCurrentTime = TTrimPage::TimeAtPosition(strckbrProcess->value(), Max, FDuration);
}

void TEffectForm::strckbrProcessMouseDown() {
  // PauseOrResume is a toggle: the press halts a playing film while the thumb is dragged, and the
  // release sets it going again. The two calls must stay paired, or the film ends up in the
  // opposite state.
  if (FFPlayer) FFPlayer->PauseOrResume();
}

void TEffectForm::strckbrProcessMouseUp() {
  if (FFPlayer) FFPlayer->PauseOrResume();
}

void TEffectForm::FFPlayerFileOpen(int64_t ADuration, int AFrameWidth, int AFrameHeight,
                                   int& AScreenWidth, int& AScreenHeight) {
  // The player gets the size of the preview area through these references. The same two numbers go
  // into AspectRectangle below, so the crop is measured against the area the player was told
  // about.
  AScreenWidth = spnlOriginalVdo->width();
  AScreenHeight = spnlOriginalVdo->height();
  FDuration = ADuration;
  lblDuration->setText(Text(PlayTimeCaption(ADuration)));
  lblTime->setText(QStringLiteral("00:00:00"));
  strckbrProcess->setTickInterval(10);
  strckbrProcess->setMaximum(strckbrProcess->width());
  strckbrProcess->SetSelStart(0);
  strckbrProcess->SetSelEnd(0);
  // With no known duration a bar position stands for no time, so there is no thumb to drag.
  strckbrProcess->SetThumbVisible(ADuration > 0);
  strckbrProcess->setValue(0);
  FSyncGuard.Set();
  // Where the player will draw the picture: the frame and the masks are measured against it.
  const TDisplayRect R = AspectRectangle(AScreenWidth, AScreenHeight, AFrameWidth, AFrameHeight, 0);
  SetPictureRect({R.Left, R.Top, R.Width, R.Height});
}

void TEffectForm::FFPlayerPosition(int64_t APTS) {
  lblTime->setText(Text(PlayTimeCaption(APTS)));
  if (ReportMovesSeekBar(APTS, FDuration) && FSyncGuard.PositionArrived())
    strckbrProcess->setValue(SeekBarPosition(APTS, strckbrProcess->maximum(), FDuration));
  // A picture with non-square pixels is drawn wider or narrower than its frame size says.
  const QRect Shown = spnlOriginalVdo->PictureRect();
  const TCropRect Picture = FCrop.Geometry.Picture();
  if (!Shown.isEmpty() && (Shown.x() != Picture.Left || Shown.y() != Picture.Top ||
                           Shown.width() != Picture.Width || Shown.height() != Picture.Height))
    SetPictureRect({Shown.x(), Shown.y(), Shown.width(), Shown.height()});
  // The end is found by comparing the two captions, so the test is only as fine as the times are
  // written. It reads the caption set at the top of this method, which therefore has to come
  // first.
  if (EndOfMediaReached(Utf8(lblTime->text()), Utf8(lblDuration->text()))) StopSequence();
}

// Fits the crop to a new picture rectangle without changing its percentages. The margins are read
// before SetPicture and loaded again after it: a left margin of 10 percent is 20 pixels of a
// picture 200 wide and 30 pixels of one 300 wide.
void TEffectForm::SetPictureRect(const TCropRect& Picture) {
  TCropGeometry& G = FCrop.Geometry;
  if (G.Resizing || G.BandVisible) return;  // not under a drag; the next report tries again
  TCropEft Kept;
  const TCropMargins M = G.Margins();
  Kept.TopPercent = M.Top;
  Kept.LeftPercent = M.Left;
  Kept.RightPercent = M.Right;
  Kept.BottomPercent = M.Bottom;
  // Has to be worked out before SetPicture replaces the rectangle it compares with. A frame that
  // covered the whole picture is left as SetPicture makes it, and only a real crop is loaded back.
  const bool Whole = G.Frame == G.Picture();
  G.SetPicture(Picture);
  if (!Whole) G.Load(Kept);
  spnlOpparea->SetPictureRect(ToQRect(G.Picture()));
  ShowCrop();
  // Comes last because KeptRect() is right for the new picture only once the margins have been
  // loaded back.
  FWaterMark.PictureChanged(G.KeptRect());
  ShowWaterMark();
}

// ---- trim ----

void TEffectForm::ShowTrim() {
  sTimePickerStart->setText(Text(FTrim.StartText()));
  sTimePickerEnd->setText(Text(FTrim.EndText()));
  strckbrProcess->SetSelEnd(FTrim.SelEnd());
  strckbrProcess->SetSelStart(FTrim.SelStart());
  sbtbtnDuraOK->setEnabled(FTrim.ApplyEnabled());
}

void TEffectForm::btnSetBeginClick() {
  if (!FItem) return;
  // The position and the time describe the same point, as strckbrProcessChange works out
  // FCurrentTime again whenever the bar's value changes.
  FTrim.SetBegin(*FItem, strckbrProcess->value(), FCurrentTime);
  ShowTrim();
}

void TEffectForm::btnSetEndClick() {
  if (!FItem) return;
  FTrim.SetEnd(*FItem, strckbrProcess->value(), FCurrentTime);
  ShowTrim();
}

void TEffectForm::sbtbtnDuraOKClick() {
  if (FItem) FTrim.Apply(*FItem);
}

void TEffectForm::sbtbtnDuraCancelClick() {
  if (!FItem) return;
  FTrim.Reset(*FItem);
  ShowTrim();
}

// ---- crop ----

void TEffectForm::ShowCrop() {
  const TCropGeometry& G = FCrop.Geometry;
  pbPreview->setGeometry(ToQRect(G.Frame));
  // During a resize the cursor stays that of the grabbed part, even if the pointer slips off it.
  // Otherwise it follows the geometry's current Cursor.
  pbPreview->setCursor(TCropFrameBox::CursorOf(G.Resizing ? G.GrabKind : G.Cursor));
  pbPreview->update();
  if (G.BandVisible) {
    Shape1->Place(G.Band);
    Shape1->show();
    Shape1->raise();
  } else {
    Shape1->hide();
  }
  // Masks(), the panels, the boxes and TCropPage::TBox are matched by index alone, in the order
  // top, left, right, bottom. A new order in one of them needs the same change in the others, or
  // margins show up on the wrong side.
  const auto Masks = G.Masks();
  QWidget* MaskPanels[4] = {spnlhideTop, spnlhideLeft, spnlhideRight, spnlhideBtm};
  for (int I = 0; I < 4; ++I) MaskPanels[I]->setGeometry(ToQRect(Masks[I]));
  QLineEdit* Boxes[4] = {editTop, editLeft, editRight, editBtm};
  for (int I = 0; I < 4; ++I)
    Boxes[I]->setText(Text(FCrop.BoxText(static_cast<TCropPage::TBox>(I))));
  sbtbtnMarOK->setEnabled(FCrop.ApplyEnabled());
}

void TEffectForm::pbPreviewMouseDown(int X, int Y, bool Left) {
  FCrop.Geometry.Press(X, Y, Left);
  ShowCrop();
}

void TEffectForm::pbPreviewMouseMove(int X, int Y, bool LeftHeld) {
  FCrop.Geometry.Move(X, Y, LeftHeld);
  ShowCrop();
}

void TEffectForm::pbPreviewMouseUp() {
  // Released() must come before KeptRect() is read, so that the watermark gets the frame as the
  // drag left it. The watermark is brought up to date here, at the end of the drag, and not on
  // each mouse move.
  FCrop.Released();
  ShowCrop();
  FWaterMark.FrameReleased(FCrop.Geometry.KeptRect());
  ShowWaterMark();
}

void TEffectForm::sbtbtnMarOKClick() {
  if (FItem) FCrop.Apply(*FItem);
}

void TEffectForm::sbtbtnMarCancelClick() {
  // Stands in when no item is loaded, so the page can still be reset. Anything Reset writes to it
  // is thrown away with it.
  TMediaInfo None;
  FCrop.Reset(FItem ? *FItem : None);
  ShowCrop();
}

// ---- watermark ----

QFont TEffectForm::SampleQFont() const { return QFontOf(FWaterMark.SampleFont()); }

void TEffectForm::ShowWaterMark() {
  // Writing to the controls fires their change signals, whose handlers would read half-updated
  // widgets back into FWaterMark and call this method again. They return at once while FShowing is
  // set. The flag is not counted, so methods that set it themselves clear it before they come
  // here.
  FShowing = true;
  const bool Checked = FWaterMark.Checked();
  chkAlowWM->setChecked(Checked);
  // setText puts the cursor at the end of the line, so an equal text is not written again.
  // Otherwise typing in the middle of the text would throw the cursor to the end after each key.
  if (editWMContent->text() != Text(FWaterMark.Text()))
    editWMContent->setText(Text(FWaterMark.Text()));
  editWMContent->setEnabled(Checked);
  btnWMFont->setEnabled(Checked);
  btnWMColor->setEnabled(Checked);
  editWRTop->setValue(FWaterMark.Top());
  editWRLeft->setValue(FWaterMark.Left());
  editWRTop->setEnabled(FWaterMark.PositionsEnabled());
  editWRLeft->setEnabled(FWaterMark.PositionsEnabled());
  sbtbtnWMOK->setEnabled(FWaterMark.ApplyEnabled());
  lblWMInfo->setText(Text(FWaterMark.Caption()));
  lblWMInfo->setFont(SampleQFont());
  QPalette P = lblWMInfo->palette();
  P.setColor(QPalette::Window, Qt::white);
  P.setColor(QPalette::WindowText, FromColorValue(FWaterMark.SampleFont().Color));
  lblWMInfo->setPalette(P);
  // The label's size depends on its text and font, so this comes after both have been set.
  lblWMInfo->adjustSize();
  lblWMInfo->move(FWaterMark.SampleLeft(), FWaterMark.SampleTop());
  lblWMInfo->setVisible(Checked);
  lblWMInfo->raise();
  FShowing = false;
}

void TEffectForm::chkAlowWMClick() {
  if (FShowing) return;
  FWaterMark.SetChecked(chkAlowWM->isChecked());
  ShowWaterMark();
}

void TEffectForm::editWMContentChange() {
  if (FShowing) return;
  // The box is read again after this call, so it is the shortened text that goes into FWaterMark.
  LimitWaterMarkText();
  FWaterMark.SetText(Utf8(editWMContent->text()), FCrop.Geometry.KeptRect());
  ShowWaterMark();
}

// A text over the bound (typed or pasted) is cut to it, and the user is told so.
void TEffectForm::LimitWaterMarkText() {
  const QString Typed = editWMContent->text();
  if (!WaterMarkTextTooLong(Utf8(Typed))) return;
  // Counts characters but adds up UTF-16 units, so the cut does not fall inside a surrogate pair.
  // With a bound of 2, a text of "a", an emoji and "b" has 4 units: "a" adds 1, the emoji adds 2,
  // and the first 3 units are kept. A high surrogate at the very end counts as 1, which keeps
  // Units within the text.
  int Units = 0;
  for (int Chars = 0; Units < Typed.size() && Chars < MaxWaterMarkChars; ++Chars)
    Units += Typed.at(Units).isHighSurrogate() && Units + 1 < Typed.size() ? 2 : 1;
  // Keeps setText from starting editWMContentChange again while it is still running. The caller
  // stores the text and refreshes the page afterwards.
  FShowing = true;
  editWMContent->setText(Typed.left(Units));
  FShowing = false;
  ShowWarning(tr("水印文字过长，最多 %1 个字符；超出的部分已去掉。").arg(MaxWaterMarkChars));
}

void TEffectForm::PositionBoxChanged(QSpinBox* Box, bool Top) {
  if (FShowing) return;
  const int Value = Box->value();
  if (Top)
    FWaterMark.SetTop(Value, FCrop.Geometry.KeptRect());
  else
    FWaterMark.SetLeft(Value, FCrop.Geometry.KeptRect());
  ShowWaterMark();
}

void TEffectForm::PositionBoxEmptied(QSpinBox* Box, bool Top) {
  if (FShowing) return;
  QLineEdit* Edit = Box->findChild<QLineEdit*>();
  if (!Edit || !Edit->text().isEmpty()) return;
  // An emptied box reads "0" again (a spin box by itself would wait for the editing to end).
  FShowing = true;
  Box->setValue(0);
  // Covers a box whose value was 0 already, where setValue has no change to make and may leave the
  // text empty.
  if (Edit->text().isEmpty()) Edit->setText(QStringLiteral("0"));
  FShowing = false;
  // The signals from the lines above were ignored because of FShowing, so the new value is passed
  // on by hand once the flag is cleared.
  PositionBoxChanged(Box, Top);
}

void TEffectForm::editWRTopChange() { PositionBoxChanged(editWRTop, true); }

void TEffectForm::editWRLeftChange() { PositionBoxChanged(editWRLeft, false); }

void TEffectForm::btnWMFontClick() {
  QFont Start = SampleQFont();
  // The dialog starts from the font stored in the item, if its record yields one, and otherwise
  // from the font of the sample on screen.
  if (FItem && FItem->WaterMarkEft) {
    if (auto F = TWaterMarkPage::RecordFont(*FItem->WaterMarkEft)) Start = QFontOf(*F);
  }
  // A chooser that is not set counts as a cancelled one, so calling an empty function is avoided.
  const auto Chosen = ChooseFont ? ChooseFont(Start) : std::nullopt;
  if (!Chosen) return;
  // The dialog chooses no colour: the colour stays the one shown.
  FWaterMark.FontConfirmed(FontRecord(*Chosen, FromColorValue(FWaterMark.SampleFont().Color)));
  ShowWaterMark();
}

void TEffectForm::btnWMColorClick() {
  QColor Start = FromColorValue(FWaterMark.SampleFont().Color);
  if (FItem && FItem->WaterMarkEft) {
    if (auto F = TWaterMarkPage::RecordFont(*FItem->WaterMarkEft)) Start = FromColorValue(F->Color);
  }
  const auto Chosen = ChooseColor ? ChooseColor(Start) : std::nullopt;
  if (!Chosen) return;
  // Only the dialog's starting colour may come from the item. The rest of the font is taken from
  // the sample, so choosing a colour keeps a font that was picked but not yet applied.
  TWaterMarkFont Font = FWaterMark.SampleFont();
  Font.Color = ColorValue(*Chosen);
  FWaterMark.FontConfirmed(Font);
  ShowWaterMark();
}

void TEffectForm::sbtbtnWMOKClick() {
  if (!FItem) return;
  FWaterMark.Apply(*FItem);
  // Shown again so that the apply button follows ApplyEnabled() once the edits are in the item.
  ShowWaterMark();
}

void TEffectForm::sbtbtnWMCancelClick() {
  TMediaInfo None;
  // Takes the rectangle of the crop as it stands now, applied or not, so the reset sample fits the
  // frame on screen.
  FWaterMark.Reset(FItem ? *FItem : None, FCrop.Geometry.KeptRect());
  ShowWaterMark();
}
