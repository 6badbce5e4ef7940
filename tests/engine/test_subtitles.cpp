// Subtitles in the converter: text tracks kept as streams (mov_text in MP4 with their language,
// cut by a trim), a track burnt into the pictures only where and when its cue is, subtitle files
// in other encodings, and subtitle files that are broken, which never fail the task.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/FFLogger.h"
#include "engine/FFRaii.h"
#include "engine/FFSubtitles.h"
#include "engine/support_convert.h"
#include "engine/support_media.h"

using namespace EngineMedia;

namespace {

class SubtitlesTest : public ::testing::Test {
 protected:
  void SetUp() override { PrepareEngine(); }

  std::string Write(const std::string& Name, const std::string& Bytes) {
    const std::string P = Dir.Path(Name);
    std::ofstream(P, std::ios::binary) << Bytes;
    return P;
  }

  // Four seconds of grey 160x120 video with two SRT tracks (English, Chinese) muxed in MKV.
  std::string Film() {
    const std::string En = Write("en.srt",
                                 "1\n00:00:01,000 --> 00:00:02,000\nHello there\n\n"
                                 "2\n00:00:03,000 --> 00:00:03,500\nSecond line\n\n");
    const std::string Zh = Write("zh.srt", "1\n00:00:02,000 --> 00:00:03,000\n你好世界\n\n");
    const std::string Out = Dir.Path("film.mkv");
    EngineMedia::Run("ffmpeg -v error -y -f lavfi -i color=c=gray:s=160x120:r=10:d=4 -i " +
                     Quote(En) + " -i " + Quote(Zh) +
                     " -map 0 -map 1 -map 2 -c:v ffv1 -c:s srt -metadata:s:s:0 language=eng"
                     " -metadata:s:s:1 language=chi " +
                     Quote(Out));
    return Out;
  }

  TTempDir Dir;
};

// ffprobe's "codec,language,start,duration" of every subtitle packet, stream by stream.
std::vector<std::string> SubtitleFacts(const std::string& File) {
  const std::string Streams =
      Run("ffprobe -v error -select_streams s -show_entries stream=index,codec_name:stream_tags="
          "language -of csv=p=0 " +
          Quote(File));
  const std::string Packets =
      Run("ffprobe -v error -select_streams s -show_entries packet=stream_index,pts_time,"
          "duration_time,size -of csv=p=0 " +
          Quote(File));
  std::vector<std::string> Lines;
  for (const std::string* Text : {&Streams, &Packets}) {
    size_t From = 0;
    for (size_t Nl; (Nl = Text->find('\n', From)) != std::string::npos; From = Nl + 1) {
      std::string L = Text->substr(From, Nl - From);
      // The MP4 muxer fills the gaps between cues with empty samples (two bytes).
      if (Text == &Packets) {
        const size_t Comma = L.rfind(',');
        if (L.substr(Comma + 1) == "2") continue;
        L.resize(Comma);
      }
      Lines.push_back(L);
    }
  }
  return Lines;
}

TOutputOptions Mp4Record() {
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "mpeg4";
  O.DisableAudio = true;
  return O;
}

// Pictures that can be compared pixel by pixel.
TOutputOptions LosslessRecord() {
  TOutputOptions O = OutputRecord();
  O.VideoEncoder = "ffv1";
  O.DisableAudio = true;
  return O;
}

TSubtitleTrack Track(int Index, const std::string& File = "", const std::string& Lang = "") {
  TSubtitleTrack T;
  T.Index = Index;
  T.FileName = File;
  T.Language = Lang;
  return T;
}

// The rows (from the top) of the 160x120 frames where A and B differ, frame by frame: -1 none.
std::vector<std::pair<int, int>> ChangedRows(const std::string& A, const std::string& B) {
  const std::string Fa = RawFrames(A, "gray"), Fb = RawFrames(B, "gray");
  const size_t Size = 160 * 120;
  std::vector<std::pair<int, int>> Rows;
  if (Fa.size() != Fb.size() || Fa.size() % Size) return Rows;
  for (size_t F = 0; F < Fa.size() / Size; ++F) {
    int First = -1, Last = -1;
    for (size_t I = 0; I < Size; ++I)
      if (Fa[F * Size + I] != Fb[F * Size + I]) {
        const int Row = static_cast<int>(I / 160);
        if (First < 0) First = Row;
        Last = Row;
      }
    Rows.emplace_back(First, Last);
  }
  return Rows;
}

}  // namespace

