// Starting the player's sound leaves the process's signal handling alone: SDL would otherwise
// turn SIGINT and SIGTERM into a quit event nobody reads, and the program could not be ended.

#include <gtest/gtest.h>

#include <csignal>
#include <string>

#include "engine/PlayerAudio.h"

TEST(SoundSignals, OpeningTheSoundTakesNoSignal) {
  for (int Signal : {SIGINT, SIGTERM}) {
    std::signal(Signal, SIG_DFL);
    TPlayerAudio Sound;
    std::string Error;
    ASSERT_TRUE(Sound.Open(44100, 2, Error)) << Error;
    struct sigaction Now {};
    sigaction(Signal, nullptr, &Now);
    EXPECT_EQ(Now.sa_handler, SIG_DFL) << "signal " << Signal << " taken by the sound start";
    Sound.Close();
  }
}
