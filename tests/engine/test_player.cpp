// The player as its two users see it: open, position reports, pause, seek, stop, snapshot, the
// pictures handed to the screen, damaged files, and two players at once. Sound goes to SDL's
// dummy driver, which takes samples at the real rate, so playback runs in real time.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/Dispatcher.h"
#include "engine/FFDecoder.h"
#include "engine/FFPlayer.h"
#include "support_player_media.h"

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int64_t kSecond = 1000000;

TQueueDispatcher& Queue() {
  // The first call makes the built-in dispatcher, whose UI thread is then the test's thread.
  static TQueueDispatcher* Q = dynamic_cast<TQueueDispatcher*>(&GetDispatcher());
  return *Q;
}

// Runs queued reports until Done() holds or Timeout passes; false on timeout.
bool PumpUntil(const std::function<bool()>& Done, std::chrono::milliseconds Timeout = 20s) {
  const auto End = Clock::now() + Timeout;
  while (!Done()) {
    if (Clock::now() > End) return false;
    Queue().WaitAndProcess(10ms);
  }
  return true;
}

void PumpFor(std::chrono::milliseconds Time) {
  const auto End = Clock::now() + Time;
  while (Clock::now() < End) Queue().WaitAndProcess(10ms);
}

// Runs the reports queued so far: those a play thread queued before the state a test waited for.
void DeliverQueued() { Queue().ProcessPending(); }

// A screen that remembers what it was given.
class TTestSink : public TDisplaySink {
 public:
  TTestSink(int W, int H) : FW(W), FH(H) {}
  void ScreenSize(int& Width, int& Height) override {
    Width = FW;
    Height = FH;
  }
  void ShowPicture(const TBitmap24& Picture, const TDisplayRect& Target) override {
    std::lock_guard<std::mutex> L(FLock);
    ++FShown;
    FLastTarget = Target;
    FLastW = Picture.Width;
    FLastH = Picture.Height;
  }
  void ClearPicture() override {
    std::lock_guard<std::mutex> L(FLock);
    ++FCleared;
  }
  int Shown() {
    std::lock_guard<std::mutex> L(FLock);
    return FShown;
  }
  int Cleared() {
    std::lock_guard<std::mutex> L(FLock);
    return FCleared;
  }
  TDisplayRect LastTarget() {
    std::lock_guard<std::mutex> L(FLock);
    return FLastTarget;
  }
  std::pair<int, int> LastPictureSize() {
    std::lock_guard<std::mutex> L(FLock);
    return {FLastW, FLastH};
  }

 private:
  const int FW, FH;
  std::mutex FLock;
  int FShown = 0, FCleared = 0, FLastW = 0, FLastH = 0;
  TDisplayRect FLastTarget;
};

// A player with its reports recorded, as a panel would see them.
struct TWatchedPlayer {
  TFFPlayer Player;
  std::vector<int64_t> Positions;
  std::vector<Clock::time_point> Times;
  int FileOpens = 0;
  int64_t Duration = -2;
  int FrameW = -2, FrameH = -2;

  TWatchedPlayer() {
    Queue();
    EXPECT_TRUE(Player.LoadLibraries("LibAV")) << Player.LastErrorText();
    Player.OnFileOpen = [this](TFFPlayer&, int64_t D, int W, int H, int&, int&) {
      ++FileOpens;
      Duration = D;
      FrameW = W;
      FrameH = H;
    };
    Player.OnPosition = [this](TFFPlayer&, int64_t Pts) {
      Positions.push_back(Pts);
      Times.push_back(Clock::now());
    };
  }
  int64_t Last() const { return Positions.empty() ? -1 : Positions.back(); }
  bool WaitPosition(int64_t AtLeast, std::chrono::milliseconds Timeout = 20s) {
    return PumpUntil([&] { return Last() >= AtLeast; }, Timeout);
  }
  bool WaitEnd(std::chrono::milliseconds Timeout = 30s) {
    return PumpUntil([&] { return Player.PlayState() == TPlayState::psEnd; }, Timeout);
  }
};

