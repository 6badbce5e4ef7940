// The set-up of one output from the option records, without running a task: each step's refusal
// with the converter's text, and the order the steps apply the record in (a later field overrides
// what an earlier step set).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/FFOutputPlan.h"

namespace {
// A 640x480 25 fps source with 44.1 kHz stereo sound.
TInputFacts Source() {
  TInputFacts In;
  In.HasVideo = true;
  In.Width = 640;
  In.Height = 480;
  In.FrameRate = AVRational{25, 1};
  In.HasAudio = true;
  In.SampleRate = 44100;
  In.Channels = 2;
  return In;
}

// What BuildOutputPlan gave for one case. The tests assert Built before they read Plan, and the
// refusal cases compare Error as a whole string.
struct TPlanResult {
  bool Built = false;
  TOutputPlan Plan;
  std::string Error;
};

// Builds a plan from default options and the Source() facts after Set has changed either of them.
// InitOutputOptions runs before Set, so a case overrides defaults and is not overwritten by them.
// Both records are fresh on each call, so nothing leaks from one case to the next. Set is called
// before Build returns, which is why callers may capture their loop variable by reference.
TPlanResult Build(const std::function<void(TOutputOptions&, TInputFacts&)>& Set,
                  const std::string& File = "out.mp4") {
  TOutputOptions O;
  InitOutputOptions(O);
  TInputFacts In = Source();
  Set(O, In);
  TPlanResult R;
  R.Built = BuildOutputPlan(O, File, In, R.Plan, R.Error);
  return R;
}

// A missing key reads as "(unset)", so one string comparison can tell an option that was never
// placed from one placed with an empty value.
std::string Opt(const TOptionMap& M, const std::string& Key) {
  auto It = M.find(Key);
  return It == M.end() ? "(unset)" : It->second;
}
}  // namespace

// Each row spoils one thing in an otherwise buildable set-up. The texts are compared whole, so
// changing a single character of a message in the engine fails its row.
TEST(OutputPlanTest, EachStepRefusesWithTheConvertersText) {
  using O = TOutputOptions;
  using I = TInputFacts;
  struct TCase {
    std::string File;
    std::string Error;
    std::function<void(O&, I&)> Set;
  };
  // A rate or channel count asked for outright is refused when the encoder cannot take it: 11025
  // Hz or 6 channels for mp2. The next test gives the same numbers as facts of the source, and
  // there they are adjusted. A recording time of 0 is an error, not "no limit". The mp3 row leaves
  // the source's video in place, so it also requires that a picture alone does not count as a
  // stream for mp3.
  const TCase Cases[] = {
      {"", "No output file name given.", [](O&, I&) {}},
      {"out.mp4", "Requested output format 'nosuch' is not a suitable output format",
       [](O& Op, I&) { Op.ForceFormat = "nosuch"; }},
      {"out.nosuchext", "Unable to find a suitable output format for 'out.nosuchext'",
       [](O&, I&) {}},
      {"out.mp4", "Invalid encoder type 'mp2'", [](O& Op, I&) { Op.VideoEncoder = "mp2"; }},
      {"out.mp4",
       "Could not find tag for codec flv1, codec not currently supported in container mp4",
       [](O& Op, I&) { Op.VideoEncoder = "flv"; }},
      {"out.mp4", "Preset \"nosuch\" not found", [](O& Op, I&) { Op.AudioPreset = "nosuch"; }},
      {"out.mp4", "Invalid option line 'novalue'", [](O& Op, I&) { Op.ExtraOptions = "novalue"; }},
      {"out.mp4", "Unrecognized option 'nosuch'", [](O& Op, I&) { Op.ExtraOptions = "nosuch=1"; }},
      {"out.mp4", "Invalid recording time", [](O& Op, I&) { Op.RecordingTime = 0; }},
      {"out.mp4", "Incorrect frame size", [](O& Op, I&) { Op.VideoFrameSize = "0x240"; }},
      {"out.mp4", "Unsupported hook pixel bits: 32 (only 24 is supported)",
       [](O& Op, I&) {
         Op.EnableVideoOutputHook = true;
         Op.HookPixelBits = 32;
       }},
      {"out.mp2", "Specified sample rate 11025 is not supported",
       [](O& Op, I&) { Op.AudioSampleRate = 11025; }},
      {"out.mp2", "Specified channel count 6 is not supported",
       [](O& Op, I&) { Op.AudioChannels = 6; }},
      {"out.mp4", "Output file #0 does not contain any stream",
       [](O& Op, I&) { Op.DisableVideo = Op.DisableAudio = true; }},
      {"out.mp3", "Output file #0 does not contain any stream",
       [](O&, I& In) { In.HasAudio = false; }},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Error);
    const TPlanResult R = Build(C.Set, C.File);
    EXPECT_FALSE(R.Built);
    EXPECT_EQ(R.Error, C.Error);
  }
}

