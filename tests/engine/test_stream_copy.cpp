// The converter's stream copy: packets that go into the output as they are, the other stream
// encoded beside them, and the fallback to encoding for packets that cannot be copied.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/FFDecoder.h"
#include "engine/FFLogger.h"
#include "engine/FFStreamFacts.h"
#include "engine/support_convert.h"
#include "engine/support_media.h"

using namespace EngineMedia;

namespace {

// Two seconds of H.264 High with B pictures and AAC-LC stereo, as a phone or a camera makes them.
const char* const PhoneArgs =
    "-f lavfi -i testsrc2=size=64x48:rate=30:duration=2 -f lavfi -i "
    "sine=frequency=440:sample_rate=44100:duration=2 -c:v libx264 -profile:v high -bf 2 "
    "-pix_fmt yuv420p -c:a aac -ac 2 -b:a 96k OUT";

// ffmpeg's hash of every packet of each stream, one line per stream ("0,v,SHA256=...").
std::vector<std::string> PacketHashes(const std::string& File) {
  const std::string Out =
      Run("ffmpeg -v error -i " + Quote(File) + " -map 0 -c copy -f streamhash - 2>/dev/null");
  std::vector<std::string> Lines;
  size_t From = 0;
  for (size_t Nl; (Nl = Out.find('\n', From)) != std::string::npos; From = Nl + 1)
    Lines.push_back(Out.substr(From, Nl - From));
  return Lines;
}

// True when ffmpeg decodes the whole file without an error.
bool DecodesCleanly(const std::string& File) {
  int Exit = -1;
  EngineMedia::Run("ffmpeg -v error -xerror -i " + Quote(File) + " -f null - 2>&1", &Exit);
  return Exit == 0;
}

// The duration GStreamer's discoverer reads (its own demuxer and decoders), in seconds; -1 when
// it cannot read the file.
double GstreamerSeconds(const std::string& File) {
  int Exit = -1;
  const std::string Out =
      EngineMedia::Run("gst-discoverer-1.0 " + Quote(File) + " 2>/dev/null", &Exit);
  const size_t At = Out.find("Duration: ");
  if (Exit != 0 || At == std::string::npos) return -1;
  int H = 0, M = 0;
  double S = 0;
  if (std::sscanf(Out.c_str() + At, "Duration: %d:%d:%lf", &H, &M, &S) != 3) return -1;
  return H * 3600 + M * 60 + S;
}

std::string Hash(const std::vector<std::string>& Hashes, char Type) {
  for (const auto& H : Hashes)
    if (H.size() > 2 && H[2] == Type) return H.substr(4);
  return std::string();
}

// Where the index ("moov") and the media ("mdat") start in an MP4 file; npos when absent.
std::pair<size_t, size_t> Mp4Boxes(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  const std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  return {Bytes.find("moov"), Bytes.find("mdat")};
}

// The record of an H.264/AAC MP4 output that copies what it is told to.
TOutputOptions Mp4Record(bool VideoCopy, bool AudioCopy) {
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "libx264";
  O.VideoPreset = "libx264-default";
  O.AudioEncoder = "aac";
  O.AudioSampleRate = 44100;
  O.AudioChannels = 2;
  O.VideoCopy = VideoCopy;
  O.AudioCopy = AudioCopy;
  return O;
}

class StreamCopyTest : public testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
  TTempDir Dir;
};