TEST(PlayerTest, BeforeAnyPlayback) {
  TWatchedPlayer W;
  TFFPlayer& P = W.Player;
  EXPECT_EQ(P.PlayState(), TPlayState::psPlay);
  EXPECT_EQ(P.FileInfoText(), "file not loaded.");
  EXPECT_EQ(P.CurrentFrameBitmap().Width, 0);
  EXPECT_EQ(P.AudioVolume(), 128);
  EXPECT_FALSE(P.Mute());
  // Nothing is open: these change nothing and report nothing.
  P.PauseOrResume();
  P.SeekTo(kSecond);
  P.StopPlayback();
  EXPECT_FALSE(P.Stopping());
  EXPECT_EQ(Queue().WaitAndProcess(0ms), 0) << "no report without a playback";
  EXPECT_EQ(P.PlayState(), TPlayState::psPlay);
  EXPECT_TRUE(W.Positions.empty());
  P.SetAudioVolume(500);
  EXPECT_EQ(P.AudioVolume(), 128);
  P.SetAudioVolume(-3);
  EXPECT_EQ(P.AudioVolume(), 0);
}

struct TPlayCase {
  const char* Name;
  std::function<std::string()> File;
  int64_t Duration;
  int FrameW, FrameH;
};

void PrintTo(const TPlayCase& C, std::ostream* Os) { *Os << C.Name; }

class PlayerPlaysTest : public ::testing::TestWithParam<TPlayCase> {};

TEST_P(PlayerPlaysTest, PositionsRiseSteadilyToTheEnd) {
  const TPlayCase& C = GetParam();
  const std::string File = C.File();
  ASSERT_FALSE(File.empty());
  TWatchedPlayer W;
  TTestSink Sink(220, 157);
  ASSERT_TRUE(W.Player.OpenMedia(File, &Sink, false)) << W.Player.LastErrorText();
  // The file-open report comes inside OpenMedia.
  EXPECT_EQ(W.FileOpens, 1);
  EXPECT_NEAR(static_cast<double>(W.Duration), static_cast<double>(C.Duration), 0.1 * kSecond);
  EXPECT_EQ(W.FrameW, C.FrameW);
  EXPECT_EQ(W.FrameH, C.FrameH);
  const auto Start = Clock::now();
  ASSERT_TRUE(W.WaitEnd());
  DeliverQueued();  // the last report

  ASSERT_GE(W.Positions.size(), 2u);
  EXPECT_LE(W.Positions.front(), 200000);
  EXPECT_GE(W.Positions.back(), W.Duration - 100000);
  EXPECT_LE(W.Positions.back(), W.Duration);
  for (size_t I = 1; I < W.Positions.size(); ++I) {
    EXPECT_GE(W.Positions[I], W.Positions[I - 1]) << "report " << I;
    EXPECT_LE(W.Positions[I] - W.Positions[I - 1], 500000) << "report " << I;
  }
  // Played at the pace of the clock, not as fast as it decodes.
  EXPECT_GE(Clock::now() - Start, std::chrono::microseconds(W.Duration / 2));

  const TBitmap24& Snap = W.Player.CurrentFrameBitmap();
  if (C.FrameW > 0) {
    EXPECT_EQ(Snap.Width, C.FrameW);
    EXPECT_EQ(Snap.Height, C.FrameH);
    EXPECT_GT(Sink.Shown(), 0);
    // Pictures arrive already fitted to the screen by the aspect rule.
    const TDisplayRect Expected = AspectRectangle(220, 157, C.FrameW, C.FrameH, 0);
    EXPECT_EQ(Sink.LastTarget(), Expected);
    EXPECT_EQ(Sink.LastPictureSize(), std::make_pair(Expected.Width, Expected.Height));
  } else {
    EXPECT_EQ(Snap.Width, 0);
    EXPECT_EQ(Sink.Shown(), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PlayerPlaysTest,
    ::testing::Values(TPlayCase{"SoundAndPicture", [] { return PlayerMedia::SoundAndPicture(2); },
                                2 * kSecond, 160, 120},
                      TPlayCase{"PictureWithoutSound", [] { return PlayerMedia::PictureOnly(2); },
                                2 * kSecond, 160, 120},
                      TPlayCase{"SoundOnly", [] { return PlayerMedia::SoundOnly(2); }, 2 * kSecond,
                                -1, -1}),
    [](const auto& Info) { return std::string(Info.param.Name); });

TEST(PlayerTest, StillPictureIsShown) {
  TWatchedPlayer W;
  TTestSink Sink(220, 157);
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::StillPicture(), &Sink, false))
      << W.Player.LastErrorText();
  EXPECT_EQ(W.FrameW, 64);
  EXPECT_EQ(W.FrameH, 48);
  ASSERT_TRUE(W.WaitEnd());
  EXPECT_GE(Sink.Shown(), 1);
  EXPECT_EQ(Sink.LastTarget(), AspectRectangle(220, 157, 64, 48, 0));
  EXPECT_EQ(W.Player.CurrentFrameBitmap().Width, 64);
  EXPECT_FALSE(W.Positions.empty());
}