// The options stay at their defaults and only the source facts vary, so the rate and channels in
// the plan come from the fallback and not from a request.
TEST(OutputPlanTest, SoundTheEncoderCannotTakeBecomesTheNearestItTakes) {
  // mp2 takes 16 to 48 kHz, mono or stereo; ac3 32 to 48 kHz, up to 5.1.
  struct TCase {
    const char* File;
    int SourceRate, SourceChannels, Rate, Channels;
  };
  // Rate and channels are settled separately. In the first row 11025 Hz rises to 16000, the lowest
  // mp2 rate, and 6 channels drop to 2. In the third, 50000 Hz comes down to 48000 while all 6
  // channels stay. The second row already fits and must come through unchanged.
  const TCase Cases[] = {
      {"out.mp2", 11025, 6, 16000, 2},
      {"out.mp2", 22050, 1, 22050, 1},
      {"out.ac3", 50000, 6, 48000, 6},
      {"out.ac3", 8000, 3, 32000, 3},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.File) + " " + std::to_string(C.SourceRate));
    const TPlanResult R = Build(
        [&C](TOutputOptions&, TInputFacts& In) {
          In.SampleRate = C.SourceRate;
          In.Channels = C.SourceChannels;
        },
        C.File);
    ASSERT_TRUE(R.Built) << R.Error;
    EXPECT_EQ(R.Plan.SampleRate, C.Rate);
    EXPECT_EQ(R.Plan.Channels, C.Channels);
  }
}