TEST_F(SubtitlesTest, TextTracksBecomeMovTextWithTheirLanguagesAndTimesCutByATrim) {
  const std::string Src = Film();
  struct TCase {
    const char* Name;
    int64_t Start, Length;  // -ss and -t, microseconds
    bool Seek;              // -ss before the input (the item's trim), else after it
    std::vector<std::string> Expected;
  } Cases[] = {
      {"whole",
       UnsetTime,
       UnsetTime,
       false,
       {"1,mov_text,eng", "2,mov_text,chi", "1,1.000000,1.000000", "2,2.000000,1.000000",
        "1,3.000000,0.500000"}},
      // From 1.5 s for 1.75 s: the first cue loses its start, the last is cut at the end.
      {"trimmed",
       1500000,
       1750000,
       false,
       {"1,mov_text,eng", "2,mov_text,chi", "1,0.000000,0.500000", "2,0.500000,1.000000",
        "1,1.500000,0.250000"}},
      // The same from a sought input: the cue that began before the spot is still there.
      {"sought",
       1500000,
       1750000,
       true,
       {"1,mov_text,eng", "2,mov_text,chi", "1,0.000000,0.500000", "2,0.500000,1.000000",
        "1,1.500000,0.250000"}},
  };
  for (const TCase& C : Cases) {
    TOutputOptions O = Mp4Record();
    O.SubtitleTracks = {Track(0), Track(1)};
    TInputOptions I = InputRecord();
    (C.Seek ? I.StartOffset : O.StartOffset) = C.Start;
    O.RecordingTime = C.Length;
    const std::string Out = Dir.Path(std::string(C.Name) + ".mp4");
    const TConvertResult R = Convert(Src, I, Out, O);
    ASSERT_TRUE(R.Accepted) << C.Name << ": " << R.SetupError;
    ASSERT_TRUE(R.Task.Finished) << C.Name << ": " << R.Task.ErrorText;
    std::vector<std::string> Facts = SubtitleFacts(Out);
    // Packets come in file order; the streams' own order is what counts.
    std::stable_sort(Facts.begin() + 2, Facts.end());
    std::vector<std::string> Want = C.Expected;
    std::stable_sort(Want.begin() + 2, Want.end());
    EXPECT_EQ(Facts, Want) << C.Name;
  }
}

TEST_F(SubtitlesTest, MatroskaKeepsTheTracksAsTheyAreAndAviTakesNone) {
  const std::string Src = Film();
  TOutputOptions O = LosslessRecord();
  O.SubtitleTracks = {Track(1, "", "zho")};
  const std::string Mkv = Dir.Path("out.mkv");
  ASSERT_TRUE(Convert(Src, InputRecord(), Mkv, O).Task.Finished);
  EXPECT_EQ(SubtitleFacts(Mkv), (std::vector<std::string>{"1,subrip,zho", "1,2.000000,1.000000"}));

  TFFLogger Logger;
  std::vector<std::string> Lines;
  Logger.OnLog = [&](uint64_t, TLogLevel, const std::string& M) { Lines.push_back(M); };
  O.VideoEncoder = "mpeg4";
  const std::string Avi = Dir.Path("out.avi");
  const TConvertResult R = Convert(Src, InputRecord(), Avi, O);
  EXPECT_TRUE(R.Task.Finished) << R.Task.ErrorText;
  EXPECT_TRUE(SubtitleFacts(Avi).empty());
  EXPECT_TRUE(PumpUntil([&] {
    for (const auto& L : Lines)
      if (L.find("takes no text subtitles") != std::string::npos) return true;
    return false;
  }));
}