TEST(PlayerTest, SeekWhilePlayingLandsNearTheTarget) {
  const std::string File = PlayerMedia::SoundAndPicture(3);
  struct TSeekCase {
    int64_t From, To;
  };
  for (const TSeekCase C : {TSeekCase{300000, 2000000}, TSeekCase{1800000, 500000}}) {
    SCOPED_TRACE("from " + std::to_string(C.From) + " to " + std::to_string(C.To));
    TWatchedPlayer W;
    ASSERT_TRUE(W.Player.OpenMedia(File, nullptr, false)) << W.Player.LastErrorText();
    ASSERT_TRUE(W.WaitPosition(C.From));
    const int64_t Before = W.Last();
    const size_t Mark = W.Positions.size();
    W.Player.SeekTo(C.To);
    // The first report that jumped away from where playback was is where the seek landed.
    auto Jumped = [&]() -> int64_t {
      for (size_t I = Mark; I < W.Positions.size(); ++I)
        if (std::llabs(W.Positions[I] - Before) > 500000) return W.Positions[I];
      return -1;
    };
    ASSERT_TRUE(PumpUntil([&] { return Jumped() >= 0; }, 5s));
    EXPECT_NEAR(static_cast<double>(Jumped()), static_cast<double>(C.To), 500000.0);
    // And playback goes on from there to the end.
    ASSERT_TRUE(W.WaitEnd());
    DeliverQueued();
    EXPECT_GE(W.Last(), W.Duration - 100000);
  }
}

TEST(PlayerTest, SeekWhilePausedShowsTheTargetAndStaysPaused) {
  TWatchedPlayer W;
  TTestSink Sink(160, 120);
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), &Sink, false));
  ASSERT_TRUE(W.WaitPosition(200000));
  W.Player.PauseOrResume();
  PumpFor(100ms);
  const int Shown = Sink.Shown();
  W.Player.SeekTo(2200000);
  ASSERT_TRUE(PumpUntil([&] { return std::llabs(W.Last() - 2200000) <= 500000; }, 5s));
  ASSERT_TRUE(PumpUntil([&] { return Sink.Shown() > Shown; }, 5s));
  PumpFor(400ms);
  EXPECT_NEAR(static_cast<double>(W.Last()), 2200000.0, 500000.0);
  EXPECT_EQ(W.Player.PlayState(), TPlayState::psPause);
}

TEST(PlayerTest, SeekIsLimitedToTheDuration) {
  TWatchedPlayer W;
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(2), nullptr, false));
  ASSERT_TRUE(W.WaitPosition(100000));
  W.Player.SeekTo(3600 * kSecond);
  ASSERT_TRUE(W.WaitEnd(10s));
  DeliverQueued();
  EXPECT_LE(W.Last(), W.Duration);
  EXPECT_GE(W.Last(), W.Duration - 500000);
  for (int64_t P : W.Positions) EXPECT_LE(P, W.Duration);
}

