// The prober reading bytes from memory (what the media fuzz target does) keeps the rules it keeps
// for files: a clip opens and decodes, a playlist without its own extension is refused, and an
// empty input gets the same text as an empty file.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "engine/FFDecoder.h"
#include "engine/MediaLibraries.h"
#include "fuzz/MemoryReader.h"

namespace {

std::string CorpusBytes(const std::string& Name) {
  std::ifstream In(std::string(MEVRANO_SOURCE_DIR) + "/fuzz/corpus/media_probe/" + Name,
                   std::ios::binary);
  EXPECT_TRUE(In) << Name;
  return std::string((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
}

const std::uint8_t* Bytes(const std::string& S) {
  return reinterpret_cast<const std::uint8_t*>(S.data());
}

class MemoryReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string Error;
    ASSERT_TRUE(LoadLibraries("", Error)) << Error;
  }
};

TEST_F(MemoryReaderTest, AClipOpensAndGivesItsFirstPicture) {
  const std::string Clip = CorpusBytes("tiny.avi");
  TMemoryReader Reader(Bytes(Clip), Clip.size());
  TFFDecoder Prober;
  ASSERT_TRUE(Prober.LoadFile("tiny.avi", "", Reader.Context())) << Prober.LastErrorText();
  const TFileStreamInfo Facts = Prober.GetFileStreamInfo();
  EXPECT_EQ(Facts.FrameWidth, 64);
  EXPECT_EQ(Facts.FrameHeight, 48);
  EXPECT_EQ(Facts.AudioStreamCount, 1);
  EXPECT_EQ(Facts.FileSize, static_cast<std::int64_t>(Clip.size()));
  ASSERT_TRUE(Prober.DecodeFrame()) << Prober.LastErrorText();
  TBitmap24 Picture;
  ASSERT_TRUE(Prober.CopyFrameToBitmap(Picture));
  EXPECT_EQ(Picture.Width, 64);
  Prober.CloseFile();
}

TEST_F(MemoryReaderTest, PlaylistsAreRefusedUnlessNamedAsSuchAndEmptyInputsSaySo) {
  struct TCase {
    const char* Corpus;
    const char* Name;
    const char* Reason;  // part of the refusal's text
  };
  const TCase Cases[] = {
      {"playlist.m3u8", "clip.avi", "refers to other files"},
      {"list.ffconcat", "clip", "refers to other files"},
      // Taken by its own extension, but what it names is no local media file.
      {"list.ffconcat", "list.ffconcat", "not allowed"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Corpus) + " as " + C.Name);
    const std::string Data = CorpusBytes(C.Corpus);
    TMemoryReader Reader(Bytes(Data), Data.size());
    TFFDecoder Prober;
    EXPECT_FALSE(Prober.LoadFile(C.Name, "", Reader.Context()));
    EXPECT_NE(Prober.LastErrorText().find(C.Reason), std::string::npos) << Prober.LastErrorText();
  }
  const std::string Empty;
  TMemoryReader Reader(Bytes(Empty), 0);
  TFFDecoder Prober;
  EXPECT_FALSE(Prober.LoadFile("empty.avi", "", Reader.Context()));
  EXPECT_EQ(Prober.LastErrorText(), "empty.avi: the file is empty");
}

}  // namespace