TEST_F(SubtitlesTest, ABurntInCueChangesOnlyTheRowsOfItsTextDuringItsTime) {
  const std::string Src = Film();
  const std::string Plain = Dir.Path("plain.mkv");
  ASSERT_TRUE(Convert(Src, InputRecord(), Plain, LosslessRecord()).Task.Finished);
  // From the source's own track and from a file beside it, whose name the graph must not read
  // as filter syntax.
  const std::string Odd =
      Write("it's a [film]; a,b:c\\d.srt", "1\n00:00:01,000 --> 00:00:02,000\nHello there\n\n");
  for (const TSubtitleTrack& T : {Track(0), Track(0, Odd)}) {
    TOutputOptions O = LosslessRecord();
    O.BurnSubtitle = true;
    O.BurnTrack = T;
    const std::string Out = Dir.Path("burnt.mkv");
    std::remove(Out.c_str());
    const TConvertResult R = Convert(Src, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << R.Task.ErrorText;
    const auto Rows = ChangedRows(Plain, Out);
    ASSERT_EQ(Rows.size(), 40u) << T.FileName;
    for (size_t F = 0; F < Rows.size(); ++F) {
      // 1 s to 2 s at 10 pictures a second; the source's track has a second cue at 3 s.
      const bool During = (F >= 10 && F < 20) || (T.FileName.empty() && F >= 30 && F < 35);
      if (!During) {
        EXPECT_EQ(Rows[F].first, -1) << "frame " << F << " " << T.FileName;
        continue;
      }
      // The text sits at the bottom, centred: the upper half stays as it was.
      EXPECT_GE(Rows[F].first, 60) << "frame " << F << " " << T.FileName;
      EXPECT_GE(Rows[F].second, Rows[F].first) << "frame " << F;
    }
  }
}

TEST_F(SubtitlesTest, ChineseFromGb18030AndUtf16DrawsTheSameGlyphsAsFromUtf8) {
  const std::string Src = Film();
  const std::string Cue = "1\n00:00:01,000 --> 00:00:02,000\n";
  // "你好世界" in GB18030 and in UTF-16 LE with its mark; "再见朋友" shows the glyphs differ.
  const std::string Gb = Cue + "\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7\n\n";
  std::string Utf16 = "\xFF\xFE";
  for (char C : Cue) Utf16 += std::string(1, C) + '\0';
  Utf16 += std::string("\x60\x4F\x7D\x59\x16\x4E\x4C\x75\n\0\n\0", 12);
  struct TCase {
    const char* Name;
    std::string Bytes;
  } Cases[] = {{"utf8.srt", Cue + "你好世界\n\n"},
               {"gb.srt", Gb},
               {"utf16.srt", Utf16},
               {"other.srt", Cue + "再见朋友\n\n"}};
  std::vector<std::string> Frames;
  for (const TCase& C : Cases) {
    TOutputOptions O = LosslessRecord();
    O.BurnSubtitle = true;
    O.BurnTrack = Track(0, Write(C.Name, C.Bytes));
    const std::string Out = Dir.Path(std::string(C.Name) + ".mkv");
    ASSERT_TRUE(Convert(Src, InputRecord(), Out, O).Task.Finished) << C.Name;
    Frames.push_back(RawFrames(Out, "gray"));
  }
  const std::string Plain = Dir.Path("plain.mkv");
  ASSERT_TRUE(Convert(Src, InputRecord(), Plain, LosslessRecord()).Task.Finished);
  EXPECT_NE(Frames[0], RawFrames(Plain, "gray"));
  EXPECT_EQ(Frames[1], Frames[0]);
  EXPECT_EQ(Frames[2], Frames[0]);
  EXPECT_NE(Frames[3], Frames[0]);
}

TEST_F(SubtitlesTest, ABrokenSubtitleFileCostsOneLogLineAndTheTaskGoesOn) {
  const std::string Src = Film();
  struct TCase {
    const char* Name;
    std::string Bytes;
    const char* LogPart;
  } Cases[] = {
      {"binary.srt", std::string("\x00\x01\x02\xFF\x00garbage", 12), "not text"},
      {"times.srt", "1\n00:00:03,000 --> 00:00:01,000\nBackwards\n\n", "sound times"},
      {"empty.srt", "nothing here at all\n", "subtitle file"},
  };
  for (const TCase& C : Cases) {
    const std::string File = Write(C.Name, C.Bytes);
    for (bool Burn : {false, true}) {
      TFFLogger Logger;
      std::vector<std::string> Lines;
      Logger.OnLog = [&](uint64_t, TLogLevel L, const std::string& M) {
        if (L <= TLogLevel::llWarning && M.find(File) != std::string::npos) Lines.push_back(M);
      };
      TOutputOptions O = Mp4Record();
      if (Burn)
        O.BurnTrack = Track(0, File);
      else
        O.SubtitleTracks.push_back(Track(0, File));
      O.BurnSubtitle = Burn;
      O.SubtitleTracks.push_back(Track(0));
      const std::string Out = Dir.Path(std::string(C.Name) + (Burn ? ".b.mp4" : ".mp4"));
      const TConvertResult R = Convert(Src, InputRecord(), Out, O);
      ASSERT_TRUE(R.Accepted) << C.Name;
      EXPECT_TRUE(R.Task.Finished) << C.Name << ": " << R.Task.ErrorText;
      // The source's own track still comes out.
      EXPECT_EQ(SubtitleFacts(Out).front(), "1,mov_text,eng") << C.Name;
      // The log lines were queued before the task's end report, which Convert waited for.
      ASSERT_EQ(Lines.size(), 1u) << C.Name << " burn " << Burn;
      EXPECT_NE(Lines[0].find(C.LogPart), std::string::npos) << Lines[0];
    }
  }
}

// The player draws the burnt-in track with the converter's filter: the picture it shows at a
// cue's time is the output's picture of that time, and outside the cue it is left alone.
TEST_F(SubtitlesTest, ThePreviewDrawsTheCueAsTheOutputHasIt) {
  const std::string Src = Film();
  const std::string Plain = Dir.Path("plain.mkv"), Burnt = Dir.Path("burnt.mkv");
  TOutputOptions O = LosslessRecord();
  ASSERT_TRUE(Convert(Src, InputRecord(), Plain, O).Task.Finished);
  O.BurnSubtitle = true;
  O.BurnTrack = Track(0);
  ASSERT_TRUE(Convert(Src, InputRecord(), Burnt, O).Task.Finished);
  const std::string PlainFrames = RawFrames(Plain, "yuv420p");
  const std::string BurntFrames = RawFrames(Burnt, "yuv420p");
  const size_t Size = 160 * 120 * 3 / 2;
  ASSERT_EQ(PlainFrames.size(), 40 * Size);

  AVFormatContext* Raw = nullptr;
  ASSERT_EQ(avformat_open_input(&Raw, Src.c_str(), nullptr, nullptr), 0);
  TAVInputContextPtr Input(Raw);
  ASSERT_GE(avformat_find_stream_info(Raw, nullptr), 0);
  TSubtitleBurner Burner;
  ASSERT_TRUE(Burner.Open(Raw, Track(0)));
  for (int Picture : {5, 15}) {
    TAVFramePtr F = MakeFrame();
    F->width = 160;
    F->height = 120;
    F->format = AV_PIX_FMT_YUV420P;
    ASSERT_GE(av_frame_get_buffer(F.get(), 0), 0);
    const char* From = PlainFrames.data() + Picture * Size;
    for (int Plane = 0, Offset = 0; Plane < 3; ++Plane) {
      const int W = Plane ? 80 : 160, H = Plane ? 60 : 120;
      for (int Y = 0; Y < H; ++Y)
        memcpy(F->data[Plane] + Y * F->linesize[Plane], From + Offset + Y * W, W);
      Offset += W * H;
    }
    Burner.Draw(F.get(), Picture * 100000);
    std::string Shown;
    for (int Plane = 0; Plane < 3; ++Plane) {
      const int W = Plane ? 80 : 160, H = Plane ? 60 : 120;
      for (int Y = 0; Y < H; ++Y)
        Shown.append(reinterpret_cast<const char*>(F->data[Plane] + Y * F->linesize[Plane]), W);
    }
    EXPECT_EQ(Shown, BurntFrames.substr(Picture * Size, Size)) << "picture " << Picture;
    if (Picture == 15) EXPECT_NE(Shown, PlainFrames.substr(Picture * Size, Size));
  }
}

TEST(SubtitleText, EncodingsAreReadAndQuotingKeepsFilterSyntaxOut) {
  struct TCase {
    std::string Bytes;
    bool Ok;
    std::string Utf8;
  } Cases[] = {
      {"plain", true, "plain"},
      {"\xEF\xBB\xBF\xE4\xBD\xA0", true, "\xE4\xBD\xA0"},
      {"\xC4\xE3\xBA\xC3", true, "你好"},
      {std::string("\xFE\xFF\x4F\x60", 4), true, "你"},
      {std::string("a\0b", 3), false, ""},
  };
  for (const TCase& C : Cases) {
    std::string Out, Why;
    EXPECT_EQ(SubtitleTextToUtf8(C.Bytes, Out, Why), C.Ok) << C.Bytes;
    if (C.Ok) EXPECT_EQ(Out, C.Utf8);
  }
  EXPECT_EQ(QuoteFilterArg("a'b:c"), "'a'\\''b:c'");
}

namespace {
// Four seconds of grey video with a DVD picture track (English) of two cues, 1-2 s and 3-3.5 s:
// the cues are drawn as small bitmaps and encoded here, as no text becomes pictures in FFmpeg.
std::string PictureFilm(TTempDir& Dir) {
  const std::string Cues = Dir.Path("cues.mkv");
  {
    AVFormatContext* Raw = nullptr;
    avformat_alloc_output_context2(&Raw, nullptr, "matroska", Cues.c_str());
    if (!Raw) return "";
    std::unique_ptr<AVFormatContext, void (*)(AVFormatContext*)> Oc(Raw, [](AVFormatContext* C) {
      avio_closep(&C->pb);
      avformat_free_context(C);
    });
    const AVCodec* C = avcodec_find_encoder(AV_CODEC_ID_DVD_SUBTITLE);
    TAVCodecContextPtr Enc(avcodec_alloc_context3(C));
    Enc->width = 160;
    Enc->height = 120;
    Enc->time_base = AV_TIME_BASE_Q;
    AVStream* St = avformat_new_stream(Raw, nullptr);
    if (avcodec_open2(Enc.get(), C, nullptr) < 0 ||
        avcodec_parameters_from_context(St->codecpar, Enc.get()) < 0)
      return "";
    St->time_base = AVRational{1, 1000};
    av_dict_set(&St->metadata, "language", "eng", 0);
    if (avio_open(&Raw->pb, Cues.c_str(), AVIO_FLAG_WRITE) < 0 ||
        avformat_write_header(Raw, nullptr) < 0)
      return "";
    std::vector<uint8_t> Pixels(40 * 10, 1);
    uint32_t Palette[4] = {0x00000000, 0xffffffff, 0xff000000, 0xff808080};
    for (const auto& [From, To] : {std::pair<int64_t, int64_t>{1000, 2000}, {3000, 3500}}) {
      AVSubtitleRect Rect{};
      AVSubtitleRect* Rects[] = {&Rect};
      Rect.type = SUBTITLE_BITMAP;
      Rect.x = 60;
      Rect.y = 100;
      Rect.w = 40;
      Rect.h = 10;
      Rect.nb_colors = 4;
      Rect.data[0] = Pixels.data();
      Rect.linesize[0] = 40;
      Rect.data[1] = reinterpret_cast<uint8_t*>(Palette);
      AVSubtitle Sub{};
      Sub.num_rects = 1;
      Sub.rects = Rects;
      Sub.pts = From * 1000;
      Sub.end_display_time = static_cast<uint32_t>(To - From);
      std::vector<uint8_t> Buf(1 << 16);
      const int N =
          avcodec_encode_subtitle(Enc.get(), Buf.data(), static_cast<int>(Buf.size()), &Sub);
      if (N <= 0) return "";
      TAVPacketPtr P = MakePacket();
      av_new_packet(P.get(), N);
      memcpy(P->data, Buf.data(), N);
      P->pts = P->dts = From;
      P->duration = To - From;
      if (av_interleaved_write_frame(Raw, P.get()) < 0) return "";
    }
    av_write_trailer(Raw);
  }
  const std::string Out = Dir.Path("pictures.mkv");
  EngineMedia::Run("ffmpeg -v error -y -f lavfi -i color=c=gray:s=160x120:r=10:d=4 -i " +
                   Quote(Cues) + " -map 0 -map 1 -c:v ffv1 -c:s copy " + Quote(Out));
  return Out;
}
}  // namespace

TEST_F(SubtitlesTest, PictureTracksGoOverAsTheyAreIntoMatroskaOnlyCutByATrim) {
  const std::string Src = PictureFilm(Dir);
  ASSERT_EQ(SubtitleFacts(Src), (std::vector<std::string>{"1,dvd_subtitle,eng",
                                                           "1,1.000000,1.000000",
                                                           "1,3.000000,0.500000"}));
  TFFLogger Logger;
  std::vector<std::string> Lines;
  Logger.OnLog = [&](uint64_t, TLogLevel, const std::string& M) { Lines.push_back(M); };
  struct TCase {
    const char* Name;
    int64_t Start, Length;
    std::vector<std::string> Expected;  // empty: left out, with a log line
  } Cases[] = {
      {"whole.mkv",
       UnsetTime,
       UnsetTime,
       {"1,dvd_subtitle,fre", "1,1.000000,1.000000", "1,3.000000,0.500000"}},
      // From 1.5 s for 1.75 s: the first cue loses its start, the second is cut at the end.
      {"trimmed.mkv", 1500000, 1750000, {"1,dvd_subtitle,fre", "1,0.000000,0.500000",
                                          "1,1.500000,0.250000"}},
      {"left-out.mp4", UnsetTime, UnsetTime, {}},
  };
  for (const TCase& C : Cases) {
    TOutputOptions O = LosslessRecord();
    if (std::string(C.Name).find(".mp4") != std::string::npos) O.VideoEncoder = "mpeg4";
    O.SubtitleTracks = {Track(0, "", "fre")};
    O.StartOffset = C.Start;
    O.RecordingTime = C.Length;
    const std::string Out = Dir.Path(C.Name);
    const TConvertResult R = Convert(Src, InputRecord(), Out, O);
    ASSERT_TRUE(R.Accepted) << C.Name << ": " << R.SetupError;
    ASSERT_TRUE(R.Task.Finished) << C.Name << ": " << R.Task.ErrorText;
    EXPECT_EQ(SubtitleFacts(Out), C.Expected) << C.Name;
  }
  // The packets are the source's own: the bitmaps decode as they were drawn.
  auto Hashes = [](const std::string& File) {
    return EngineMedia::Run("ffprobe -v error -select_streams s -show_data_hash md5 -show_entries "
               "packet=data_hash -of csv=p=0 " +
               Quote(File));
  };
  EXPECT_EQ(Hashes(Dir.Path("whole.mkv")), Hashes(Src));
  EXPECT_TRUE(PumpUntil([&] {
    for (const auto& L : Lines)
      if (L.find("only an MKV output keeps") != std::string::npos) return true;
    return false;
  }));
}

TEST_F(SubtitlesTest, ABurntInPictureCueChangesOnlyItsRowsDuringItsTime) {
  const std::string Src = PictureFilm(Dir);
  struct TCase {
    const char* Name;
    int64_t Start, Length;
    std::vector<std::pair<int, int>> During;  // frames [first, last) of the output with a cue
  } Cases[] = {
      {"whole", UnsetTime, UnsetTime, {{10, 20}, {30, 35}}},
      // From 1.5 s for 1.75 s: half the first cue, then the second.
      {"trimmed", 1500000, 1750000, {{0, 5}, {15, 18}}},
  };
  for (const TCase& C : Cases) {
    TOutputOptions O = LosslessRecord();
    O.StartOffset = C.Start;
    O.RecordingTime = C.Length;
    const std::string Plain = Dir.Path(std::string(C.Name) + "-plain.mkv");
    ASSERT_TRUE(Convert(Src, InputRecord(), Plain, O).Task.Finished) << C.Name;
    O.BurnSubtitle = true;
    O.BurnTrack = Track(0);
    const std::string Out = Dir.Path(std::string(C.Name) + "-burnt.mkv");
    const TConvertResult R = Convert(Src, InputRecord(), Out, O);
    ASSERT_TRUE(R.Task.Finished) << C.Name << ": " << R.Task.ErrorText;
    const auto Rows = ChangedRows(Plain, Out);
    ASSERT_FALSE(Rows.empty()) << C.Name;
    for (size_t F = 0; F < Rows.size(); ++F) {
      bool During = false;
      for (const auto& [From, To] : C.During) During |= int(F) >= From && int(F) < To;
      if (!During) {
        EXPECT_EQ(Rows[F].first, -1) << C.Name << " frame " << F;
        continue;
      }
      // The 40x10 bitmap at row 100 of its 160x120 canvas, which is the pictures' size.
      EXPECT_GE(Rows[F].first, 99) << C.Name << " frame " << F;
      EXPECT_LE(Rows[F].second, 110) << C.Name << " frame " << F;
      EXPECT_GE(Rows[F].second, Rows[F].first) << C.Name << " frame " << F;
    }
  }
}

// With a crop, the output draws the cue on the picture it keeps (at the kept part's bottom, not
// under the cut margin), a text cue or a picture cue alike: the preview draws it there too, in
// the kept part's place, and leaves the margins as they were.
TEST_F(SubtitlesTest, ThePreviewDrawsTheCueOnTheCroppedPictureAsTheOutputHasIt) {
  for (const bool Pictures : {false, true}) {
    const std::string Tag = Pictures ? "pictures" : "text";
    SCOPED_TRACE(Tag);
    const std::string Src = Pictures ? PictureFilm(Dir) : Film();
    const std::string Plain = Dir.Path(Tag + ".plain.mkv"), Burnt = Dir.Path(Tag + ".cropped.mkv");
    ASSERT_TRUE(Convert(Src, InputRecord(), Plain, LosslessRecord()).Task.Finished);
    TCropPixels Crop;
    Crop.Left = 20;
    Crop.Top = 10;
    Crop.Bottom = 40;
    const int W = 160, H = 120, KeptW = W - Crop.Left, KeptH = H - Crop.Top - Crop.Bottom;
    TOutputOptions O = LosslessRecord();
    O.CropLeft = Crop.Left;
    O.CropTop = Crop.Top;
    O.CropBottom = Crop.Bottom;
    O.BurnSubtitle = true;
    O.BurnTrack = Track(0);
    ASSERT_TRUE(Convert(Src, InputRecord(), Burnt, O).Task.Finished);
    const std::string PlainFrames = RawFrames(Plain, "yuv420p");
    const std::string BurntFrames = RawFrames(Burnt, "yuv420p");
    const size_t Size = W * H * 3 / 2, KeptSize = KeptW * KeptH * 3 / 2;
    ASSERT_EQ(PlainFrames.size(), 40 * Size);
    ASSERT_EQ(BurntFrames.size(), 40 * KeptSize);

    AVFormatContext* Raw = nullptr;
    ASSERT_EQ(avformat_open_input(&Raw, Src.c_str(), nullptr, nullptr), 0);
    TAVInputContextPtr Input(Raw);
    ASSERT_GE(avformat_find_stream_info(Raw, nullptr), 0);
    TSubtitleBurner Burner;
    ASSERT_TRUE(Burner.Open(Raw, Track(0), Crop));
    // Planes of a yuv420p picture within [X, X+Cw) x [Y, Y+Ch), as one string.
    auto Part = [](const std::string& Picture, int Pw, int Ph, int X, int Y, int Cw, int Ch) {
      std::string Out;
      for (int Plane = 0, Offset = 0; Plane < 3; ++Plane) {
        const int S = Plane ? 1 : 0, Stride = Pw >> S;
        for (int Row = Y >> S; Row < (Y + Ch) >> S; ++Row)
          Out.append(Picture, Offset + Row * Stride + (X >> S), Cw >> S);
        Offset += Stride * (Ph >> S);
      }
      return Out;
    };
    for (int Picture : {5, 15}) {
      TAVFramePtr F = MakeFrame();
      F->width = W;
      F->height = H;
      F->format = AV_PIX_FMT_YUV420P;
      ASSERT_GE(av_frame_get_buffer(F.get(), 0), 0);
      const std::string Before = PlainFrames.substr(Picture * Size, Size);
      for (int Plane = 0, Offset = 0; Plane < 3; ++Plane) {
        const int Pw = Plane ? W / 2 : W, Ph = Plane ? H / 2 : H;
        for (int Y = 0; Y < Ph; ++Y)
          memcpy(F->data[Plane] + Y * F->linesize[Plane], Before.data() + Offset + Y * Pw, Pw);
        Offset += Pw * Ph;
      }
      Burner.Draw(F.get(), Picture * 100000);
      std::string Shown;
      for (int Plane = 0; Plane < 3; ++Plane) {
        const int Pw = Plane ? W / 2 : W, Ph = Plane ? H / 2 : H;
        for (int Y = 0; Y < Ph; ++Y)
          Shown.append(reinterpret_cast<const char*>(F->data[Plane] + Y * F->linesize[Plane]), Pw);
      }
      const std::string Output = BurntFrames.substr(Picture * KeptSize, KeptSize);
      EXPECT_EQ(Part(Shown, W, H, Crop.Left, Crop.Top, KeptW, KeptH), Output)
          << "picture " << Picture;
      if (Picture == 15)
        EXPECT_NE(Output, Part(Before, W, H, Crop.Left, Crop.Top, KeptW, KeptH));  // the cue's time
      // The margins the output cuts stay as the source has them.
      EXPECT_EQ(Part(Shown, W, H, 0, H - Crop.Bottom, W, Crop.Bottom),
                Part(Before, W, H, 0, H - Crop.Bottom, W, Crop.Bottom))
          << "picture " << Picture;
      EXPECT_EQ(Part(Shown, W, H, 0, 0, Crop.Left, H), Part(Before, W, H, 0, 0, Crop.Left, H))
          << "picture " << Picture;
    }
  }
}
