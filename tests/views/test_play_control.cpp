// The preview panel over real clips: starting, the controls' states, the end-of-media stop, the
// hub's announcements, snapshots, the proportion choice and giving the player up.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QSlider>
#include <QStyleOptionSlider>
#include <QToolButton>
#include <filesystem>
#include <functional>

#include "ViewsFixture.h"
#include "catalogue/UnitPfDataAdapter.h"
#include "conversion/QtDispatcher.h"
#include "engine/Dispatcher.h"
#include "engine/FFPlayer.h"
#include "views/FRMPlayControl.h"
#include "views/SeekBar.h"
#include "views/UnitProfilePictures.h"
#include "views/VideoArea.h"

namespace {

namespace fs = std::filesystem;

// Runs the event loop until Done or a generous bound (a stuck player fails the test rather
// than hanging the suite); returns Done().
bool WaitFor(const std::function<bool()>& Done, int BoundMs = 20000) {
  // QElapsedTimer measures time passed, so a change of the wall clock cannot shorten or stretch
  // the bound. Each pass then handles the events that are pending, for up to 20 ms, which is what
  // lets player reports and repaints reach the panel.
  QElapsedTimer T;
  T.start();
  while (!Done() && T.elapsed() < BoundMs) QApplication::processEvents(QEventLoop::AllEvents, 20);
  // Done is asked once more, so a condition that came true during the last pass counts even when
  // the bound has run out.
  return Done();
}

class PlayControlTest : public testing::Test {
 protected:
  // The dispatcher goes in first and the hub is made before the panel. Snapshots go to the
  // temporary folder through OutputPath, where Snapshots() looks for them.
  void SetUp() override {
    InstallDispatcher(&Dispatcher);
    Hub = std::make_unique<THubFixture>();
    Hub->Hub().OutputPath = Dir.Path();
    Panel = std::make_unique<TPlayControlFrm>(nullptr);
    // Error texts are collected in Errors in place of the panel's own handler, so a test can count
    // them.
    Panel->ShowError = [this](QWidget*, const QString& Text) { Errors.push_back(Text); };
    // isVisible() is true only when the parents are shown as well, so the check in the test that
    // gives the player up depends on this.
    Panel->show();
  }
  // The reverse of SetUp: the panel goes while its hub and the dispatcher are still there, and the
  // dispatcher is uninstalled before the member it points to is destroyed.
  void TearDown() override {
    Panel.reset();
    Hub.reset();
    InstallDispatcher(nullptr);
  }