TEST(OutputPlanTest, LaterFieldsOverrideWhatTheTargetAndPresetsSet) {
  // Three layers meet here: the target's defaults, then the single fields, then ExtraOptions. The
  // source is 640x480 at 44.1 kHz, so the 720x576 and 48000 expected below can only come from the
  // target and its norm.
  const TPlanResult Dvd = Build(
      [](TOutputOptions& O, TInputFacts&) {
        O.Target = 3;
        O.TargetNorm = 1;
        O.VideoBitsPerSec = 5000000;
        O.ExtraOptions = "g=9";
      },
      "out.mpg");
  ASSERT_TRUE(Dvd.Built) << Dvd.Error;
  // The target decides the format, not the extension: FFmpeg's own guess for .mpg would be the
  // plain "mpeg" muxer.
  EXPECT_STREQ(Dvd.Plan.Format->name, "dvd");
  EXPECT_STREQ(Dvd.Plan.VideoCodec->name, "mpeg2video");
  EXPECT_EQ(Dvd.Plan.Width, 720);
  EXPECT_EQ(Dvd.Plan.Height, 576);
  EXPECT_EQ(Dvd.Plan.FrameRate.num, 25);
  EXPECT_EQ(Opt(Dvd.Plan.VideoOpts, "b"), "5000000");        // the field over the target's 6000000
  EXPECT_EQ(Opt(Dvd.Plan.VideoOpts, "g"), "9");              // ExtraOptions over the target's 15
  EXPECT_EQ(Opt(Dvd.Plan.VideoOpts, "maxrate"), "9000000");  // the target's, nothing over it
  EXPECT_EQ(Opt(Dvd.Plan.FormatOpts, "packetsize"), "2048");
  EXPECT_EQ(Dvd.Plan.SampleRate, 48000);
  EXPECT_EQ(Dvd.Plan.PixFmt, AV_PIX_FMT_YUV420P);

  // libx264 gets its preset unasked; ExtraOptions go to whatever takes them, the field after.
  const TPlanResult X264 = Build([](TOutputOptions& O, TInputFacts&) {
    O.VideoEncoder = "libx264";
    O.ExtraOptions = "subq=5<CRLF>movflags=faststart<CRLF>b=300000";
    O.AudioBitsPerSec = 96000;
  });
  ASSERT_TRUE(X264.Built) << X264.Error;
  // Nothing in this case names me_method, so its value shows that the preset was applied, while
  // subq shows ExtraOptions winning over that preset.
  EXPECT_EQ(Opt(X264.Plan.VideoOpts, "me_method"), "hex");
  EXPECT_EQ(Opt(X264.Plan.VideoOpts, "subq"), "5");
  EXPECT_EQ(Opt(X264.Plan.FormatOpts, "movflags"), "faststart");  // already placed: as asked
  // No video bit rate field is set, so the 300000 from ExtraOptions stays. The sound ends at 96000
  // because AudioBitsPerSec is applied after ExtraOptions.
  EXPECT_EQ(Opt(X264.Plan.VideoOpts, "b"), "300000");
  EXPECT_EQ(Opt(X264.Plan.AudioOpts, "b"), "96000");
  EXPECT_EQ(X264.Plan.PixFmt, AV_PIX_FMT_YUV420P);

  // A still picture to libx265 has no B pictures.
  const TPlanResult Still = Build([](TOutputOptions& O, TInputFacts& In) {
    O.VideoEncoder = "libx265";
    In.SinglePicture = true;
    In.HasAudio = false;
  });
  ASSERT_TRUE(Still.Built) << Still.Error;
  EXPECT_EQ(Opt(Still.Plan.VideoOpts, "bf"), "0");
}

