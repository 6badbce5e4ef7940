// Hostile inputs, as a user may be sent them: the prober, the converter and the player open every
// input under the same rules (engine/FFInputPolicy.h) and give the same reason for a refusal.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "engine/FFDecoder.h"
#include "engine/FFEncoder.h"
#include "engine/FFInputPolicy.h"
#include "engine/FFPlayer.h"
#include "support_convert.h"
#include "support_media.h"

extern "C" {
#include <libavformat/avformat.h>
}

using namespace EngineMedia;
namespace fs = std::filesystem;

namespace {

constexpr const char* Empty = "the file is empty";
constexpr const char* Refers = "this file refers to other files, which is not allowed";
constexpr const char* NotLocal = "which is not allowed";
constexpr const char* Invalid = "Invalid data found when processing input";

std::string Bytes(const std::string& File) {
  std::ifstream In(File, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

void Write(const std::string& File, const std::string& Text) {
  std::ofstream(File, std::ios::binary) << Text;
}

// A PNG header claiming Width x Height pixels, with an almost empty picture.
std::string PngClaiming(uint32_t Width, uint32_t Height) {
  auto Be = [](uint32_t V) {
    return std::string{char(V >> 24), char(V >> 16), char(V >> 8), char(V)};
  };
  return std::string("\x89PNG\r\n\x1a\n", 8) + Be(13) + "IHDR" + Be(Width) + Be(Height) +
         std::string("\x08\x02\0\0\0", 5) + Be(0) + Be(0) + "IEND" + Be(0);
}

class InputPolicyTest : public testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }

  // An H.264 clip cut into a local HLS playlist list.m3u8 with its segments.
  void MakePlaylist() {
    int Code = -1;
    EngineMedia::Run(
        "cd " + Quote(Tmp.Dir()) +
            " && ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=25:duration=1 "
            "-c:v libx264 -f hls -hls_time 0.4 list.m3u8",
        &Code);
    ASSERT_EQ(Code, 0);
    fs::copy_file(AviClip(0.5), Tmp.Path("part.avi"));
  }

  // The reason each opener gives for File, or nullopt when it opened it.
  struct TReasons {
    std::optional<std::string> Prober, Converter, Player;
  };
  TReasons Open(const std::string& File) {
    TReasons R;
    TFFDecoder D;
    if (!D.LoadFile(File)) R.Prober = D.LastErrorText();
    TFFEncoder E;
    if (E.AddTask(File, InputRecord()) < 0) R.Converter = E.LastErrorText();
    TFFPlayer P;
    EXPECT_TRUE(P.LoadLibraries("LibAV"));
    if (!P.OpenMedia(File, nullptr, false)) R.Player = P.LastErrorText();
    P.StopPlayback();
    return R;
  }

  TTempDir Tmp;
};

TEST_F(InputPolicyTest, EveryOpenerRefusesTheSameFilesWithTheSameReason) {
  MakePlaylist();
  const std::string Good = Bytes(Tmp.Path("list.m3u8"));
  Write(Tmp.Path("empty.avi"), "");
  Write(Tmp.Path("words.avi"), "just some words, not a video\n");
  std::string Noise(20000, '\0');
  unsigned X = 7;
  for (char& C : Noise) C = static_cast<char>((X = X * 1103515245 + 12345) >> 16);
  Write(Tmp.Path("noise.avi"), Noise);
  // A playlist under another name, and lists that point where an input may not read.
  Write(Tmp.Path("playlist.avi"), Good);
  Write(Tmp.Path("list.ffconcat"), "ffconcat version 1.0\nfile part.avi\nfile part.avi\n");
  Write(Tmp.Path("concat.mp4"), "ffconcat version 1.0\nfile part.avi\n");
  Write(Tmp.Path("absolute.ffconcat"), "ffconcat version 1.0\nfile " + Tmp.Path("part.avi") + "\n");
  Write(Tmp.Path("address.ffconcat"), "ffconcat version 1.0\nfile http://127.0.0.1:9/a.avi\n");
  Write(Tmp.Path("address.m3u8"),
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\nhttp://127.0.0.1:9/a.ts\n"
        "#EXT-X-ENDLIST\n");
  ASSERT_EQ(mkfifo(Tmp.Path("pipe.avi").c_str(), 0600), 0);
  // Playlists that name themselves, each other, or a chain deeper than any real one: FFmpeg's
  // reader would read them again and again while opening, without bound.
  const std::string Variant = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\n";
  Write(Tmp.Path("self.m3u8"), Variant + "self.m3u8\n");
  Write(Tmp.Path("ping.m3u8"), Variant + "pong.m3u8\n");
  Write(Tmp.Path("pong.m3u8"), Variant + "ping.m3u8\n");
  for (int Level = 0; Level < 80; ++Level)
    Write(Tmp.Path("deep" + std::to_string(Level) + ".m3u8"),
          Variant + "deep" + std::to_string(Level + 1) + ".m3u8\n");
  Write(Tmp.Path("deep80.m3u8"), Good);
  Write(Tmp.Path("master.m3u8"), Variant + "list.m3u8\n");

  struct TCase {
    const char* Name;
    std::optional<std::string> Reason;  // nullopt: every opener takes it
  };
  const TCase Cases[] = {
      {"empty.avi", Empty},
      {"words.avi", Invalid},
      {"noise.avi", Invalid},
      {"pipe.avi", "not a regular file"},  // read forever otherwise, and never twice
      {"playlist.avi", Refers},
      {"concat.mp4", Refers},
      {"absolute.ffconcat", NotLocal},  // concat's own safe mode: no absolute paths
      {"address.ffconcat", NotLocal},
      {"address.m3u8", NotLocal},
      {"self.m3u8", "the playlist names itself"},
      {"ping.m3u8", "the playlist names itself"},
      {"deep0.m3u8", "the playlist names too many further lists"},
      {"list.m3u8", std::nullopt},  // opened by their own extension: local files only
      {"master.m3u8", std::nullopt},
      {"list.ffconcat", std::nullopt},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string File = Tmp.Path(C.Name);
    const TReasons R = Open(File);
    for (const auto* Reason : {&R.Prober, &R.Converter, &R.Player}) {
      ASSERT_EQ(Reason->has_value(), C.Reason.has_value()) << Reason->value_or("opened");
      if (!C.Reason) continue;
      EXPECT_NE((*Reason)->find(*C.Reason), std::string::npos) << **Reason;
      EXPECT_NE((*Reason)->find(C.Name), std::string::npos) << **Reason;
    }
  }
}

TEST_F(InputPolicyTest, AnAddressInAPlaylistIsNeverContacted) {
  // A listener on the local machine that the lists point at: nothing may connect to it.
  const int Listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
  ASSERT_GE(Listener, 0);
  sockaddr_in Address{};
  Address.sin_family = AF_INET;
  Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t Length = sizeof Address;
  ASSERT_EQ(bind(Listener, reinterpret_cast<sockaddr*>(&Address), Length), 0);
  ASSERT_EQ(listen(Listener, 8), 0);
  ASSERT_EQ(getsockname(Listener, reinterpret_cast<sockaddr*>(&Address), &Length), 0);
  const std::string Url = "http://127.0.0.1:" + std::to_string(ntohs(Address.sin_port));
  Write(Tmp.Path("remote.m3u8"),
        "#EXTM3U\n#EXT-X-TARGETDURATION:1\n#EXTINF:1.0,\n" + Url + "/a.ts\n#EXT-X-ENDLIST\n");
  Write(Tmp.Path("remote.ffconcat"), "ffconcat version 1.0\nfile " + Url + "/a.mp4\n");
  Write(Tmp.Path("variant.m3u8"),
        "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=1000\n" + Url + "/list.m3u8\n");
  for (const char* Name : {"remote.m3u8", "remote.ffconcat", "variant.m3u8"}) {
    SCOPED_TRACE(Name);
    const TReasons R = Open(Tmp.Path(Name));
    for (const auto* Reason : {&R.Prober, &R.Converter, &R.Player}) {
      ASSERT_TRUE(Reason->has_value());
      EXPECT_NE((*Reason)->find(NotLocal), std::string::npos) << **Reason;
    }
  }
  EXPECT_LT(accept(Listener, nullptr, nullptr), 0);
  EXPECT_EQ(errno, EAGAIN);
  close(Listener);
}

TEST_F(InputPolicyTest, AForcedFormatIsJudgedLikeADetectedOne) {
  Write(Tmp.Path("list.txt"), "ffconcat version 1.0\nfile part.avi\n");
  TFFDecoder D;
  EXPECT_FALSE(D.LoadFile(Tmp.Path("list.txt"), "concat"));
  EXPECT_NE(D.LastErrorText().find(Refers), std::string::npos) << D.LastErrorText();
  TFFEncoder E;
  TInputOptions In = InputRecord();
  In.ForceFormat = "hls";
  EXPECT_LT(E.AddTask(Tmp.Path("list.txt"), In), 0);
  EXPECT_NE(E.LastErrorText().find(Refers), std::string::npos) << E.LastErrorText();
}

TEST_F(InputPolicyTest, ReferringDemuxersAreTakenOnlyByTheirOwnExtension) {
  struct TCase {
    const char* Format;
    const char* File;
    bool Taken;
  };
  const TCase Cases[] = {
      {"hls", "a.m3u8", true},
      {"hls", "A.M3U8", true},
      {"hls", "a.avi", false},
      {"hls", "m3u8", false},
      {"dash", "a.mpd", true},
      {"dash", "a.mp4", false},
      {"concat", "a.ffconcat", true},
      {"concat", "a.txt", false},
      {"concat", "a.ffconcat/b.mp4", false},
      {"sdp", "a.sdp", false},
      {"imf", "CPL.xml", false},
      {"mov", "a.mp4", true},
      {"image2", "a.png", true},
      {"avi", "a.m3u8", true},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Format) + " " + C.File);
    const AVInputFormat* F = av_find_input_format(C.Format);
    ASSERT_NE(F, nullptr);
    EXPECT_EQ(InputFormatRefusal(F, C.File) == 0, C.Taken);
  }
  EXPECT_EQ(InputErrorText(AVERROR_INPUT_REFERS), Refers);
  EXPECT_EQ(InputErrorText(AVERROR_INPUT_EMPTY), Empty);
  EXPECT_EQ(InputErrorText(AVERROR_EOF), "End of file");
}

