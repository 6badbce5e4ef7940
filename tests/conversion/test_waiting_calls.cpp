// Engine calls made on the UI thread under the Qt dispatcher: the converter's waiting stop, the
// player's open and stop. None of them runs an event or a queued report inside: a click, a close
// request or a report that reaches the program meanwhile is handled after the call has returned.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWindow>
#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Dispatcher.h"
#include "engine/FFEncoder.h"
#include "engine/FFPlayer.h"
#include "engine/MediaLibraries.h"
#include "support_fixtures.h"

namespace {
using namespace std::chrono_literals;

struct TSeen {
  QEvent::Type Type;
  bool InsideCall;
};

// A window that notes the close requests and input it is given, and whether the waiting call
// was running then.
class TWatchedWindow : public QWindow {
 public:
  bool InsideCall = false;
  std::vector<TSeen> Seen;

 protected:
  bool event(QEvent* E) override {
    switch (E->type()) {
      case QEvent::Close:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
        Seen.push_back({E->type(), InsideCall});
        break;
      default:
        break;
    }
    return QWindow::event(E);
  }
};

class WaitingCallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
    Clip = MakeClip(Dir, "clip.mp4", "64x48", 3);
    ASSERT_FALSE(Clip.empty());
  }

  // Posts a report, a close request and a click before Call and checks that none of them ran
  // inside it: all arrive afterwards, in their order, through the event loop.
  void Check(const std::function<void()>& Call) {
    bool ReportRan = false;
    GetDispatcher().Post([&] { ReportRan = true; });
    QCoreApplication::postEvent(&Window, new QCloseEvent);
    QCoreApplication::postEvent(
        &Window, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    Window.InsideCall = true;
    Call();
    Window.InsideCall = false;
    EXPECT_FALSE(ReportRan);
    EXPECT_TRUE(Window.Seen.empty());

    for (int I = 0; I < 50 && (Window.Seen.size() < 2 || !ReportRan); ++I)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ReportRan);
    ASSERT_EQ(Window.Seen.size(), 2u);
    const QEvent::Type Order[] = {QEvent::Close, QEvent::MouseButtonPress};
    for (int I = 0; I < 2; ++I) {
      EXPECT_EQ(Window.Seen[I].Type, Order[I]) << I;
      EXPECT_FALSE(Window.Seen[I].InsideCall) << I;
    }
  }

  TTempFolder Dir;
  std::string Clip;
  TWatchedWindow Window;
};

TEST_F(WaitingCallTest, ConverterStopWithWaitRunsNoEventInside) {
  TFFEncoder Encoder;
  TInputOptions In;
  InitInputOptions(In);
  TOutputOptions Out;
  InitOutputOptions(Out);
  Out.VideoEncoder = "mpeg4";
  Out.DisableAudio = true;
  Out.EnableVideoInputHook = true;
  const int Task = Encoder.AddTask(Clip, In);
  ASSERT_GE(Task, 0) << Encoder.LastErrorText();
  ASSERT_TRUE(Encoder.SetOutputFile(Task, Dir / "out.avi", Out)) << Encoder.LastErrorText();
  // The task holds on its first picture until another thread lets it go, which it does only
  // once the stop has been asked for.
  std::atomic<bool> Entered{false}, Release{false};
  Encoder.OnVideoInputHook = [&](TVideoHookInfo&) {
    Entered = true;
    while (!Release) std::this_thread::sleep_for(1ms);
  };
  bool ReportRan = false;
  ASSERT_TRUE(Encoder.Start(1));
  while (!Entered) {
    ASSERT_TRUE(Encoder.Working());
    std::this_thread::sleep_for(1ms);
  }
  GetDispatcher().Post([&] { ReportRan = true; });
  QCoreApplication::postEvent(&Window, new QCloseEvent);
  Window.InsideCall = true;
  std::thread Releaser([&] { Release = true; });
  Encoder.Stop(true);
  Releaser.join();
  Window.InsideCall = false;
  EXPECT_FALSE(ReportRan);
  EXPECT_TRUE(Window.Seen.empty());
  // Everything arrives afterwards, in its order, through the event loop.
  for (int I = 0; I < 50 && (Window.Seen.empty() || !ReportRan); ++I)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(ReportRan);
  ASSERT_EQ(Window.Seen.size(), 1u);
  EXPECT_EQ(Window.Seen[0].Type, QEvent::Close);
  EXPECT_FALSE(Window.Seen[0].InsideCall);
  EXPECT_TRUE(Encoder.ClearTasks());
}

TEST_F(WaitingCallTest, PlayerStopAndOpenRunNoEventInside) {
  TFFPlayer Player;
  ASSERT_TRUE(Player.OpenMedia(Clip, nullptr, false)) << Player.LastErrorText();
  {
    SCOPED_TRACE("StopPlayback");
    Check([&] { Player.StopPlayback(); });
  }
  Window.Seen.clear();
  {
    SCOPED_TRACE("OpenMedia");
    Check([&] { EXPECT_TRUE(Player.OpenMedia(Clip, nullptr, false)) << Player.LastErrorText(); });
  }
  Player.StopPlayback();
}

}  // namespace