TEST(PlayerTest, PauseStopsThePositionAndResumeContinues) {
  TWatchedPlayer W;
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), nullptr, false));
  ASSERT_TRUE(W.WaitPosition(500000));
  W.Player.PauseOrResume();
  EXPECT_EQ(W.Player.PlayState(), TPlayState::psPause);
  PumpFor(200ms);  // what was under way when pausing
  const int64_t Held = W.Last();
  const size_t Count = W.Positions.size();
  PumpFor(700ms);
  EXPECT_EQ(W.Positions.size(), Count);
  EXPECT_EQ(W.Last(), Held);

  W.Player.PauseOrResume();
  EXPECT_EQ(W.Player.PlayState(), TPlayState::psResume);
  ASSERT_TRUE(W.WaitPosition(Held + 300000, 5s));
  // It goes on from where it stood, not from the start nor from where the time would have been.
  ASSERT_GT(W.Positions.size(), Count);
  EXPECT_GE(W.Positions[Count], Held);
  EXPECT_LE(W.Positions[Count], Held + 300000);
}

TEST(PlayerTest, StopAsksAndItsEndArrivesAsAReport) {
  TWatchedPlayer W;
  TTestSink Sink(160, 120);
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), &Sink, false));
  ASSERT_TRUE(W.WaitPosition(300000));
  const size_t Count = W.Positions.size();
  W.Player.StopPlayback();
  // Stopped at once, but its end is a report that has not run yet.
  EXPECT_EQ(W.Player.PlayState(), TPlayState::psStop);
  EXPECT_EQ(W.Player.CurrentFrameBitmap().Width, 0);
  EXPECT_TRUE(W.Player.Stopping());
  EXPECT_EQ(Sink.Cleared(), 0);
  // The end is the play thread's last report: once it has run, nothing of that playback is left
  // to come, and no position it queued reached the handler.
  ASSERT_TRUE(PumpUntil([&] { return !W.Player.Stopping(); }));
  EXPECT_EQ(Sink.Cleared(), 1);
  const int Shown = Sink.Shown();
  DeliverQueued();
  EXPECT_EQ(W.Positions.size(), Count);
  EXPECT_EQ(Sink.Shown(), Shown);
  W.Player.PauseOrResume();  // nothing open any more
  EXPECT_EQ(W.Player.PlayState(), TPlayState::psStop);
}

TEST(PlayerTest, StopFromInsideAPositionReport) {
  // The preview panel stops at the end of the media from its position handler; the next file
  // must then play and report as usual.
  TWatchedPlayer W;
  W.Player.OnPosition = [&W](TFFPlayer& P, int64_t Pts) {
    W.Positions.push_back(Pts);
    if (Pts >= 400000) P.StopPlayback();
  };
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), nullptr, false));
  ASSERT_TRUE(PumpUntil([&] { return W.Player.PlayState() == TPlayState::psStop; }, 10s));
  ASSERT_TRUE(PumpUntil([&] { return !W.Player.Stopping(); }));
  EXPECT_LT(W.Last(), 1000000);

  W.Positions.clear();
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::PictureOnly(2), nullptr, false));
  ASSERT_TRUE(PumpUntil([&] { return W.Player.PlayState() == TPlayState::psStop; }, 10s));
  ASSERT_FALSE(W.Positions.empty());
  EXPECT_LE(W.Positions.front(), 200000);
}

// The built-in dispatcher, with a count of the reports queued and not yet run: a test can wait
// until one is queued without delivering it.
class TCountingDispatcher : public TDispatcher {
 public:
  TCountingDispatcher() { InstallDispatcher(this); }
  ~TCountingDispatcher() override { InstallDispatcher(nullptr); }
  void Post(std::function<void()> Report) override {
    {
      std::lock_guard<std::mutex> L(FLock);
      ++FQueued;
    }
    FArrived.notify_all();
    Queue().Post([this, Report = std::move(Report)] {
      {
        std::lock_guard<std::mutex> L(FLock);
        --FQueued;
      }
      Report();
    });
  }
  bool IsUiThread() const override { return Queue().IsUiThread(); }
  // Until a report is queued (false only if none comes within a minute: a player that stopped
  // reporting).
  bool WaitUntilQueued() {
    std::unique_lock<std::mutex> L(FLock);
    return FArrived.wait_for(L, 60s, [this] { return FQueued > 0; });
  }