// Joining the fields has to come before any turn. Fields are alternate rows, and a quarter turn
// would make them alternate columns, which bwdif cannot separate.
TEST(OutputPlanTest, InterlacedSourcesAreDeinterlacedFirstAndTurnedPicturesStoodUpright) {
  struct TCase {
    const char* Name;
    const char* File;
    AVFieldOrder Order;
    TOrientation Turn;
    std::vector<std::string> Filters;
  };
  const std::string Bwdif = "bwdif=mode=send_frame:parity=";
  // In FFmpeg's field orders the second letter tells which field is shown first, so TB means
  // bottom first and gives "bff" although the top field is coded first. Unknown order is treated
  // as progressive. The DVD row keeps its fields since MPEG-2 can code them, and so has only the
  // turn; MPEG-1 on a VCD has no interlaced coding, so its fields are joined.
  const TCase Cases[] = {
      {"progressive: nothing", "out.mp4", AV_FIELD_PROGRESSIVE, {}, {}},
      {"unknown order: nothing", "out.mp4", AV_FIELD_UNKNOWN, {}, {}},
      {"top first", "out.mp4", AV_FIELD_TT, {}, {Bwdif + "tff:deint=all"}},
      {"bottom shown first", "out.mp4", AV_FIELD_TB, {}, {Bwdif + "bff:deint=all"}},
      {"fields joined, then turned",
       "out.mp4",
       AV_FIELD_BB,
       {90, false},
       {Bwdif + "bff:deint=all", "transpose=clock"}},
      {"a DVD keeps the fields", "out.dvd", AV_FIELD_TT, {270, false}, {"transpose=cclock"}},
      {"a VCD cannot", "out.vcd", AV_FIELD_TT, {}, {Bwdif + "tff:deint=all"}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    const TPlanResult R = Build(
        [&C](TOutputOptions& O, TInputFacts& In) {
          In.FieldOrder = C.Order;
          In.Orientation = C.Turn;
          // The file name doubles as the switch for the target: 3 for the DVD row, 1 for the VCD
          // row, and the default for the rest.
          if (std::string(C.File) == "out.dvd") O.Target = 3;
          if (std::string(C.File) == "out.vcd") O.Target = 1;
        },
        C.File);
    ASSERT_TRUE(R.Built) << R.Error;
    // The list is compared in order, so the same filters the other way round would fail.
    EXPECT_EQ(SourcePictureFilters(R.Plan, nullptr), C.Filters);
    const bool Kept = std::string(C.File) == "out.dvd";
    EXPECT_EQ(R.Plan.KeepInterlacing, Kept);
    // Keeping the fields in the plan is not enough: the encoder must also be told to use
    // interlaced DCT and motion estimation. When flags is missing, Opt gives "(unset)", which does
    // not contain the text, so the check yields false as wanted.
    EXPECT_EQ(Opt(R.Plan.VideoOpts, "flags").find("+ildct+ilme") != std::string::npos, Kept);
  }
}

TEST(OutputPlanTest, Mpeg4PartTwoIsTaggedWithTheFirstLevelItFits) {
  struct TCase {
    const char* Size;
    int Rate, BitsPerSec;
    const char* Extra;
    const char* Level;
  };
  // Size, frame rate and bit rate all count. The first two rows differ only in bit rate, and
  // 128000 instead of 64000 moves the level from 1 to 2. With bf=2 the limits of another profile
  // apply: 640x480 is 40x30 = 1200 macroblocks, while 352x576 is 22x36 = 792, so level 4 is too
  // small and 5 is chosen, even though the plain 640x480 row fits 4.
  const TCase Cases[] = {
      {"176x144", 15, 64000, "", "1"},          {"176x144", 15, 128000, "", "2"},
      {"320x240", 15, 384000, "", "3"},         {"640x480", 30, 2000000, "", "4"},
      {"720x576", 25, 6000000, "", "5"},        {"1280x720", 30, 4000000, "", "6"},
      {"640x480", 25, 1500000, "bf=2", "5"},     // Advanced Simple: 4 takes 352x576 at most
      {"640x480", 30, 2000000, "level=3", "3"},  // a level given stays
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.Size) + " " + C.Extra);
    const TPlanResult R = Build([&C](TOutputOptions& O, TInputFacts&) {
      O.VideoEncoder = "mpeg4";
      O.VideoFrameSize = C.Size;
      O.VideoFrameRate = std::to_string(C.Rate);
      O.VideoBitsPerSec = C.BitsPerSec;
      O.ExtraOptions = C.Extra;
    });
    ASSERT_TRUE(R.Built) << R.Error;
    EXPECT_EQ(Opt(R.Plan.VideoOpts, "level"), C.Level);
  }
  // libxvid writes a level of its own; the converter puts the fitting one into its header.
  const TPlanResult Xvid = Build([](TOutputOptions& O, TInputFacts&) {
    O.VideoEncoder = "libxvid";
    O.VideoFrameSize = "640x480";
    O.VideoBitsPerSec = 1000000;
  });
  ASSERT_TRUE(Xvid.Built) << Xvid.Error;
  EXPECT_EQ(Opt(Xvid.Plan.VideoOpts, "level"), "(unset)");
  // For this encoder the level travels in Mpeg4Retag instead of the options, to be written into
  // the encoded header afterwards.
  EXPECT_EQ(Xvid.Plan.Mpeg4Retag.Simple, 4);
  // The byte after the sequence 00 00 01 B0 is the one rewritten, here index 4, from 03 to 04 to
  // match the Simple level above.
  uint8_t Header[] = {0x00, 0x00, 0x01, 0xB0, 0x03, 0x00, 0x00, 0x01, 0xB5};
  ASSERT_TRUE(RetagMpeg4Level(Header, sizeof Header, Xvid.Plan.Mpeg4Retag));
  EXPECT_EQ(Header[4], 0x04);
  // The sequence starts at index 1 here, so the header has to be searched for and not assumed at
  // the front. The old value of the byte decides which of the two levels is used.
  uint8_t Advanced[] = {0x12, 0x00, 0x00, 0x01, 0xB0, 0xF3};
  ASSERT_TRUE(RetagMpeg4Level(Advanced, sizeof Advanced, Xvid.Plan.Mpeg4Retag));
  EXPECT_EQ(Advanced[5], 0xF5);  // 640x480 is beyond Advanced Simple 4 (352x576)
  // Only the last byte of the sequence differs (B6 for B0). Such data has no level to change, and
  // the false result says so.
  uint8_t NoHeader[] = {0x00, 0x00, 0x01, 0xB6, 0x03};
  EXPECT_FALSE(RetagMpeg4Level(NoHeader, sizeof NoHeader, Xvid.Plan.Mpeg4Retag));
  // Other encoders choose their own level.
  const TPlanResult X264 =
      Build([](TOutputOptions& O, TInputFacts&) { O.VideoEncoder = "libx264"; });
  EXPECT_EQ(Opt(X264.Plan.VideoOpts, "level"), "(unset)");
}