  void Select(TMediaInfo& Item, const std::string& Path) {
    Item.FilePath = Path;
    Hub->Hub().SetCurrentItem(&Item);
  }
  // Counts the position reports reaching the panel's player and runs AfterReport after each
  // (once the panel has handled it).
  void CountReports() {
    TFFPlayer* P = Panel->Player();
    if (P == Counted) return;
    Counted = P;
    auto Inner = P->OnPosition;
    P->OnPosition = [this, Inner](TFFPlayer& S, int64_t Pts) {
      ++Reports;
      LastPts = Pts;
      Inner(S, Pts);
      if (AfterReport) AfterReport(Reports);
    };
  }
  std::vector<QWidget*> PlayingControls() const {
    return {Panel->strckbrProcess, Panel->cbbScreen, Panel->btnPlayPause, Panel->btnStop,
            Panel->strckbrVolumn,  Panel->btnSnap,   Panel->btnSilent};
  }
  int EnabledControls() const {
    int N = 0;
    for (QWidget* W : PlayingControls()) N += W->isEnabled() ? 1 : 0;
    return N;
  }
  // Stopped: play/pause and the seek bar (which picks where the next play starts) are enabled,
  // the bar at its start and the time text back at zero.
  bool Stopped() const {
    return !Panel->sbtbtnCanPlay->isHidden() && EnabledControls() == 2 &&
           Panel->btnPlayPause->isEnabled() && Panel->strckbrProcess->isEnabled() &&
           Panel->PlayPauseImage() == PlayImage::Play && Panel->strckbrProcess->value() == 0 &&
           Panel->lblTime->text() == QStringLiteral("00:00:00");
  }
  // The mouse on the seek bar as a user's hand gives it: a press at the place of bar value
  // From, moves through Through, the release at the last place.
  void Gesture(int From, const std::vector<int>& Through) {
    TSeekBar* Bar = Panel->strckbrProcess;
    QStyleOptionSlider Opt;
    Opt.initFrom(Bar);
    Opt.orientation = Qt::Horizontal;
    Opt.minimum = Bar->minimum();
    Opt.maximum = Bar->maximum();
    const QRect Groove =
        Bar->style()->subControlRect(QStyle::CC_Slider, &Opt, QStyle::SC_SliderGroove, Bar);
    const QRect Handle =
        Bar->style()->subControlRect(QStyle::CC_Slider, &Opt, QStyle::SC_SliderHandle, Bar);
    auto Place = [&](int Value) {
      const int X = QStyle::sliderPositionFromValue(Bar->minimum(), Bar->maximum(), Value,
                                                    Groove.width() - Handle.width());
      return QPointF(Groove.x() + Handle.width() / 2 + X, Bar->height() / 2);
    };
    auto Send = [&](QEvent::Type Type, int Value, Qt::MouseButtons Buttons) {
      const QPointF At = Place(Value);
      QMouseEvent E(Type, At, Bar->mapToGlobal(At), Qt::LeftButton, Buttons, Qt::NoModifier);
      QApplication::sendEvent(Bar, &E);
    };
    Send(QEvent::MouseButtonPress, From, Qt::LeftButton);
    int Last = From;
    for (int V : Through) {
      Send(QEvent::MouseMove, V, Qt::LeftButton);
      Last = V;
    }
    Send(QEvent::MouseButtonRelease, Last, Qt::NoButton);
  }
  bool LogHas(const std::string& Text) const {
    for (const std::string& L : Hub->Log)
      if (L.find(Text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> Snapshots() const {
    std::vector<std::string> Names;
    for (const auto& E : fs::directory_iterator(Dir.Path()))
      if (E.path().extension() == ".jpg") Names.push_back(E.path().string());
    return Names;
  }

  TQtDispatcher Dispatcher;
  TTempFolder Dir;
  std::unique_ptr<THubFixture> Hub;
  std::unique_ptr<TPlayControlFrm> Panel;
  std::vector<QString> Errors;
  // Not owned; it is only compared with the panel's present player to see whether that one is
  // wrapped already.
  TFFPlayer* Counted = nullptr;
  int Reports = 0;
  int64_t LastPts = 0;
  std::function<void(int)> AfterReport;
};

TEST_F(PlayControlTest, StartsOnlyWhenAskedAndEnablesTheControlsOnFileOpen) {
  const std::string Clip = Dir.File("clip.mp4");
  // The displayed duration "00:00:02" is reached half a second before the end.
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 2.5));
  // No item yet.
  EXPECT_TRUE(Panel->sbtbtnCanPlay->isHidden());
  EXPECT_EQ(Panel->spnlPlay->IdleText(), QStringLiteral("无视频"));
  EXPECT_EQ(Panel->strckbrVolumn->value(), 64);
  EXPECT_EQ(Panel->Player()->AudioVolume(), 128);

  TMediaInfo Item;
  Select(Item, Clip);
  EXPECT_FALSE(Panel->sbtbtnCanPlay->isHidden());
  EXPECT_TRUE(Panel->spnlPlay->IdleText().isEmpty());
  EXPECT_EQ(EnabledControls(), 1) << "the seek bar alone";
  EXPECT_TRUE(Panel->strckbrProcess->isEnabled());

  CountReports();
  int MaxBar = 0;
  QObject::connect(Panel->strckbrProcess, &QSlider::valueChanged,
                   [&](int V) { MaxBar = std::max(MaxBar, V); });
  Panel->sbtbtnCanPlay->click();
  // The file-open report came inside the open.
  EXPECT_EQ(EnabledControls(), 7);
  EXPECT_TRUE(Panel->sbtbtnCanPlay->isHidden());
  EXPECT_EQ(Panel->PlayPauseImage(), PlayImage::Pause);
  EXPECT_EQ(Panel->lblDuration->text(), QStringLiteral("00:00:02"));
  EXPECT_EQ(Panel->lblTime->text(), QStringLiteral("00:00:00"));
  EXPECT_EQ(Panel->strckbrProcess->maximum(), 224);
  EXPECT_TRUE(Panel->strckbrProcess->ThumbVisible());
  EXPECT_TRUE(LogHas("Duration: 00:00:02, Resolution: 64x48"));
  EXPECT_TRUE(LogHas("clip.mp4")) << "the file information text";

  EXPECT_TRUE(WaitFor([&] { return Panel->spnlPlay->HasPicture(); }));
  // 4:3 in the 220x157 screen at its own proportions.
  EXPECT_EQ(Panel->spnlPlay->PictureRect(), QRect(5, 0, 210, 157));
  // Runs until the elapsed label reads the duration, then stops by itself (and the stop puts
  // the label back at zero).
  ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
  EXPECT_EQ(PlayTimeCaption(LastPts), "00:00:02");
  EXPECT_GT(MaxBar, 100) << "the thumb followed the reports";
  EXPECT_GT(Reports, 10);
  EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psStop);
  EXPECT_FALSE(Panel->spnlPlay->HasPicture());