 private:
  std::mutex FLock;
  std::condition_variable FArrived;
  int FQueued = 0;
};

TEST(PlayerTest, ReportsQueuedBeforeAStopNeverArriveAndAHandlerMayReopen) {
  const std::string First = PlayerMedia::SoundAndPicture(3);
  const std::string Second = PlayerMedia::PictureOnly(2);
  TWatchedPlayer W;
  TCountingDispatcher Counting;
  int Calls = 0;
  W.Player.OnPosition = [&](TFFPlayer&, int64_t) { ++Calls; };
  ASSERT_TRUE(W.Player.OpenMedia(First, nullptr, false));
  ASSERT_TRUE(Counting.WaitUntilQueued());
  // Nothing runs inside the stop, and the report queued before it finds its playback over.
  W.Player.StopPlayback();
  EXPECT_EQ(Calls, 0);
  ASSERT_TRUE(PumpUntil([&] { return !W.Player.Stopping(); }));
  EXPECT_EQ(Calls, 0);
  EXPECT_EQ(W.Player.PlayState(), TPlayState::psStop);

  // A position handler opens the next file: only that file's reports arrive from then on.
  bool Reopened = false;
  W.Player.OnPosition = [&](TFFPlayer& P, int64_t Pts) {
    W.Positions.push_back(Pts);
    if (!Reopened) {
      Reopened = true;
      EXPECT_TRUE(P.OpenMedia(Second, nullptr, false)) << P.LastErrorText();
      W.Positions.clear();
    }
  };
  ASSERT_TRUE(W.Player.OpenMedia(First, nullptr, false));
  ASSERT_TRUE(PumpUntil([&] { return Reopened; }));
  EXPECT_EQ(W.FrameW, 160);
  ASSERT_TRUE(W.WaitEnd());
  DeliverQueued();
  ASSERT_FALSE(W.Positions.empty());
  EXPECT_LE(W.Positions.front(), 300000);
  EXPECT_GE(W.Last(), 2000000 - 100000);
}

TEST(PlayerTest, OpeningAnotherFileForgetsTheFirst) {
  TWatchedPlayer W;
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), nullptr, false));
  ASSERT_TRUE(W.WaitPosition(1500000));
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundOnly(2), nullptr, false));
  EXPECT_EQ(W.FileOpens, 2);
  EXPECT_EQ(W.FrameW, -1);
  const size_t Mark = W.Positions.size();
  // Until the first playback has ended (so all it queued has run) and the second has reported.
  ASSERT_TRUE(PumpUntil([&] { return !W.Player.Stopping() && W.Positions.size() > Mark; }));
  // No late report of the first file arrives after the second has opened.
  for (size_t I = Mark; I < W.Positions.size(); ++I) EXPECT_LT(W.Positions[I], 1000000);
}

TEST(PlayerTest, DestroyedWhilePlayingWithReportsQueued) {
  TTestSink Sink(160, 120);
  {
    TWatchedPlayer W;
    ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), &Sink, false));
    ASSERT_TRUE(W.WaitPosition(200000));
    // Let reports pile up without delivering them, then go.
    std::this_thread::sleep_for(100ms);
  }
  // The queued reports find no player, and no picture comes any more: its threads are gone.
  const int Shown = Sink.Shown();
  EXPECT_GT(Queue().WaitAndProcess(0ms), 0);
  EXPECT_EQ(Sink.Shown(), Shown);
}

