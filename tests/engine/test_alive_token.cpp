// The token that tells a queued report whether its target is still there.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "engine/AliveToken.h"
#include "engine/Dispatcher.h"

TEST(AliveToken, WatchesFollowTheTokenThroughRevokeRenewAndItsEnd) {
  EXPECT_FALSE(TAliveWatch().Alive());  // a watch of nothing

  auto Token = std::make_unique<TAliveToken>();
  const TAliveWatch First = Token->Watch();
  const TAliveWatch Copy = First;
  EXPECT_TRUE(First.Alive());
  EXPECT_TRUE(Copy.Alive());

  // A renewed token stands for the new watches only: an old playback's reports stay dead.
  Token->Renew();
  const TAliveWatch Second = Token->Watch();
  EXPECT_FALSE(First.Alive());
  EXPECT_FALSE(Copy.Alive());
  EXPECT_TRUE(Second.Alive());
  EXPECT_TRUE(Token->Alive());

  Token->Revoke();
  EXPECT_FALSE(Second.Alive());
  EXPECT_FALSE(Token->Alive());
  Token->Renew();
  const TAliveWatch Third = Token->Watch();
  EXPECT_TRUE(Third.Alive());

  // The watches outlive the token and then say it is gone.
  Token.reset();
  EXPECT_FALSE(Third.Alive());
  EXPECT_FALSE(Second.Alive());
}

TEST(AliveToken, GuardedReportsQueuedBeforeTheTargetWentDoNothing) {
  TQueueDispatcher Queue;
  struct TTarget {
    TAliveToken Token;
    int Reports = 0;
  };
  auto Target = std::make_unique<TTarget>();
  int* const Count = &Target->Reports;
  std::optional<int> Seen;
  // Reports made on a worker thread, as the engine makes them.
  std::thread Worker([&] {
    TTarget* T = Target.get();
    for (int I = 0; I < 3; ++I) Queue.Post(T->Token.Watch().Guard([T] { ++T->Reports; }));
  });
  Worker.join();
  EXPECT_EQ(Queue.WaitAndProcess(std::chrono::milliseconds(0)), 3);
  EXPECT_EQ(*Count, 3);

  Queue.Post(Target->Token.Watch().Guard([&, T = Target.get()] { Seen = T->Reports; }));
  Target.reset();  // the report is still queued; running it must not touch the gone target
  EXPECT_EQ(Queue.WaitAndProcess(std::chrono::milliseconds(0)), 1);
  EXPECT_FALSE(Seen.has_value());
}

TEST(AliveToken, RevokingWhileOtherThreadsCheckIsSafe) {
  // Run under the thread sanitizer in CI: checks on many threads race with the revoke.
  TAliveToken Token;
  std::atomic<bool> Go{false};
  std::atomic<int> SawDead{0};
  std::vector<std::thread> Checkers;
  for (int I = 0; I < 4; ++I)
    Checkers.emplace_back([&, Watch = Token.Watch()] {
      while (!Go.load()) std::this_thread::yield();
      while (Watch.Alive()) std::this_thread::yield();
      ++SawDead;
    });
  Go = true;
  Token.Revoke();
  for (auto& T : Checkers) T.join();
  EXPECT_EQ(SawDead.load(), 4);
}