TEST_F(StreamCopyTest, BothStreamsCopiedKeepEveryPacketAndStartWithTheIndex) {
  // Matroska gives the first reordered pictures no decoding time; MP4 needs one.
  for (const char* Ext : {"mp4", "mkv"}) {
    const std::string Src = Clip(std::string("copy-phone.") + Ext, PhoneArgs);
    ASSERT_FALSE(Src.empty());
    const std::string Out = Dir.Path(std::string("both-from-") + Ext + ".mp4");
    TFFEncoder E;
    const TConvertResult R = Convert(E, Src, InputRecord(), Out, Mp4Record(true, true));
    ASSERT_TRUE(R.Accepted) << R.SetupError;
    EXPECT_TRUE(R.Task.Finished) << Ext << ": " << R.Task.ErrorText;
    const auto In = PacketHashes(Src), Got = PacketHashes(Out);
    ASSERT_EQ(Got.size(), 2u) << Ext;
    EXPECT_EQ(Hash(Got, 'v'), Hash(In, 'v')) << Ext;
    EXPECT_EQ(Hash(Got, 'a'), Hash(In, 'a')) << Ext;
    const auto P = Probe(Out);
    EXPECT_NEAR(ProbeDouble(P, "format.duration"), ProbeDouble(Probe(Src), "format.duration"), 0.05)
        << Ext;
    const auto [Moov, Mdat] = Mp4Boxes(Out);
    ASSERT_NE(Moov, std::string::npos);
    EXPECT_LT(Moov, Mdat) << Ext << ": no fast start";
    EXPECT_TRUE(DecodesCleanly(Out)) << Ext;
    const double Gst = GstreamerSeconds(Out);
    EXPECT_GT(Gst, 1.9) << Ext << ": GStreamer cannot read the copy";
    EXPECT_NEAR(Gst, GstreamerSeconds(Src), 0.05) << Ext;
  }
}

// The source's tone at 44.1 kHz goes out at 22.05 kHz: the sound is encoded, the pictures are
// still the source's own packets.
TEST_F(StreamCopyTest, OneStreamCopiedTheOtherEncoded) {
  const std::string Src = Clip("copy-phone.mp4", PhoneArgs);
  ASSERT_FALSE(Src.empty());
  TOutputOptions O = Mp4Record(true, false);
  O.AudioSampleRate = 22050;
  const std::string Out = Dir.Path("video-copied.mp4");
  TFFEncoder E;
  const TConvertResult R = Convert(E, Src, InputRecord(), Out, O);
  ASSERT_TRUE(R.Accepted) << R.SetupError;
  EXPECT_TRUE(R.Task.Finished) << R.Task.ErrorText;
  const auto In = PacketHashes(Src), Got = PacketHashes(Out);
  EXPECT_EQ(Hash(Got, 'v'), Hash(In, 'v'));
  EXPECT_NE(Hash(Got, 'a'), Hash(In, 'a'));
  const auto P = Probe(Out);
  EXPECT_EQ(P.at("audio.sample_rate"), "22050");
  EXPECT_NEAR(ProbeDouble(P, "format.duration"), 2.0, 0.1);
}

TEST_F(StreamCopyTest, TheTaskSaysWhatItCopies) {
  const std::string Src = Clip("copy-phone.mp4", PhoneArgs);
  ASSERT_FALSE(Src.empty());
  TFFEncoder E;
  const int Index = E.AddTask(Src, InputRecord());
  ASSERT_GE(Index, 0);
  ASSERT_TRUE(E.SetOutputFile(Index, Dir.Path("says.mp4"), Mp4Record(true, false)));
  const TTaskCopy C = E.CopiedStreams(Index);
  EXPECT_TRUE(C.Video);
  EXPECT_FALSE(C.Audio);
  EXPECT_FALSE(C.EncodesVideo);
  EXPECT_TRUE(C.EncodesAudio);
  EXPECT_FALSE(E.CopiedStreams(Index + 1).Video);

  // A trimmed output cannot take whole packets from start to end: it is encoded.
  TOutputOptions Trimmed = Mp4Record(true, true);
  Trimmed.RecordingTime = 1000000;
  const int Second = E.AddTask(Src, InputRecord());
  ASSERT_GE(Second, 0);
  ASSERT_TRUE(E.SetOutputFile(Second, Dir.Path("trimmed.mp4"), Trimmed));
  EXPECT_FALSE(E.CopiedStreams(Second).Video);
  EXPECT_FALSE(E.CopiedStreams(Second).Audio);
  EXPECT_TRUE(E.CopiedStreams(Second).EncodesVideo);
}