  // From the stopped state play/pause reopens the item.
  Panel->btnPlayPause->click();
  EXPECT_EQ(EnabledControls(), 7);
  Panel->btnPlayPause->click();
  EXPECT_EQ(Panel->PlayPauseImage(), PlayImage::Play);
  EXPECT_TRUE(WaitFor([&] { return Panel->Player()->PlayState() == TPlayState::psPause; }));
  Panel->btnStop->click();
  EXPECT_TRUE(Stopped());
}

// Both clips have the duration caption 00:00:00, one because it lasts 0.6 s and the other because
// a raw H.264 stream carries no duration. The first elapsed caption already equals it, so playback
// has to stop there.
TEST_F(PlayControlTest, ShortAndUnknownDurationsStopAtTheFirstReport) {
  const std::string Short = Dir.File("short.mp4");
  const std::string Unknown = Dir.File("unknown.h264");
  ASSERT_TRUE(MakeClip(Short, 64, 48, 0.6));
  // Under a second: every position in it reads "00:00:00", however late a report arrives.
  ASSERT_TRUE(
      RunFfmpeg("-f lavfi -i testsrc=size=64x48:rate=25:duration=0.6 -pix_fmt yuv420p", Unknown));
  TMediaInfo Item;
  for (const std::string& Clip : {Short, Unknown}) {
    SCOPED_TRACE(Clip);
    Reports = 0;
    bool StoppedAtFirst = false;
    Select(Item, Clip);
    CountReports();
    // Looks at the panel right after its first report. If a report during the open set the flag,
    // the first one counted after the reset overwrites it.
    AfterReport = [&](int N) {
      if (N == 1) StoppedAtFirst = Stopped();
    };
    Panel->sbtbtnCanPlay->click();
    EXPECT_EQ(Panel->lblDuration->text(), QStringLiteral("00:00:00"));
    // Counted from the open's return: a report delivered while the file opens is left to the
    // open itself.
    Reports = 0;
    ASSERT_TRUE(WaitFor([&] { return Reports >= 1; }));
    EXPECT_TRUE(StoppedAtFirst);
    EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psStop);
    // The callback holds a reference to StoppedAtFirst, which ends with this pass of the loop, so
    // it must not outlive it.
    AfterReport = nullptr;
  }
  // Unknown duration: the thumb is hidden, and reports never moved it.
  EXPECT_FALSE(Panel->strckbrProcess->ThumbVisible());
}

