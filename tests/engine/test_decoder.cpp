// The prober: what the media list reads from FileInfoText, the stream facts, thumbnails, and
// files it must refuse without crashing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/FFDecoder.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {
class DecoderTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }
};

// Splits at CR LF only, so a lone LF stays inside its line. Text behind the last CR LF becomes a
// line of its own, and a text ending in CR LF adds no empty one.
std::vector<std::string> Lines(const std::string& Text) {
  std::vector<std::string> Out;
  size_t Start = 0;
  for (size_t P; (P = Text.find("\r\n", Start)) != std::string::npos; Start = P + 2)
    Out.push_back(Text.substr(Start, P - Start));
  if (Start < Text.size()) Out.push_back(Text.substr(Start));
  return Out;
}

// The media list's reading rule: the third comma/blank field after the first ": Video: ".
std::string FrameSizeField(const std::string& Info) {
  const size_t P = Info.find(": Video: ");
  if (P == std::string::npos) return "";
  // 9 is the length of ": Video: ", so reading starts at the codec name.
  std::istringstream In(Info.substr(P + 9));
  std::string Field;
  int N = 0;
  char C;
  while (In.get(C)) {
    if (C == ',' || C == ' ' || C == '\r' || C == '\n') {
      // The empty field between a comma and the blank after it is not counted. In "mpeg4, yuv420p,
      // 64x48" followed by a line break, mpeg4 is the first field, yuv420p the second and 64x48
      // the third.
      if (!Field.empty() && ++N == 3) return Field;
      Field.clear();
      if (C == '\r' || C == '\n') break;
    } else {
      Field += C;
    }
  }
  // Reached when the text ends without a separator, where the field still being read may be the
  // third. After a line break Field has been cleared, so a line with only two fields gives an
  // empty result.
  return N == 2 ? Field : "";
}

// The label counts only at the start of a line, and the first such line wins. A missing label
// gives the same empty string as a label with nothing behind it.
std::string ValueAfter(const std::string& Info, const std::string& Label) {
  for (const auto& L : Lines(Info))
    if (L.rfind(Label, 0) == 0) return L.substr(Label.size());
  return "";
}
}  // namespace

TEST_F(DecoderTest, VideoFileInfoTextFollowsTheLineFormat) {
  const std::string File = AviClip(1.0);
  ASSERT_FALSE(File.empty());
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(File)) << D.LastErrorText();
  EXPECT_EQ(D.ProbeFileName(), File);
  const std::string Info = D.FileInfoText();
  // Every line ends in CR LF; no bare LF.
  EXPECT_EQ(Info.find('\n'), Info.find("\r\n") + 1);
  for (size_t P = Info.find('\n'); P != std::string::npos; P = Info.find('\n', P + 1))
    EXPECT_EQ(Info[P - 1], '\r');
  const auto L = Lines(Info);
  // The first lines are read by index below, so a shorter text has to end the test here.
  ASSERT_GE(L.size(), 6u);
  EXPECT_EQ(L[0], "File Name: " + File);
  EXPECT_EQ(L[1], "Format Name: avi");
  EXPECT_EQ(L[2].rfind("Format Long Name: ", 0), 0u);
  EXPECT_NE(ValueAfter(Info, "File Size: ").find(" KB"), std::string::npos);
  // Only hours, minutes and seconds are compared; the fraction may differ from zero.
  EXPECT_EQ(ValueAfter(Info, "Duration: ").substr(0, 8), "00:00:01");
  EXPECT_NE(ValueAfter(Info, "Bit Rate: ").find("kb/s"), std::string::npos);
  EXPECT_EQ(FrameSizeField(Info), "64x48");
  EXPECT_NE(Info.find("Stream #0, 1/25: Video: mpeg4, yuv420p, 64x48"), std::string::npos) << Info;
  EXPECT_NE(Info.find(": Audio: mp3"), std::string::npos) << Info;
}

TEST_F(DecoderTest, FrameSizeIsTheThirdFieldAlsoForH264WithProfileAndTag) {
  const std::string File = Clip("h264.mp4",
                                "-f lavfi -i testsrc=size=96x64:rate=25:duration=0.5 -c:v libx264 "
                                "-profile:v high -pix_fmt yuv420p OUT");
  ASSERT_FALSE(File.empty());
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(File)) << D.LastErrorText();
  EXPECT_EQ(FrameSizeField(D.FileInfoText()), "96x64") << D.FileInfoText();
  EXPECT_EQ(ValueAfter(D.FileInfoText(), "Format Name: "), "mov,mp4,m4a,3gp,3g2,mj2");
}