TEST(OutputPlanTest, ARateAboveTheCapIsDividedDownByWholeNumbersNeverRaised) {
  struct TCase {
    AVRational Rate, Max, Want;
  };
  // The divisor is the smallest whole number that brings the rate to the cap or under it. For 100
  // with a cap of 30, 100/2 = 50 and 100/3 = 33.3 are too high, so 100/4 = 25 is taken. The
  // comparison must be exact: 30 against 30000/1001 is 30030 to 30000 once multiplied out, so 30
  // is halved to 15. A rate equal to the cap stays.
  const TCase Cases[] = {
      {{60000, 1001}, {30, 1}, {30000, 1001}},  // 59.94 -> 29.97
      {{50, 1}, {30, 1}, {25, 1}},
      {{120, 1}, {30, 1}, {30, 1}},
      {{60, 1}, {30, 1}, {30, 1}},
      {{100, 1}, {30, 1}, {25, 1}},  // halved is still above: a quarter
      {{25, 1}, {30, 1}, {25, 1}},   // under the cap: kept
      {{24000, 1001}, {30, 1}, {24000, 1001}},
      {{30, 1}, {30, 1}, {30, 1}},
      {{30, 1}, {30000, 1001}, {15, 1}},  // 30 is above 29.97
      {{50, 1}, {0, 1}, {50, 1}},         // no cap
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::to_string(C.Rate.num) + "/" + std::to_string(C.Rate.den) + " cap " +
                 std::to_string(C.Max.num) + "/" + std::to_string(C.Max.den));
    const AVRational Got = CappedFrameRate(C.Rate, C.Max);
    // av_cmp_q compares values, not terms, so an unreduced fraction such as 60/2 would still pass
    // for 30/1.
    EXPECT_EQ(av_cmp_q(Got, C.Want), 0) << Got.num << "/" << Got.den;
  }
  // The cap reaches the plan as given; one that does not parse is refused like a rate.
  const TPlanResult Capped = Build([](TOutputOptions& O, TInputFacts&) {
    O.VideoFrameRate = "50";
    O.VideoMaxFrameRate = "30000/1001";
  });
  ASSERT_TRUE(Capped.Built) << Capped.Error;
  // The plan carries the rate and the cap side by side and does not divide yet: FrameRate is still
  // 50. CappedFrameRate would make 25 of this pair.
  EXPECT_EQ(av_cmp_q(Capped.Plan.MaxFrameRate, AVRational{30000, 1001}), 0);
  EXPECT_EQ(av_cmp_q(Capped.Plan.FrameRate, AVRational{50, 1}), 0);
  const TPlanResult Bad = Build([](TOutputOptions& O, TInputFacts&) { O.VideoMaxFrameRate = "x"; });
  EXPECT_FALSE(Bad.Built);
  EXPECT_EQ(Bad.Error, "Incorrect frame rate");
}

