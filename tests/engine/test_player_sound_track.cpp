// The player plays the sound track it is asked for, counted from 0 in the file's order as the
// converter counts it, and the file's best one when the file has no such track. The sound is
// caught by SDL's disk driver, which writes what the device is given to a file.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/TrackFixtures.h"
#include "engine/FFPlayer.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {
constexpr int64_t kSecond = 1000000;

// The samples in Raw (16-bit, Channels interleaved, Rate a second) without the silence the
// device got before and after the playback, as a WAV file.
std::string SoundAsWav(const std::string& Raw, int Rate, int Channels, const std::string& Wav) {
  std::ifstream In(Raw, std::ios::binary);
  std::vector<char> Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  const size_t Frame = 2 * Channels;
  size_t From = 0, To = Bytes.size() / Frame * Frame;
  auto Silent = [&](size_t At) {
    for (size_t I = 0; I < Frame; ++I)
      if (Bytes[At + I]) return false;
    return true;
  };
  while (From < To && Silent(From)) From += Frame;
  while (To > From && Silent(To - Frame)) To -= Frame;
  const uint32_t Size = static_cast<uint32_t>(To - From);
  std::ofstream Out(Wav, std::ios::binary);
  auto U32 = [&](uint32_t V) { Out.write(reinterpret_cast<const char*>(&V), 4); };
  auto U16 = [&](uint16_t V) { Out.write(reinterpret_cast<const char*>(&V), 2); };
  Out.write("RIFF", 4);
  U32(36 + Size);
  Out.write("WAVEfmt ", 8);
  U32(16);
  U16(1);
  U16(static_cast<uint16_t>(Channels));
  U32(static_cast<uint32_t>(Rate));
  U32(static_cast<uint32_t>(Rate * Frame));
  U16(static_cast<uint16_t>(Frame));
  U16(16);
  Out.write("data", 4);
  U32(Size);
  Out.write(Bytes.data() + From, Size);
  return Wav;
}
}  // namespace

TEST(PlayerSoundTrack, PlaysTheChosenTrackOrTheBestWithoutIt) {
  // Before SDL's audio starts in this process: every device writes to the file named when it
  // opens.
  setenv("SDL_AUDIODRIVER", "disk", 1);
  PrepareEngine();
  TTempDir Tmp;
  const std::string Film = Tmp.Path("film.mkv");
  ASSERT_TRUE(MakeTwoTrackFilm(Film));
  // The film's tracks are 44.1 kHz, the first mono and the second stereo; the disk driver
  // takes the format the player asks for, the track's own. Stream 1 is the first track, so a
  // track taken for a stream index would play the wrong tone.
  const struct {
    int Track;
    double Hz;
    int Channels;
  } Cases[] = {{1, SecondTrackHz, 2}, {0, FirstTrackHz, 1}, {7, FirstTrackHz, 1}};
  for (const auto& C : Cases) {
    SCOPED_TRACE("track " + std::to_string(C.Track));
    const std::string Raw = Tmp.Path("sound-" + std::to_string(C.Track) + ".raw");
    setenv("SDL_DISKAUDIOFILE", Raw.c_str(), 1);
    {
      TFFPlayer Player;
      ASSERT_TRUE(Player.LoadLibraries("LibAV")) << Player.LastErrorText();
      int64_t Heard = 0;
      Player.OnPosition = [&](TFFPlayer&, int64_t Pts) { Heard = Pts; };
      Player.SetSoundTrack(C.Track);
      ASSERT_TRUE(Player.OpenMedia(Film, nullptr, false)) << Player.LastErrorText();
      ASSERT_TRUE(PumpUntil([&] {
        return Heard >= kSecond || Player.PlayState() == TPlayState::psEnd;
      }));
      Player.StopPlayback();
      ASSERT_TRUE(PumpUntil([&] { return !Player.Stopping(); }));
    }  // the device is closed and its file complete
    const double Hz =
        ToneFrequency(SoundAsWav(Raw, 44100, C.Channels, Raw + ".wav"));
    EXPECT_NEAR(Hz, C.Hz, C.Hz * 0.05);
  }
}