TEST_F(DecoderTest, StreamFactsAndThumbnail) {
  // Left half red, right half blue: the bitmap must come out in RGB order, top row first.
  const std::string File =
      Clip("halves.avi",
           "-f lavfi -i color=c=red:size=64x48:rate=25:duration=0.4 -vf "
           "drawbox=x=32:y=0:w=32:h=48:color=blue:t=fill -c:v mpeg4 -q:v 2 OUT");
  ASSERT_FALSE(File.empty());
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(File)) << D.LastErrorText();
  const TFileStreamInfo I = D.GetFileStreamInfo();
  // Duration is in microseconds: 0.4 s is 400000, and the tolerance of 40000 is one picture at 25
  // fps.
  EXPECT_NEAR(I.Duration, 400000, 40000);
  EXPECT_EQ(D.VideoStreamCount(), 1);
  ASSERT_TRUE(D.DecodeFrame()) << D.LastErrorText();
  TBitmap24 B;
  ASSERT_TRUE(D.CopyFrameToBitmap(B));
  ASSERT_EQ(B.Width, 64);
  ASSERT_EQ(B.Height, 48);
  ASSERT_GE(B.Stride, 64 * 3);
  // Columns 8 and 56 lie well away from the colour edge at column 32, where the lossy codec may
  // blend red and blue. With three bytes to a pixel, byte 0 is red and byte 2 is blue.
  const uint8_t* Left = B.Row(24) + 8 * 3;
  const uint8_t* Right = B.Row(24) + 56 * 3;
  EXPECT_GT(Left[0], 200);
  EXPECT_LT(Left[2], 60);
  EXPECT_LT(Right[0], 60);
  EXPECT_GT(Right[2], 200);
  // Decoding runs to the end of the stream and then stops.
  int Frames = 1;
  while (D.DecodeFrame() && Frames < 100) ++Frames;
  // The count starts at 1 for the picture decoded before the loop, and 0.4 s at 25 fps makes 10 in
  // all. The bound of 100 turns endless decoding into a failure here.
  EXPECT_EQ(Frames, 10);
}

TEST_F(DecoderTest, AudioOnlyAndStillPicturesOpen) {
  struct TCase {
    const char* Name;
    const char* Args;
    int VideoStreams;
  };
  const TCase Cases[] = {
      {"tone.mp3", "-f lavfi -i sine=duration=0.5 -c:a libmp3lame OUT", 0},
      {"still.bmp", "-f lavfi -i testsrc=size=64x48 -frames:v 1 OUT", 1},
      {"still.gif", "-f lavfi -i testsrc=size=64x48 -frames:v 1 OUT", 1},
      {"still.jpg", "-f lavfi -i testsrc=size=64x48 -frames:v 1 OUT", 1},
      {"still.png", "-f lavfi -i testsrc=size=64x48 -frames:v 1 OUT", 1},
  };
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    const std::string File = Clip(C.Name, C.Args);
    ASSERT_FALSE(File.empty());
    TFFDecoder D;
    ASSERT_TRUE(D.LoadFile(File)) << D.LastErrorText();
    EXPECT_EQ(D.VideoStreamCount(), C.VideoStreams);
    TBitmap24 B;
    if (C.VideoStreams) {
      ASSERT_TRUE(D.DecodeFrame()) << D.LastErrorText();
      ASSERT_TRUE(D.CopyFrameToBitmap(B));
      EXPECT_EQ(B.Width, 64);
      EXPECT_EQ(B.Height, 48);
      EXPECT_EQ(FrameSizeField(D.FileInfoText()), "64x48") << D.FileInfoText();
    } else {
      EXPECT_FALSE(D.DecodeFrame());
      EXPECT_FALSE(D.CopyFrameToBitmap(B));
      EXPECT_NE(D.FileInfoText().find(": Audio: mp3"), std::string::npos);
      // MP3 is coded in frames of 1152 samples, about 26 ms at 44.1 kHz, so the length may miss
      // 0.5 s by a frame or two.
      EXPECT_NEAR(D.GetFileStreamInfo().Duration, 500000, 60000);
    }
  }
}

