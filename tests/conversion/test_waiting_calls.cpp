// Engine calls that wait on the UI thread under the Qt dispatcher. The player's open and stop:
// the engine's reports go on arriving while they wait, but a close request or user input that
// reaches the program meanwhile is handled only after the call has returned, while what a report
// handler does itself happens at once. The converter's waiting stop runs no event at all.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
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

  // Posts a close request and a click before Call, and a report whose handler posts a key
  // press (so it reaches the program while the call waits) and sends a key release itself.
  // Then runs Call and checks what the window saw inside and after it.
  void Check(const std::function<void()>& Call) {
    bool ReportInside = false;
    GetDispatcher().Post([&] {
      ReportInside = Window.InsideCall;
      if (OnReport) OnReport();
      QCoreApplication::postEvent(&Window,
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier));
      QKeyEvent Own(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
      QCoreApplication::sendEvent(&Window, &Own);
    });
    QCoreApplication::postEvent(&Window, new QCloseEvent);
    QCoreApplication::postEvent(
        &Window, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                 Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    Window.InsideCall = true;
    Call();
    Window.InsideCall = false;

    EXPECT_TRUE(ReportInside) << "the engine's reports are delivered while the call waits";
    ASSERT_EQ(Window.Seen.size(), 1u) << "only the handler's own event ran inside the call";
    EXPECT_EQ(Window.Seen[0].Type, QEvent::KeyRelease);
    EXPECT_TRUE(Window.Seen[0].InsideCall);

    for (int I = 0; I < 20 && Window.Seen.size() < 4; ++I)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_EQ(Window.Seen.size(), 4u);
    const QEvent::Type Order[] = {QEvent::Close, QEvent::MouseButtonPress, QEvent::KeyPress};
    for (int I = 0; I < 3; ++I) {
      EXPECT_EQ(Window.Seen[I + 1].Type, Order[I]) << I;
      EXPECT_FALSE(Window.Seen[I + 1].InsideCall) << I;
    }
  }

  TTempFolder Dir;
  std::string Clip;
  TWatchedWindow Window;
  std::function<void()> OnReport;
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

TEST_F(WaitingCallTest, PlayerStopAndOpenHoldUserInputUntilTheyReturn) {
  TFFPlayer Player;
  ASSERT_TRUE(Player.OpenMedia(Clip, nullptr, false)) << Player.LastErrorText();
  {
    SCOPED_TRACE("StopPlayback");
    Check([&] { Player.StopPlayback(true); });
  }
  Window.Seen.clear();
  {
    SCOPED_TRACE("OpenMedia");
    Check([&] { EXPECT_TRUE(Player.OpenMedia(Clip, nullptr, false)) << Player.LastErrorText(); });
  }
  Player.StopPlayback(true);
}

}  // namespace