// Packets marked for copying that cannot be copied are encoded: the task still ends well, and
// one log line says why.
TEST_F(StreamCopyTest, PacketsThatCannotBeCopiedAreEncodedWithOneLogLine) {
  struct TCase {
    const char* Name;
    std::string Source;
    const char* OutName;
    TOutputOptions Options;
    const char* LogPart;
  };
  const std::string Avi =
      Clip("copy-bframes.avi",
           "-f lavfi -i testsrc2=size=64x48:rate=25:duration=1 -f lavfi -i "
           "sine=sample_rate=44100:duration=1 -c:v libx264 -bf 2 -c:a aac -ac 2 OUT");
  const std::string Phone = Clip("copy-phone.mp4", PhoneArgs);
  ASSERT_FALSE(Avi.empty());
  ASSERT_FALSE(Phone.empty());
  TOutputOptions Webm = OutputRecord();
  Webm.VideoEncoder = "libvpx";
  Webm.AudioEncoder = "libopus";
  Webm.AudioSampleRate = 48000;
  Webm.VideoCopy = Webm.AudioCopy = true;
  const TCase Cases[] = {
      {"AVI's reordered pictures have no presentation times", Avi, "avi.mp4", Mp4Record(true, true),
       "the video stream cannot be copied (packets without presentation"},
      {"WebM takes no H.264", Phone, "phone.webm", Webm,
       "the video stream (h264) cannot be copied into"},
  };
  for (const TCase& Case : Cases) {
    TFFLogger Logger;
    std::vector<std::string> Lines;
    Logger.OnLog = [&](uint64_t, TLogLevel, const std::string& M) { Lines.push_back(M); };
    TFFEncoder E;
    const std::string Out = Dir.Path(Case.OutName);
    const TConvertResult R = Convert(E, Case.Source, InputRecord(), Out, Case.Options);
    ASSERT_TRUE(R.Accepted) << Case.Name << ": " << R.SetupError;
    EXPECT_TRUE(R.Task.Finished) << Case.Name << ": " << R.Task.ErrorText;
    EXPECT_NE(Hash(PacketHashes(Out), 'v'), "") << Case.Name;
    EXPECT_TRUE(DecodesCleanly(Out)) << Case.Name;
    auto Count = [&] {
      int N = 0;
      for (const auto& L : Lines) N += L.find(Case.LogPart) != std::string::npos;
      return N;
    };
    EXPECT_TRUE(PumpUntil([&] { return Count() > 0; })) << Case.Name;
    EXPECT_EQ(Count(), 1) << Case.Name;
  }
}

// Matroska states no bit rate per stream: the prober measures them from the packets.
TEST_F(StreamCopyTest, StreamFactsOfAMatroskaFileHaveMeasuredRates) {
  const std::string Src = Clip("copy-phone.mkv", PhoneArgs);
  ASSERT_FALSE(Src.empty());
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(Src)) << D.LastErrorText();
  ASSERT_EQ(Probe(Src).at("audio.bit_rate"), "N/A");  // nothing stated to read
  const TStreamFacts F = D.GetStreamFacts();
  ASSERT_TRUE(F.HasVideo && F.HasAudio);
  EXPECT_EQ(F.Video.Codec, "h264");
  EXPECT_EQ(F.Video.Profile, 100);
  EXPECT_EQ(F.Video.Width, 64);
  EXPECT_NEAR(F.Video.FrameRate, 30, 0.01);
  EXPECT_TRUE(F.Video.Yuv420p8 && F.Video.Progressive && F.Video.Sdr && !F.Video.Turned);
  EXPECT_TRUE(F.Video.HasGlobalHeader);
  EXPECT_EQ(F.Audio.Codec, "aac");
  EXPECT_EQ(F.Audio.Profile, 1);
  EXPECT_NEAR(static_cast<double>(F.Audio.BitRate), 96000, 20000);
  EXPECT_GT(F.Video.BitRate, 0);
  // Reading the rates left the prober where it was: the first picture still decodes.
  EXPECT_TRUE(D.DecodeFrame());
}

}  // namespace