TEST_F(PlayControlTest, NoItemStopsAndLaterItemsStillGetReports) {
  const std::string Clip = Dir.File("clip.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 4.0));
  TMediaInfo First, Second;
  Select(First, Clip);
  Panel->sbtbtnCanPlay->click();
  // A bar past 0 proves that reports reach the panel, so the null item below arrives in the middle
  // of playback.
  ASSERT_TRUE(WaitFor([&] { return Panel->strckbrProcess->value() > 0; }));

  Hub->Hub().SetCurrentItem(nullptr);
  EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psStop);
  EXPECT_EQ(Panel->spnlPlay->IdleText(), QStringLiteral("无视频"));
  EXPECT_TRUE(Panel->sbtbtnCanPlay->isHidden());
  EXPECT_EQ(EnabledControls(), 0);
  EXPECT_FALSE(Panel->spnlPlay->HasPicture());
  const QImage Idle = Panel->spnlPlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Counts bright pixels in a box around the middle of the 220x157 screen. One is enough, since
  // the exact glyphs depend on the fonts installed.
  int Lit = 0;
  for (int Y = 60; Y < 100; ++Y)
    for (int X = 70; X < 150; ++X) Lit += qGray(Idle.pixel(X, Y)) > 60 ? 1 : 0;
  EXPECT_GT(Lit, 0) << "the text is painted";

  // A different item with the same file: the stop caused by the null item must not have cut the
  // panel off from later reports.
  Select(Second, Clip);
  EXPECT_TRUE(Panel->spnlPlay->IdleText().isEmpty());
  Panel->sbtbtnCanPlay->click();
  EXPECT_TRUE(WaitFor([&] { return Panel->strckbrProcess->value() > 0; }));
  Panel->btnStopClick();
  EXPECT_TRUE(Stopped());
}

// The picture must be saved at the clip's own size, not at the size of the small preview it is
// shown in.
TEST_F(PlayControlTest, SnapshotOfAFullHdClipIsAFullHdJpeg) {
  const std::string Clip = Dir.File("hd.mp4");
  ASSERT_TRUE(MakeClip(Clip, 1920, 1080, 2.0));
  TMediaInfo Item;
  Select(Item, Clip);
  Panel->sbtbtnCanPlay->click();
  ASSERT_TRUE(WaitFor([&] { return Panel->spnlPlay->HasPicture(); }));
  Panel->btnSnap->click();
  const std::vector<std::string> Shots = Snapshots();
  ASSERT_EQ(Shots.size(), 1u);
  QImage Back;
  ASSERT_TRUE(Back.load(QString::fromStdString(Shots[0])));
  EXPECT_EQ(Back.size(), QSize(1920, 1080));
  // Opening the clip logs lines of its own, as the first test shows, so a single entry means they
  // are gone once the success line is in.
  ASSERT_EQ(Hub->Log.size(), 1u) << "the success line is the whole log";
  EXPECT_EQ(Hub->Log[0], "截图成功: " + Shots[0]);
  EXPECT_TRUE(Errors.empty());

  // A folder that cannot be written: the reason in a message, no success text.
  Hub->Hub().OutputPath = Dir.File("missing");
  Hub->Log.clear();
  Panel->btnSnap->click();
  // One failed snapshot gives one message, and the log cleared just before stays empty.
  EXPECT_EQ(Errors.size(), 1u);
  EXPECT_TRUE(Hub->Log.empty());
  Panel->btnStopClick();
}

// Sound has positions but no picture. The snapshot must then do nothing at all: no file, no log
// line and no message.
TEST_F(PlayControlTest, AudioOnlySnapshotWritesNothing) {
  const std::string Tone = Dir.File("tone.wav");
  ASSERT_TRUE(MakeAudio(Tone, 3.0));
  TMediaInfo Item;
  Select(Item, Tone);
  CountReports();
  Panel->sbtbtnCanPlay->click();
  EXPECT_TRUE(LogHas("Resolution: -1x-1"));
  // Waiting for two reports makes sure that playback is really running when the snapshot is asked
  // for.
  ASSERT_TRUE(WaitFor([&] { return Reports >= 2; }));
  const std::vector<std::string> LogBefore = Hub->Log;
  Panel->btnSnap->click();
  EXPECT_TRUE(Snapshots().empty());
  EXPECT_EQ(Hub->Log, LogBefore);
  EXPECT_TRUE(Errors.empty());
  Panel->btnStopClick();
}