TEST(OutputPlanTest, EveryMp4FamilyOutputPutsItsIndexFirst) {
  struct TCase {
    const char* File;
    const char* Extra;
    const char* WantFlags;
  };
  // The flag is only a default. A movflags value from ExtraOptions replaces it entirely and is not
  // merged, so "-faststart" can turn it off and a fragmented file does not get "+faststart" added.
  // Matroska and AVI must not receive the option at all, as it belongs to the mov/mp4 muxers.
  const TCase Cases[] = {
      {"out.mp4", "", "+faststart"},
      {"out.mov", "", "+faststart"},
      {"out.m4a", "", "+faststart"},
      {"out.m4r", "", "+faststart"},
      {"out.3gp", "", "+faststart"},
      {"out.m4v", "", "+faststart"},
      {"out.mp4", "movflags=+frag_keyframe+empty_moov", "+frag_keyframe+empty_moov"},
      {"out.mp4", "movflags=-faststart", "-faststart"},
      {"out.mkv", "", "(unset)"},
      {"out.avi", "", "(unset)"},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(std::string(C.File) + " " + C.Extra);
    const TPlanResult R = Build(
        [&C](TOutputOptions& O, TInputFacts&) {
          O.AudioEncoder = "aac";  // 3GP's own would be AMR, which Debian's FFmpeg lacks
          O.ExtraOptions = C.Extra;
        },
        C.File);
    ASSERT_TRUE(R.Built) << R.Error;
    EXPECT_EQ(Opt(R.Plan.FormatOpts, "movflags"), C.WantFlags);
  }
}

TEST(OutputPlanTest, OptionsOfAnEncoderForAStreamTheSourceLacksAreDropped) {
  // A song through a phone profile: the H.264 tools of the profile have no stream to go to.
  const TPlanResult Song = Build([](TOutputOptions& O, TInputFacts& In) {
    In.HasVideo = false;
    O.VideoEncoder = "libx264";
    O.VideoPreset = "libx264-default";
    O.AudioEncoder = "aac";
    O.ExtraOptions = "coder=0\nbf=0\nweightp=0\n8x8dct=0\nlevel=30";
  });
  ASSERT_TRUE(Song.Built) << Song.Error;
  EXPECT_FALSE(Song.Plan.Video);
  EXPECT_TRUE(Song.Plan.Audio);
  // The AAC encoder does not know this option either, so it must vanish instead of reaching the
  // sound or failing the plan.
  EXPECT_EQ(Opt(Song.Plan.AudioOpts, "8x8dct"), "(unset)");
  // With a picture to carry, an option nothing takes is still refused.
  const TPlanResult Typo = Build([](TOutputOptions& O, TInputFacts& In) {
    // The source lacks video here too, so the outcome turns on the name alone: 8x8dct is known to
    // the video encoder and was dropped above, while 8x8dtc is known to nothing and is refused.
    In.HasVideo = false;
    O.VideoEncoder = "libx264";
    O.ExtraOptions = "8x8dtc=0";
  });
  EXPECT_FALSE(Typo.Built);
  EXPECT_EQ(Typo.Error, "Unrecognized option '8x8dtc'");
}