TEST_F(DecoderTest, FileSizeTextUsesTheUnitOfItsSize) {
  TTempDir T;
  const std::string Small = Clip("small.png", "-f lavfi -i color=c=black:size=8x8 -frames:v 1 OUT");
  ASSERT_FALSE(Small.empty());
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(Small)) << D.LastErrorText();
  // Opened at its end, so that tellg gives the size in bytes. A black 8x8 picture is small enough
  // for the text to be in bytes and not in KB.
  std::ifstream In(Small, std::ios::binary | std::ios::ate);
  EXPECT_EQ(ValueAfter(D.FileInfoText(), "File Size: "), std::to_string(In.tellg()) + " Byte");
}

TEST_F(DecoderTest, BrokenInputsAreRefusedWithAReason) {
  TTempDir T;
  const std::string Good = AviClip(1.0);
  ASSERT_FALSE(Good.empty());
  {
    // The unnamed streams close with their statements and Noise closes with the block, so the
    // files are complete before a decoder opens them.
    std::ofstream(T.Path("empty.avi"));
    std::ofstream(T.Path("text.avi")) << "this is not a video, just some words\n";
    std::ofstream Noise(T.Path("noise.mp4"), std::ios::binary);
    // The fixed seed makes the same noise in each run, so a failure can be repeated.
    unsigned X = 12345;
    for (int I = 0; I < 20000; ++I)
      Noise.put(static_cast<char>((X = X * 1103515245 + 12345) >> 16));
  }
  struct TCase {
    const char* Name;
    const char* Forced;
  };
  const TCase Cases[] = {{"empty.avi", ""},
                         {"text.avi", ""},
                         {"noise.mp4", ""},
                         {"missing.avi", ""},
                         {"text.avi", "nosuchformat"}};
  for (const auto& C : Cases) {
    SCOPED_TRACE(C.Name);
    TFFDecoder D;
    EXPECT_FALSE(D.LoadFile(T.Path(C.Name), C.Forced));
    EXPECT_FALSE(D.LastErrorText().empty());
    EXPECT_FALSE(D.DecodeFrame());
    EXPECT_EQ(D.FileInfoText(), "file not loaded.");
  }
  TFFDecoder D;
  EXPECT_FALSE(D.LoadFile(T.Path("text.avi"), "nosuchformat"));
  EXPECT_NE(D.LastErrorText().find("nosuchformat"), std::string::npos);
}

TEST_F(DecoderTest, TruncatedFileNeitherCrashesNorHangs) {
  TTempDir T;
  const std::string Good = AviClip(1.0);
  ASSERT_FALSE(Good.empty());
  std::ifstream In(Good, std::ios::binary);
  std::string Bytes((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
  for (size_t Keep : {Bytes.size() / 2, Bytes.size() / 5, size_t(600)}) {
    SCOPED_TRACE(Keep);
    const std::string Cut = T.Path("cut" + std::to_string(Keep) + ".avi");
    std::ofstream(Cut, std::ios::binary).write(Bytes.data(), static_cast<std::streamsize>(Keep));
    TFFDecoder D;
    // Both outcomes are allowed, as it depends on the cut how much of the header is left: a
    // refusal with a reason, or a file that opens and decodes to an end.
    if (!D.LoadFile(Cut)) {
      EXPECT_FALSE(D.LastErrorText().empty());
      continue;
    }
    int Frames = 0;
    while (D.DecodeFrame() && Frames < 1000) ++Frames;
    // The whole clip has 25 pictures, 1.0 s at 25 fps. Decoding that never ended would stop at
    // 1000 and fail here.
    EXPECT_LT(Frames, 26);  // never more pictures than were kept
  }
}

TEST_F(DecoderTest, ForcedFormatOpensTheFileWithIt) {
  const std::string File = AviClip(1.0);
  TFFDecoder D;
  ASSERT_TRUE(D.LoadFile(File, "avi")) << D.LastErrorText();
  EXPECT_EQ(ValueAfter(D.FileInfoText(), "Format Name: "), "avi");
  // A format that does not fit the file is not forced onto it.
  EXPECT_FALSE(D.LoadFile(File, "wav"));
  // D had already opened this file, so this also covers a failed load on a decoder that has been
  // in use.
  EXPECT_FALSE(D.LastErrorText().empty());
}