TEST(PlayerTest, BrokenFilesAreRefusedWithAReason) {
  const std::string Good = PlayerMedia::SoundAndPicture(2);
  std::string Truncated;
  {
    std::ifstream In(Good, std::ios::binary);
    std::string Head(4096, '\0');
    In.read(Head.data(), static_cast<std::streamsize>(Head.size()));
    Truncated = PlayerMedia::TextFile("truncated.mp4", Head);
  }
  const std::string HugePng =
      std::string("\x89PNG\r\n\x1a\n", 8) +
      std::string("\0\0\0\x0dIHDR\0\0\xea\x60\0\0\xea\x60\x08\x02\0\0\0", 21) +
      std::string(4, '\0') + std::string("\0\0\0\0IEND", 8) + std::string(4, '\0');
  struct TBroken {
    const char* Name;
    std::string File;
  };
  const TBroken Cases[] = {
      {"garbage", PlayerMedia::TextFile("garbage.mp4", std::string(5000, 'x'))},
      {"empty", PlayerMedia::TextFile("empty.avi", "")},
      {"missing", (std::filesystem::temp_directory_path() / "no-such-clip.mp4").string()},
      {"truncated", Truncated},
      {"no picture or sound",
       PlayerMedia::TextFile("words.srt", "1\n00:00:01,000 --> 00:00:02,000\nhello\n")},
      // A PNG header claiming 60000x60000 pixels: a stream no picture can come from.
      {"absurd picture size", PlayerMedia::TextFile("huge.png", HugePng)},
  };
  TWatchedPlayer W;
  TTestSink Sink(160, 120);
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    EXPECT_FALSE(W.Player.OpenMedia(C.File, &Sink, false));
    const std::string Error = W.Player.LastErrorText();
    EXPECT_NE(Error.find(std::filesystem::path(C.File).filename().string()), std::string::npos)
        << Error;
    EXPECT_GT(Error.size(), C.File.size() + 10) << Error;
    EXPECT_EQ(W.Player.FileInfoText(), "file not loaded.");
    EXPECT_EQ(W.Player.CurrentFrameBitmap().Width, 0);
    W.Player.PauseOrResume();
    W.Player.SeekTo(kSecond);
  }
  EXPECT_EQ(W.FileOpens, 0);
  EXPECT_EQ(Sink.Shown(), 0);
  // The player is still good for the next file.
  ASSERT_TRUE(W.Player.OpenMedia(Good, &Sink, false)) << W.Player.LastErrorText();
  EXPECT_TRUE(W.WaitPosition(300000));
}

TEST(PlayerTest, SnapshotOfFullHdIsFullHd) {
  TWatchedPlayer W;
  TTestSink Sink(220, 157);
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::RedFullHd(), &Sink, false))
      << W.Player.LastErrorText();
  ASSERT_TRUE(PumpUntil([&] { return Sink.Shown() > 0; }));
  W.Player.PauseOrResume();
  const TBitmap24 Snap = W.Player.CurrentFrameBitmap();
  ASSERT_EQ(Snap.Width, 1920);
  ASSERT_EQ(Snap.Height, 1080);
  const uint8_t* Px = Snap.Row(540) + 960 * 3;
  EXPECT_GT(Px[0], 200);  // red, green, blue in that order
  EXPECT_LT(Px[1], 60);
  EXPECT_LT(Px[2], 60);
  // The screen got the picture at its own, much smaller, size.
  EXPECT_EQ(Sink.LastTarget(), (TDisplayRect{0, 16, 220, 124}));
}

TEST(PlayerTest, AspectRatioAppliesAtOnceEvenWhilePaused) {
  TWatchedPlayer W;
  TTestSink Sink(220, 157);
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), &Sink, false));
  ASSERT_TRUE(PumpUntil([&] { return Sink.Shown() > 0; }));
  W.Player.PauseOrResume();
  PumpFor(100ms);
  W.Player.SetAspectRatio(-1);
  ASSERT_TRUE(PumpUntil([&] { return Sink.LastTarget() == TDisplayRect{0, 0, 220, 157}; }, 3s));
  W.Player.SetAspectRatio(16.0f / 9);
  ASSERT_TRUE(PumpUntil([&] { return Sink.LastTarget() == TDisplayRect{0, 16, 220, 124}; }, 3s));
  EXPECT_EQ(Sink.LastPictureSize(), std::make_pair(220, 124));
}