TEST(OutputPlanTest, PicturesFitTheFrameByTheirZoomModeAndTheAspectsTheOutputCanShow) {
  struct TCase {
    const char* What;
    const char* File;
    int Target;
    const char* Zoom;
    int W, H;  // the (square-pixel) source
    int FrameW, FrameH;
    // The mode expected from FitPicture, which may differ from Zoom: where the output cannot show
    // the sample aspect that stretching needs, the picture gets bars instead.
    TZoom Mode;
    // X and Y are the offset of the scaled picture inside the frame for a letterbox, and the part
    // cut off at the left and top for a crop.
    int ScaleW, ScaleH, X, Y;
    AVRational Sar;  // 0: left to the scaling
  };
  // Letterbox takes the smaller scale, crop the larger. 640x360 into 480x320 gives min(0.75,
  // 0.89), so 480x270; half of the 50 spare rows is 25, and the even 24 is expected. 640x480
  // cropped into the same frame gives max(0.75, 0.67), so 480x360 with (360 - 320) / 2 = 20 rows
  // cut at the top.
  const TCase Cases[] = {
      {"stretch",
       "out.mp4",
       0,
       "stretch",
       640,
       360,
       480,
       320,
       TZoom::Stretch,
       480,
       320,
       0,
       0,
       {0, 1}},
      {"letterbox, square pixels",
       "out.mp4",
       0,
       "letterbox",
       640,
       360,
       480,
       320,
       TZoom::Letterbox,
       480,
       270,
       0,
       24,
       {1, 1}},
      {"crop to fill",
       "out.mp4",
       0,
       "crop",
       640,
       480,
       480,
       320,
       TZoom::Crop,
       480,
       360,
       0,
       20,
       {1, 1}},
      {"portrait, letterbox",
       "out.mp4",
       0,
       "letterbox",
       360,
       640,
       480,
       320,
       TZoom::Letterbox,
       180,
       320,
       150,
       0,
       {1, 1}},
      {"DVD: stretch becomes bars in 16:9",
       "out.mpg",
       3,
       "stretch",
       846,
       360,
       720,
       576,
       TZoom::Letterbox,
       720,
       436,
       0,
       70,
       {64, 45}},
      {"DVD: a portrait picture in 4:3",
       "out.mpg",
       3,
       "letterbox",
       360,
       640,
       720,
       576,
       TZoom::Letterbox,
       304,
       576,
       208,
       0,
       {16, 15}},
      {"DVD: crop into 16:9",
       "out.mpg",
       3,
       "crop",
       846,
       360,
       720,
       576,
       TZoom::Crop,
       952,
       576,
       116,
       0,
       {64, 45}},
      {"VCD: 16:9 in 4:3 only",
       "out.mpg",
       1,
       "",
       640,
       360,
       352,
       288,
       TZoom::Letterbox,
       352,
       216,
       0,
       36,
       {12, 11}},
      {"FLV: no sample aspect, square pixels",
       "out.flv",
       0,
       "stretch",
       640,
       360,
       320,
       240,
       TZoom::Letterbox,
       320,
       180,
       0,
       30,
       {1, 1}},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.What);
    const TPlanResult R = Build(
        [&C](TOutputOptions& O, TInputFacts&) {
          // Only the target, zoom mode and container matter to the plan here. It is built from the
          // usual 640x480 source, and the sizes in the table go straight to FitPicture below.
          O.Target = C.Target;
          O.TargetNorm = 1;
          O.VideoZoom = C.Zoom;
          O.AudioEncoder = C.Target ? "mp2" : "aac";
        },
        C.File);
    ASSERT_TRUE(R.Built) << R.Error;
    // With non-square pixels the fit is worked out in display size. A DVD frame at 64:45 is 720 x
    // 64/45 = 1024 wide, so a picture of 846x360 needs 1024 x 360/846, about 436 rows, and (576 -
    // 436) / 2 = 70 lie above it. The portrait one at 16:15 is 576 x 360/640 = 324 wide on screen,
    // which is 324 x 15/16, about 304 stored columns.
    const TPictureFit Fit = FitPicture(C.W, C.H, AVRational{1, 1}, C.FrameW, C.FrameH, R.Plan);
    EXPECT_EQ(Fit.Mode, C.Mode);
    EXPECT_EQ(Fit.ScaleW, C.ScaleW);
    EXPECT_EQ(Fit.ScaleH, C.ScaleH);
    EXPECT_EQ(Fit.X, C.X);
    EXPECT_EQ(Fit.Y, C.Y);
    // A Sar of 0/1 equals only another zero with a nonzero denominator, so the stretch row
    // requires that no aspect was fixed.
    EXPECT_EQ(av_cmp_q(Fit.OutSar, C.Sar), 0) << Fit.OutSar.num << "/" << Fit.OutSar.den;
  }
  // An unknown mode is refused while the plan is built, so FitPicture is never reached with it
  // here.
  const TPlanResult Bad = Build([](TOutputOptions& O, TInputFacts&) { O.VideoZoom = "zoom"; });
  EXPECT_FALSE(Bad.Built);
  EXPECT_EQ(Bad.Error, "Incorrect zoom mode 'zoom'");
}