TEST_F(PlayControlTest, ProportionVolumeAndMuteReachThePlayer) {
  const std::string Clip = Dir.File("clip.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 4.0));
  TMediaInfo Item;
  Select(Item, Clip);
  Panel->sbtbtnCanPlay->click();
  ASSERT_TRUE(WaitFor([&] { return Panel->spnlPlay->HasPicture(); }));

  struct TCase {
    int Index;
    float Aspect;
    QRect Where;
  } const Cases[] = {{3, 16.0f / 9, QRect(0, 16, 220, 124)},
                     {1, -1.0f, QRect(0, 0, 220, 157)},
                     {5, 2.35f, QRect(0, 31, 220, 94)},
                     {0, 0.0f, QRect(5, 0, 210, 157)}};
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Index);
    Panel->cbbScreen->setCurrentIndex(C.Index);
    EXPECT_EQ(Panel->Player()->AspectRatio(), C.Aspect);
    EXPECT_TRUE(WaitFor([&] { return Panel->spnlPlay->PictureRect() == C.Where; }))
        << "drawn at " << Panel->spnlPlay->PictureRect().x() << ","
        << Panel->spnlPlay->PictureRect().y();
  }

  Panel->strckbrVolumn->setValue(100);
  EXPECT_EQ(Panel->Player()->AudioVolume(), 100);
  Panel->btnSilent->click();
  EXPECT_TRUE(Panel->Player()->Mute());
  EXPECT_EQ(Panel->SilentImage(), PlayImage::Muted);
  EXPECT_FALSE(Panel->strckbrVolumn->isEnabled());
  Panel->btnSilent->click();
  EXPECT_FALSE(Panel->Player()->Mute());
  EXPECT_EQ(Panel->SilentImage(), PlayImage::Sound);
  EXPECT_TRUE(Panel->strckbrVolumn->isEnabled());
  Panel->btnStopClick();
}

TEST_F(PlayControlTest, SeekBarPressPausesReleaseResumesAndAMoveSeeks) {
  const std::string Clip = Dir.File("long.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 20.0));
  TMediaInfo Item;
  Select(Item, Clip);
  CountReports();
  Panel->sbtbtnCanPlay->click();
  ASSERT_TRUE(WaitFor([&] { return Panel->strckbrProcess->value() > 0; }));
  // The bar's signals are raised directly, so the test does not depend on where the thumb is
  // drawn.
  emit Panel->strckbrProcess->MouseDown();
  EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psPause);
  emit Panel->strckbrProcess->MouseUp();
  EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psResume);
  // Of two moves in a row exactly one seeks, whatever the guard was; 199 and 200 of 224 are
  // both past 17 s of 20.
  Panel->strckbrProcess->setValue(199);
  Panel->strckbrProcess->setValue(200);
  // Reports from the old place may still arrive after the seek, so five are let through before the
  // time is judged. Position 199 is 199 / 224 * 20 = 17.77 s, which leaves about two seconds
  // before the clip ends and the bar goes back to 0.
  const int Before = Reports;
  ASSERT_TRUE(WaitFor([&] { return Reports >= Before + 5; }));
  EXPECT_GE(LastPts, 17000000) << "a few reports after the move come from its place";
  EXPECT_GE(Panel->strckbrProcess->value(), 199) << "and the thumb was not pulled back";
  Panel->btnStopClick();
}