TEST_F(InputPolicyTest, DamagedAndAbsurdFilesAreRefusedOrConvertWhatIsThere) {
  // An MP4 cut in half: with its index at the front the first part still converts; with the
  // index at the end (which the cut took away) nothing can read it.
  int Code = -1;
  for (const char* Flags : {"+faststart", "-faststart"}) {
    const std::string Name = std::string("whole") + (Flags[0] == '+' ? "-front" : "-back");
    EngineMedia::Run(
        "ffmpeg -nostdin -v error -f lavfi -i testsrc=size=64x48:rate=25:duration=4 -c:v "
        "libx264 -g 10 -movflags " +
            std::string(Flags) + " " + Quote(Tmp.Path(Name + ".mp4")),
        &Code);
    ASSERT_EQ(Code, 0);
    const std::string All = Bytes(Tmp.Path(Name + ".mp4"));
    Write(Tmp.Path(Name + "-cut.mp4"), All.substr(0, All.size() / 2));
  }
  Write(Tmp.Path("huge.png"), PngClaiming(100000, 100000));

  const TReasons Back = Open(Tmp.Path("whole-back-cut.mp4"));
  ASSERT_TRUE(Back.Prober && Back.Converter && Back.Player);
  EXPECT_NE(Back.Converter->find(Invalid), std::string::npos) << *Back.Converter;

  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  const auto Front =
      Convert(Tmp.Path("whole-front-cut.mp4"), InputRecord(), Tmp.Path("front.avi"), O);
  ASSERT_TRUE(Front.Accepted) << Front.SetupError;
  ASSERT_TRUE(Front.Task.Finished) << Front.Task.ErrorText;
  const double Seconds = ProbeDouble(Probe(Tmp.Path("front.avi")), "format.duration");
  EXPECT_GT(Seconds, 0.2);
  EXPECT_LT(Seconds, 3.9);

  // FFmpeg's own limit refuses the picture before any memory is taken for it; the converter
  // fails without leaving a file.
  const auto Huge = Convert(Tmp.Path("huge.png"), InputRecord(), Tmp.Path("huge.avi"), O);
  EXPECT_FALSE(Huge.Task.Finished);
  EXPECT_FALSE(fs::exists(Tmp.Path("huge.avi")));
  TFFPlayer P;
  ASSERT_TRUE(P.LoadLibraries("LibAV"));
  EXPECT_FALSE(P.OpenMedia(Tmp.Path("huge.png"), nullptr, false));
  EXPECT_NE(P.LastErrorText().find("huge.png"), std::string::npos);
}