TEST(PlayerTest, ScreenSizeFromTheFileOpenHandlerWins) {
  TWatchedPlayer W;
  TTestSink Sink(1000, 1000);
  W.Player.OnFileOpen = [](TFFPlayer&, int64_t, int, int, int& SW, int& SH) {
    SW = 345;
    SH = 260;
  };
  ASSERT_TRUE(W.Player.OpenMedia(PlayerMedia::SoundAndPicture(2), &Sink, false));
  ASSERT_TRUE(PumpUntil([&] { return Sink.Shown() > 0; }));
  EXPECT_EQ(Sink.LastTarget(), AspectRectangle(345, 260, 160, 120, 0));
}

TEST(PlayerTest, TwoPlayersDoNotDisturbEachOther) {
  TWatchedPlayer A, B;
  TTestSink SinkA(220, 157), SinkB(345, 260);
  ASSERT_TRUE(A.Player.OpenMedia(PlayerMedia::SoundAndPicture(3), &SinkA, false))
      << A.Player.LastErrorText();
  ASSERT_TRUE(B.Player.OpenMedia(PlayerMedia::SoundAndPicture(2), &SinkB, false))
      << B.Player.LastErrorText();
  ASSERT_TRUE(B.WaitPosition(500000));
  EXPECT_GT(A.Last(), 0);
  // Stopping one leaves the other's sound, pictures and reports going.
  A.Player.StopPlayback();
  const int ShownB = SinkB.Shown();
  ASSERT_TRUE(B.WaitEnd());
  DeliverQueued();
  EXPECT_GE(B.Last(), B.Duration - 100000);
  EXPECT_GT(SinkB.Shown(), ShownB + 10);
  EXPECT_EQ(A.Player.PlayState(), TPlayState::psStop);
  EXPECT_EQ(SinkB.LastTarget(), AspectRectangle(345, 260, 160, 120, 0));
}

// A screen that lends the player its 32-bit buffer, with rows longer than the picture so a
// player that ignored the stride would show it; keeps a copy of the last picture presented.
class TLendingSink : public TDisplaySink {
 public:
  TLendingSink(int W, int H) : FW(W), FH(H) {}
  void ScreenSize(int& Width, int& Height) override {
    Width = FW;
    Height = FH;
  }
  TPictureBuffer PictureBuffer(int Width, int Height) override {
    FStride = Width + 8;
    FWork.assign(static_cast<size_t>(FStride) * Height, 0x12345678u);
    return {reinterpret_cast<uint8_t*>(FWork.data()), FStride * 4};
  }
  void PresentBuffer(const TDisplayRect& Target) override {
    std::lock_guard<std::mutex> L(FLock);
    ++FPresented;
    FTarget = Target;
    FLast.assign(static_cast<size_t>(Target.Width) * Target.Height, 0);
    for (int Y = 0; Y < Target.Height; ++Y)
      std::copy_n(&FWork[static_cast<size_t>(Y) * FStride], Target.Width,
                  &FLast[static_cast<size_t>(Y) * Target.Width]);
  }
  void ShowPicture(const TBitmap24&, const TDisplayRect&) override {
    std::lock_guard<std::mutex> L(FLock);
    ++FShown;
  }
  int Presented() {
    std::lock_guard<std::mutex> L(FLock);
    return FPresented;
  }
  int Shown() {
    std::lock_guard<std::mutex> L(FLock);
    return FShown;
  }
  std::vector<uint32_t> Last(TDisplayRect& Target) {
    std::lock_guard<std::mutex> L(FLock);
    Target = FTarget;
    return FLast;
  }

 private:
  const int FW, FH;
  std::vector<uint32_t> FWork;  // the player's thread
  int FStride = 0;
  std::mutex FLock;
  int FPresented = 0, FShown = 0;
  TDisplayRect FTarget;
  std::vector<uint32_t> FLast;
};