// A click or a drag on the seek bar while playing, paused or stopped: the position goes where the
// mouse let go. Stopped, the file opens paused there (its picture shows) and the next play
// starts from it. Each case waits for the reports that show the position, never for a time.
TEST_F(PlayControlTest, TheSeekBarSeeksPlayingPausedAndStoppedByClickAndByDrag) {
  const std::string Clip = Dir.File("ten.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 10.0));
  enum TState { AtPlay, AtPause, AtStop };
  struct TCase {
    TState State;
    bool Drag;
  };
  // 168 of 224: 7.5 s of 10.
  const int Target = 168;
  const int64_t TargetPts = 7500000;
  std::vector<int64_t> Seen;
  for (const TCase C : {TCase{AtPlay, false}, TCase{AtPlay, true}, TCase{AtPause, false},
                        TCase{AtPause, true}, TCase{AtStop, false}, TCase{AtStop, true}}) {
    SCOPED_TRACE(std::string(C.State == AtPlay    ? "playing"
                             : C.State == AtPause ? "paused"
                                                  : "stopped") +
                 (C.Drag ? ", drag" : ", click"));
    TMediaInfo Item;
    Select(Item, Clip);
    CountReports();
    Reports = 0;
    Panel->sbtbtnCanPlay->click();
    ASSERT_TRUE(WaitFor([&] { return Reports > 0; }));
    ASSERT_LT(LastPts, 2000000);
    if (C.State == AtPause) {
      Panel->btnPlayPause->click();
      ASSERT_EQ(Panel->Player()->PlayState(), TPlayState::psPause);
    } else if (C.State == AtStop) {
      Panel->btnStop->click();
      ASSERT_TRUE(Stopped()) << "stop resets the time text";
    }
    const int64_t Before = LastPts;
    Seen.clear();
    AfterReport = [&](int) { Seen.push_back(LastPts); };
    if (C.Drag)
      Gesture(Target / 3, {Target / 2, Target * 3 / 4, Target});
    else
      Gesture(Target, {});
    // Landed: a report from near the target.
    auto Landed = [&] {
      for (int64_t P : Seen)
        if (P >= TargetPts - 300000 && P <= TargetPts + 1000000) return true;
      return false;
    };
    ASSERT_TRUE(WaitFor(Landed));
    if (C.State == AtPlay) {
      // Playing on, the thumb follows the reports from where it went: never pulled back before
      // the target, never ahead of the last report.
      const int AtLastReport = static_cast<int>(LastPts * Panel->strckbrProcess->maximum() / 10000000);
      EXPECT_GE(Panel->strckbrProcess->value(), Target - 3) << "the thumb stayed where it went";
      EXPECT_LE(Panel->strckbrProcess->value(), AtLastReport + 3) << "and follows the reports";
    } else {
      EXPECT_NEAR(Panel->strckbrProcess->value(), Target, 3) << "the thumb stayed where it went";
    }
    if (C.State == AtPlay) {
      // It jumped there rather than played its way: the report before the first near one came
      // from the start (a click) or from the drag's last point on the way (5.6 s), over a
      // second behind, whichever of the drag's pictures the player managed to show.
      size_t First = 0;
      while (Seen[First] < TargetPts - 300000) ++First;
      EXPECT_GT(Seen[First] - (First == 0 ? Before : Seen[First - 1]), 1000000);
      EXPECT_NE(Panel->Player()->PlayState(), TPlayState::psPause) << "released, it plays on";
    } else {
      // Paused there (stopped: opened paused), its picture on the screen and its time shown.
      EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psPause);
      EXPECT_TRUE(WaitFor([&] { return Panel->spnlPlay->HasPicture(); }));
      EXPECT_EQ(Panel->lblTime->text(), QStringLiteral("00:00:07"));
      EXPECT_EQ(Panel->PlayPauseImage(), PlayImage::Play);
    }
    if (C.State == AtStop) {
      // The next play starts from there, not from the start.
      Seen.clear();
      Panel->btnPlayPause->click();
      EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psResume);
      ASSERT_TRUE(WaitFor([&] { return !Seen.empty(); }));
      EXPECT_GE(Seen.front(), TargetPts - 300000);
    }
    AfterReport = nullptr;
    Panel->btnStop->click();
    EXPECT_TRUE(Stopped());
  }
}