// A file named like a picture sequence's pattern is that one file: its own picture, never the
// numbered files beside it.
TEST_F(InputPolicyTest, APatternLikeNameIsOneFile) {
  int Code = -1;
  EngineMedia::Run("cd " + Quote(Tmp.Dir()) +
                       " && ffmpeg -nostdin -v error -f lavfi -i color=red:size=64x48 -frames:v 1 "
                       "red.png && mv red.png 'img%d.png' && ffmpeg -nostdin -v error -f lavfi -i "
                       "color=blue:size=32x24 "
                       "-frames:v 1 -update 1 img1.png",
                   &Code);
  ASSERT_EQ(Code, 0);
  ASSERT_TRUE(fs::exists(Tmp.Path("img%d.png")));
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(Tmp.Path("img%d.png"))) << D.LastErrorText();
  const AVCodecParameters* P = D.FormatContext()->streams[0]->codecpar;
  EXPECT_EQ(P->width, 64);
  EXPECT_EQ(P->height, 48);
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  const auto Out = Convert(Tmp.Path("img%d.png"), InputRecord(), Tmp.Path("one.avi"), O);
  ASSERT_TRUE(Out.Task.Finished) << Out.Task.ErrorText;
  EXPECT_EQ(Probe(Tmp.Path("one.avi")).at("video.width"), "64");
}

}  // namespace