TEST(PlayerTest, PicturesAreConvertedStraightIntoALentScreenBuffer) {
  const std::string Colour =
      PlayerMedia::Clip("colour-64x48.mp4",
                        "-f lavfi -i color=c=0x2060C0:s=64x48:r=10:d=0.5 -c:v libx264 "
                        "-preset ultrafast -pix_fmt yuv420p OUT");
  const std::string Translucent = PlayerMedia::Clip(
      "translucent.png", "-f lavfi -i color=c=red@0.5:s=64x48 -frames:v 1 -pix_fmt rgba OUT");
  struct TCase {
    const char* Name;
    std::string File;
    int ScreenW, ScreenH;
    bool Lent;  // false: the picture has alpha and goes through ShowPicture instead
  };
  const TCase Cases[] = {
      {"scaled to the screen", Colour, 220, 157, true},
      {"at its own size", Colour, 64, 48, true},
      {"still picture at its own size", PlayerMedia::StillPicture(), 64, 48, true},
      {"still picture scaled", PlayerMedia::StillPicture(), 220, 157, true},
      {"picture with alpha", Translucent, 64, 48, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    TWatchedPlayer W;
    TLendingSink Sink(C.ScreenW, C.ScreenH);
    ASSERT_TRUE(W.Player.OpenMedia(C.File, &Sink, true)) << W.Player.LastErrorText();
    ASSERT_TRUE(PumpUntil([&] { return Sink.Presented() + Sink.Shown() > 0; }));
    EXPECT_EQ(Sink.Presented() > 0, C.Lent);
    EXPECT_EQ(Sink.Shown() > 0, !C.Lent);
    if (!C.Lent) continue;
    TDisplayRect Target;
    const std::vector<uint32_t> Px = Sink.Last(Target);
    EXPECT_EQ(Target, AspectRectangle(C.ScreenW, C.ScreenH, 64, 48, 0));
    ASSERT_EQ(Px.size(), static_cast<size_t>(Target.Width) * Target.Height);
    const TBitmap24 Snap = W.Player.CurrentFrameBitmap();
    const bool OwnSize = Target.Width == 64 && Target.Height == 48;
    int Opaque = 0, Wrong = 0;
    for (int Y = 0; Y < Target.Height; ++Y)
      for (int X = 0; X < Target.Width; ++X) {
        const uint32_t P = Px[static_cast<size_t>(Y) * Target.Width + X];
        Opaque += (P >> 24) == 0xff ? 1 : 0;
        int R = 0x20, G = 0x60, B = 0xC0;
        if (C.File != Colour) {
          // The still picture at its own size matches the snapshot, pixel for pixel.
          if (!OwnSize) continue;
          const uint8_t* S = Snap.Row(Y) + X * 3;
          R = S[0], G = S[1], B = S[2];
        }
        const bool Near = std::abs(static_cast<int>(P >> 16 & 0xff) - R) <= 6 &&
                          std::abs(static_cast<int>(P >> 8 & 0xff) - G) <= 6 &&
                          std::abs(static_cast<int>(P & 0xff) - B) <= 6;
        Wrong += Near ? 0 : 1;
      }
    EXPECT_EQ(Opaque, Target.Width * Target.Height);
    EXPECT_EQ(Wrong, 0);
    W.Player.StopPlayback();
  }
}

TEST(PlayerTest, FileInfoTextIsTheProbersDescription) {
  const std::string File = PlayerMedia::SoundAndPicture(2);
  TWatchedPlayer W;
  ASSERT_TRUE(W.Player.OpenMedia(File, nullptr, false));
  TFFDecoder Prober;
  if (Prober.LoadFile(File)) {
    EXPECT_EQ(W.Player.FileInfoText(), Prober.FileInfoText());
    EXPECT_NE(W.Player.FileInfoText(), "file not loaded.");
  } else {
    EXPECT_EQ(W.Player.FileInfoText(), "file not loaded.");
  }
  W.Player.StopPlayback();
}
}  // namespace