TEST_F(PlayControlTest, RemovingThePlayedItemClearsThePanel) {
  const std::string Clip = Dir.File("clip.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 4.0));
  for (const bool Replaced : {false, true}) {
    SCOPED_TRACE(Replaced ? "replaced" : "removed");
    auto Item = std::make_unique<TMediaInfo>();
    Select(*Item, Clip);
    Panel->sbtbtnCanPlay->click();
    ASSERT_TRUE(WaitFor([&] { return Panel->lblTime->text() != QStringLiteral("00:00:00"); }));
    TMediaInfo Other;
    if (Replaced)
      Select(Other, Clip);
    else
      Hub->Hub().SetCurrentItem(nullptr);
    Item.reset();
    EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psStop);
    EXPECT_EQ(Panel->lblTime->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(Panel->lblDuration->text(), QStringLiteral("00:00:00"));
    EXPECT_EQ(Panel->PlayPauseImage(), PlayImage::Play);
    EXPECT_EQ(Panel->strckbrProcess->value(), 0);
    EXPECT_FALSE(Panel->spnlPlay->HasPicture());
    EXPECT_EQ(Panel->spnlPlay->IdleText(), Replaced ? QString() : QStringLiteral("无视频"));
    EXPECT_EQ(Panel->sbtbtnCanPlay->isHidden(), !Replaced);
    Hub->Hub().SetCurrentItem(nullptr);
  }
}

TEST_F(PlayControlTest, APictureStaysUpAndASoundShowsTheSoundPicture) {
  const std::string Still = Dir.File("still.png");
  const std::string Tone = Dir.File("tone.wav");
  ASSERT_TRUE(RunFfmpeg("-f lavfi -i testsrc=size=64x48 -frames:v 1", Still));
  ASSERT_TRUE(MakeAudio(Tone, 3.0));
  TMediaInfo Picture, Sound;
  Select(Picture, Still);
  CountReports();
  Panel->sbtbtnCanPlay->click();
  // Its one picture is its end; the end report leaves it on the screen.
  ASSERT_TRUE(
      WaitFor([&] { return Panel->Player()->PlayState() == TPlayState::psEnd && Reports > 0; }));
  const int AtEnd = Reports;
  ASSERT_TRUE(WaitFor([&] { return Reports > AtEnd || Panel->spnlPlay->HasPicture(); }));
  EXPECT_TRUE(Panel->spnlPlay->HasPicture());
  EXPECT_TRUE(Panel->btnStop->isEnabled());
  EXPECT_FALSE(Panel->strckbrProcess->ThumbVisible()) << "nothing to seek in a picture";
  EXPECT_FALSE(Panel->spnlPlay->HasStillPicture());

  // Another item takes the picture down; a sound plays over the sound picture.
  Select(Sound, Tone);
  EXPECT_FALSE(Panel->spnlPlay->HasPicture());
  Panel->sbtbtnCanPlay->click();
  EXPECT_TRUE(Panel->spnlPlay->HasStillPicture());
  const QImage Shown = Panel->spnlPlay->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int Lit = 0;
  for (int Y = 0; Y < Shown.height(); ++Y)
    for (int X = 0; X < Shown.width(); ++X) Lit += qGray(Shown.pixel(X, Y)) > 40 ? 1 : 0;
  EXPECT_GT(Lit, 200) << "the sound picture is painted, not a black screen";
  Panel->btnStop->click();
  EXPECT_FALSE(Panel->spnlPlay->HasStillPicture());
  EXPECT_TRUE(Stopped());
}

TEST_F(PlayControlTest, GivingThePlayerUpAndTakingANewOne) {
  const std::string Clip = Dir.File("clip.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 4.0));
  TMediaInfo Item;
  Select(Item, Clip);
  Panel->sbtbtnCanPlay->click();
  ASSERT_TRUE(WaitFor([&] { return Panel->spnlPlay->HasPicture(); }));
  // The player is given up in the middle of playback; the panel must drop the picture and offer
  // the start button again.
  Panel->EnablePlayer(false);
  EXPECT_FALSE(Panel->PlayerEnabled());
  EXPECT_FALSE(Panel->sbtbtnCanPlay->isHidden());
  EXPECT_EQ(EnabledControls(), 0);
  EXPECT_FALSE(Panel->spnlPlay->HasPicture());
  // Without a player the buttons do nothing.
  Panel->sbtbtnCanPlayClick();
  // The handler is called directly because click() does nothing on a disabled button.
  Panel->btnSnapClick();
  EXPECT_TRUE(Panel->sbtbtnCanPlay->isVisible());

  Panel->EnablePlayer(true);
  ASSERT_TRUE(Panel->PlayerEnabled());
  Panel->sbtbtnCanPlay->click();
  EXPECT_EQ(EnabledControls(), 7);
  // The new player has to be wired to the panel like the first one, and a moving bar shows that
  // its reports arrive.
  EXPECT_TRUE(WaitFor([&] { return Panel->strckbrProcess->value() > 0; }));
  Panel->btnStopClick();
}

TEST_F(PlayControlTest, NoReportRunsInsideARestartOrAStop) {
  const std::string Clip = Dir.File("clip.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 4.0));
  TMediaInfo Item;
  Select(Item, Clip);
  Panel->sbtbtnCanPlay->click();
  ASSERT_TRUE(WaitFor([&] { return Panel->strckbrProcess->value() > 0; }));

  // A report queued just before a restart runs after the open has returned; the new playback
  // plays.
  bool Ran = false;
  GetDispatcher().Post([&] { Ran = true; });
  Panel->sbtbtnCanPlayClick();
  EXPECT_FALSE(Ran);
  EXPECT_EQ(EnabledControls(), 7);
  EXPECT_TRUE(Panel->sbtbtnCanPlay->isHidden());
  ASSERT_TRUE(WaitFor([&] { return Ran && Panel->strckbrProcess->value() > 0; }));

  // The same for the stop button: the panel is stopped when it returns, the report comes after.
  Ran = false;
  GetDispatcher().Post([&] { Ran = true; });
  Panel->btnStopClick();
  EXPECT_FALSE(Ran);
  EXPECT_TRUE(Stopped());
  EXPECT_EQ(Panel->Player()->PlayState(), TPlayState::psStop);
  ASSERT_TRUE(WaitFor([&] { return Ran && !Panel->Player()->Stopping(); }));
  // And the panel plays on afterwards.
  Panel->btnPlayPause->click();
  EXPECT_EQ(EnabledControls(), 7);
  Panel->btnStopClick();
}

// A failed open leaves neither the start button nor an enabled control, so announcing an item is
// the way back.
TEST_F(PlayControlTest, AFileThatDoesNotOpenLogsTheReasonAndStaysDisabled) {
  const std::string Garbage = Dir.File("garbage.mp4");
  MakeGarbage(Garbage);
  TMediaInfo Item;
  Select(Item, Garbage);
  // Emptied first, so that the last entry can only come from this open.
  Hub->Log.clear();
  Panel->sbtbtnCanPlay->click();
  ASSERT_FALSE(Hub->Log.empty());
  EXPECT_EQ(Hub->Log.back(), Panel->Player()->LastErrorText());
  EXPECT_FALSE(Hub->Log.back().empty());
  EXPECT_TRUE(Panel->sbtbtnCanPlay->isHidden());
  EXPECT_EQ(EnabledControls(), 0);
  EXPECT_EQ(Panel->PlayPauseImage(), PlayImage::Pause);
  // The next announcement makes it ready again.
  Select(Item, Garbage);
  EXPECT_FALSE(Panel->sbtbtnCanPlay->isHidden());
}

}  // namespace

TEST_F(PlayControlTest, TheItemsSoundTrackIsPlayedAndANewChoiceFromTheNextPlay) {
  const std::string Clip = Dir.File("clip.mp4");
  ASSERT_TRUE(MakeClip(Clip, 64, 48, 4.0));
  TMediaInfo Item;
  Item.AudioTrack = 1;
  Select(Item, Clip);
  for (const int Track : {1, 0}) {
    SCOPED_TRACE(Track);
    Item.AudioTrack = Track;
    Panel->sbtbtnCanPlay->click();
    ASSERT_TRUE(WaitFor([&] { return Panel->btnStop->isEnabled(); }));
    EXPECT_EQ(Panel->Player()->SoundTrack(), Track);
    Panel->btnStopClick();
    ASSERT_TRUE(WaitFor([&] { return Stopped(); }));
  }
}
