// Every profile of the shipped catalogue converts a two-second clip with its default settings
// through mevrano-cli, to a file ffprobe reads, with the profile's codecs; the iPhone profiles
// give what the phone generation they name plays.

#include <gtest/gtest.h>
#include <sched.h>

extern "C" {
#include <libavcodec/avcodec.h>
}

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/UnitPfDataAdapter.h"
#include "common/Sanitized.h"
#include "engine/TaskBudget.h"
#include "support_fixtures.h"

namespace fs = std::filesystem;

namespace {

// The codec an encoder writes ("libx264" -> "h264"), as ffprobe names it.
std::string CodecOfEncoder(const std::string& Encoder) {
  const AVCodec* C = avcodec_find_encoder_by_name(Encoder.c_str());
  return C ? avcodec_get_name(C->id) : "unknown encoder " + Encoder;
}

struct TJob {
  std::string Ref;  // CATALOGUE/N
  const TProfile* Profile = nullptr;
  std::string Input;
  TRunResult Result;
  std::string Output;
  std::map<std::string, std::string> Facts;
};

const TVideoCodc* DefaultVideo(const TProfile& P) {
  for (const auto& C : P.VideoCodecs)
    if (C->Name == P.DefaultVideoCodec) return C.get();
  return nullptr;
}

const TAudioCodc* DefaultAudio(const TProfile& P) {
  for (const auto& C : P.AudioCodecs)
    if (C->Name == P.DefaultAudioCodec) return C.get();
  return nullptr;
}

// A file's facts where a missing one reads as an empty text.
struct TFacts {
  const std::map<std::string, std::string>& All;
  std::string at(const std::string& Key) const {
    auto It = All.find(Key);
    return It == All.end() ? std::string() : It->second;
  }
};

// What a profile-and-level tag allows: the largest picture and the most of it per second, in
// the units of its codec (16x16 macroblocks for H.264 and MPEG-4 Part 2, luma samples for HEVC
// and MPEG-2).
struct TLevelLimit {
  double Picture = 0, PerSecond = 0;
};

// Keyed by codec, ffprobe's profile and ffprobe's level figure; none for a tag not listed.
std::optional<TLevelLimit> LevelLimit(const std::string& Codec, const std::string& Profile,
                                      int Level) {
  static const std::map<int, TLevelLimit> H264 = {
      {10, {99, 1485}},     {11, {396, 3000}},     {12, {396, 6000}},     {13, {396, 11880}},
      {20, {396, 11880}},   {21, {792, 19800}},    {22, {1620, 20250}},   {30, {1620, 40500}},
      {31, {3600, 108000}}, {32, {5120, 216000}},  {40, {8192, 245760}},  {41, {8192, 245760}},
      {42, {8704, 522240}}, {50, {22080, 589824}}, {51, {36864, 983040}}, {52, {36864, 2073600}}};
  static const std::map<int, TLevelLimit> Hevc = {
      {30, {36864, 552960}},       {60, {122880, 3686400}},     {63, {245760, 7372800}},
      {90, {552960, 16588800}},    {93, {983040, 33177600}},    {120, {2228224, 66846720}},
      {123, {2228224, 133693440}}, {150, {8912896, 267386880}}, {153, {8912896, 534773760}}};
  static const std::map<int, TLevelLimit> Mpeg4Simple = {
      {0, {99, 1485}},    {1, {99, 1485}},    {2, {396, 5940}},    {3, {396, 11880}},
      {4, {1200, 36000}}, {5, {1620, 40500}}, {6, {3600, 108000}}, {8, {99, 1485}}};
  static const std::map<int, TLevelLimit> Mpeg4AdvancedSimple = {
      {0, {99, 2970}},   {1, {99, 2970}},   {2, {396, 5940}},
      {3, {396, 11880}}, {4, {792, 23760}}, {5, {1620, 48600}}};
  // Main, High 1440 and High level of MPEG-2 (ffprobe's 8, 6 and 4).
  static const std::map<int, TLevelLimit> Mpeg2 = {
      {8, {720 * 576, 10368000}}, {6, {1440 * 1152, 47001600}}, {4, {1920 * 1152, 62668800}}};
  const std::map<int, TLevelLimit>* Table = nullptr;
  if (Codec == "h264") Table = &H264;
  if (Codec == "hevc") Table = &Hevc;
  if (Codec == "mpeg4") Table = Profile == "Simple Profile" ? &Mpeg4Simple : &Mpeg4AdvancedSimple;
  if (Codec == "mpeg2video") Table = &Mpeg2;
  if (!Table || !Table->count(Level)) return std::nullopt;
  return Table->at(Level);
}

double Rate(const std::string& Fraction) {
  size_t Slash = Fraction.find('/');
  if (Slash == std::string::npos) return std::atof(Fraction.c_str());
  double D = std::atof(Fraction.c_str() + Slash + 1);
  return D > 0 ? std::atof(Fraction.substr(0, Slash).c_str()) / D : 0;
}

class AllProfiles : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Hub = new TPfDataAdapter(std::string(MEVRANO_BUILD_DIR));
    ASSERT_TRUE(Hub->Loaded) << Hub->LoadErrorText;
    Dir = new TTempFolder;
    // Pictures and sound as cameras and players give them (4:2:0, 44.1 kHz stereo), and sound
    // alone for the profiles that make sound only.
    std::string Av = MakeClip(*Dir, "clip.mkv", "64x48", 2, "-pix_fmt yuv420p -ac 2");
    TRunResult R = RunCommand(
        "ffmpeg -nostdin -v error -y -f lavfi -i sine=frequency=440:duration=2 "
        "-ac 2 " +
        ShellQuote(*Dir / "sound.wav"));
    ASSERT_EQ(R.ExitCode, 0) << R.Err;
    std::set<std::string> Seen;
    for (const TCatalogLine& Line : Hub->DataService->General->Catalogs) {
      if (!Seen.insert(Line.Name).second) continue;
      for (size_t N = 0; N < Line.Catalog->Profiles.size(); ++N) {
        TJob J;
        J.Ref = Line.Name + "/" + std::to_string(N);
        J.Profile = Line.Catalog->Profiles[N].get();
        J.Input = J.Profile->VideoCodecs.empty() ? *Dir / "sound.wav" : Av;
        Jobs.push_back(std::move(J));
      }
    }
    // One mevrano-cli per profile, twice as many at once as there are cores to run on.
    std::atomic<size_t> Next{0};
    auto Work = [&] {
      for (size_t I; (I = Next++) < Jobs.size();) {
        TJob& J = Jobs[I];
        std::string Out = *Dir / ("out" + std::to_string(I));
        fs::create_directories(Out);
        J.Result = RunCommand(ShellQuote(CliPath()) + " --profile " + ShellQuote(J.Ref) +
                              " --output " + ShellQuote(Out) + " " + ShellQuote(J.Input));
        std::istringstream In(J.Result.Out);
        for (std::string L; std::getline(In, L);)
          if (L.rfind("OK\t", 0) == 0) J.Output = L.substr(L.rfind('\t') + 1);
        if (!J.Output.empty()) J.Facts = ProbeFile(J.Output);
      }
    };
    std::vector<std::thread> Threads;
    cpu_set_t Cpus;
    CPU_ZERO(&Cpus);
    unsigned Count = sched_getaffinity(0, sizeof Cpus, &Cpus) == 0 ? CPU_COUNT(&Cpus) : 2;
    Count = std::max(2u, 2 * Count);  // start-up and probing overlap the encoders
    // And no more than the memory holds: an HD encoder under a sanitizer takes over a gigabyte,
    // and the other test programs run beside this one.
    const uint64_t PerConversion = (SanitizedBuild ? 2048ull : 512ull) << 20;
    if (const uint64_t Free = CurrentMachineShare().AvailableBytes; Free > 0)
      Count = static_cast<unsigned>(std::clamp<uint64_t>(Free / 2 / PerConversion, 2, Count));
    for (unsigned T = 0; T < Count; ++T) Threads.emplace_back(Work);
    for (auto& T : Threads) T.join();
  }
  static void TearDownTestSuite() {
    delete Dir;
    delete Hub;
    Jobs.clear();
  }

  void ExpectItsCodecs();
  static void ExpectCodecs(const TJob& J);
  void ExpectIphoneLimits();
  void ExpectHonestTags();
  void ExpectColourTags();

  static TPfDataAdapter* Hub;
  static TTempFolder* Dir;
  static std::vector<TJob> Jobs;
};

TPfDataAdapter* AllProfiles::Hub = nullptr;
TTempFolder* AllProfiles::Dir = nullptr;
std::vector<TJob> AllProfiles::Jobs;

}  // namespace

// ctest runs every test in a process of its own, so both checks share one test and one round of
// conversions.
TEST_F(AllProfiles, EachConvertsWithItsDefaultsAndIphoneProfilesPlayOnTheirGeneration) {
  ExpectItsCodecs();
  ExpectIphoneLimits();
  ExpectHonestTags();
  ExpectColourTags();
}

void AllProfiles::ExpectItsCodecs() {
  EXPECT_GE(Jobs.size(), 30u);
  for (const TJob& J : Jobs) ExpectCodecs(J);
}

void AllProfiles::ExpectCodecs(const TJob& J) {
  {
    const TProfile& P = *J.Profile;
    SCOPED_TRACE(J.Ref + " " + P.FullName);
    ASSERT_EQ(J.Result.ExitCode, 0) << J.Result.Out << J.Result.Err;
    ASSERT_FALSE(J.Output.empty()) << J.Result.Out;
    ASSERT_FALSE(J.Facts.empty()) << "ffprobe refuses " << J.Output;
    EXPECT_EQ(fs::path(J.Output).extension().string(), "." + P.DefaultExt);
    const std::string Ext = P.DefaultExt;
    if (const TVideoCodc* V = DefaultVideo(P)) {
      ASSERT_TRUE(J.Facts.count("video.codec_name")) << "no video in " << J.Output;
      // Flash outputs take the container's own video encoder.
      if (Ext != "flv" && Ext != "swf")
        EXPECT_EQ(J.Facts.at("video.codec_name"), CodecOfEncoder(V->Codec));
      EXPECT_GT(Rate(J.Facts.at("video.r_frame_rate")), 0);
    }
    if (const TAudioCodc* A = DefaultAudio(P)) {
      ASSERT_TRUE(J.Facts.count("audio.codec_name")) << "no sound in " << J.Output;
      // RealMedia outputs take the container's own audio encoder.
      if (Ext != "rm") EXPECT_EQ(J.Facts.at("audio.codec_name"), CodecOfEncoder(A->Codec));
    }
    // The MP4 family starts playing while it arrives: its index comes before the media.
    const std::string Format = J.Facts.at("format.format_name");
    if (Format.find("mp4") != std::string::npos || Format.find("mov") != std::string::npos) {
      const std::vector<std::string> Boxes = TopLevelBoxes(J.Output);
      const auto Moov = std::find(Boxes.begin(), Boxes.end(), "moov");
      const auto Mdat = std::find(Boxes.begin(), Boxes.end(), "mdat");
      ASSERT_NE(Moov, Boxes.end()) << J.Output;
      EXPECT_LT(Moov - Boxes.begin(), Mdat - Boxes.begin()) << "moov after mdat in " << J.Output;
    }
    // The whole clip arrives (SWF files state no duration).
    auto D = J.Facts.find("format.duration");
    if (D != J.Facts.end() && D->second != "N/A")
      EXPECT_NEAR(std::atof(D->second.c_str()), 2.0, 0.35) << J.Output;
    else
      EXPECT_EQ(Ext, "swf") << "no duration in " << J.Output;
  }
}

void AllProfiles::ExpectIphoneLimits() {
  struct TLimit {
    std::string Codec;
    std::set<std::string> Profiles;  // as ffprobe names them
    int MaxLevel;                    // ffprobe's level figure; 0: not checked
    int MaxWidth, MaxHeight;
  };
  const std::set<std::string> UpToBaseline = {"Constrained Baseline", "Baseline"};
  const std::set<std::string> UpToMain = {"Constrained Baseline", "Baseline", "Main"};
  const std::set<std::string> UpToHigh = {"Constrained Baseline", "Baseline", "Main", "High"};
  // Keyed by the generation the profile's name gives.
  auto LimitFor = [&](const std::string& FullName) -> TLimit {
    if (FullName.find("iPhone/iPhone3G/iPhone3GS") != std::string::npos)
      return {"h264", UpToBaseline, 30, 640, 480};
    if (FullName.find("iPhone4/iPhone4S") != std::string::npos)
      return {"h264", UpToMain, 31, 1280, 720};
    if (FullName.find("HEVC") != std::string::npos) return {"hevc", {"Main"}, 123, 1920, 1080};
    if (FullName.find("MPEG-4") != std::string::npos)
      return {"mpeg4", {"Simple Profile"}, 0, 640, 480};
    return {"h264", UpToHigh, 41, 1920, 1080};  // iPhone 4S and later
  };
  int Checked = 0;
  for (const TJob& J : Jobs) {
    if (J.Ref.rfind("iphone/", 0) != 0) continue;
    SCOPED_TRACE(J.Ref + " " + J.Profile->FullName);
    ++Checked;
    EXPECT_FALSE(J.Facts.empty()) << J.Result.Err;
    const TLimit L = LimitFor(J.Profile->FullName);
    TFacts F{J.Facts};
    EXPECT_NE(F.at("format.format_name").find("mp4"), std::string::npos);
    EXPECT_EQ(F.at("video.codec_name"), L.Codec);
    EXPECT_TRUE(L.Profiles.count(F.at("video.profile"))) << F.at("video.profile");
    if (L.MaxLevel) EXPECT_LE(std::atoi(F.at("video.level").c_str()), L.MaxLevel);
    EXPECT_EQ(F.at("video.pix_fmt"), "yuv420p");
    EXPECT_LE(std::atoi(F.at("video.width").c_str()), L.MaxWidth);
    EXPECT_LE(std::atoi(F.at("video.height").c_str()), L.MaxHeight);
    EXPECT_LE(Rate(F.at("video.r_frame_rate")), 30.0);
    if (L.Codec == "hevc") EXPECT_EQ(F.at("video.codec_tag_string"), "hvc1");
    EXPECT_EQ(F.at("audio.codec_name"), "aac");
    EXPECT_EQ(F.at("audio.profile"), "LC");
    EXPECT_LE(std::atoi(F.at("audio.channels").c_str()), 2);
    const std::string SampleRate = F.at("audio.sample_rate");
    EXPECT_TRUE(SampleRate == "44100" || SampleRate == "48000") << SampleRate;
  }
  EXPECT_GE(Checked, 5);
}

// Every output that carries a profile-and-level tag keeps within it: its frame size and rate.
void AllProfiles::ExpectHonestTags() {
  int Tagged = 0;
  for (const TJob& J : Jobs) {
    TFacts F{J.Facts};
    const std::string Codec = F.at("video.codec_name");
    const std::string Profile = F.at("video.profile");
    if (Codec.empty() || Profile.empty() || Profile == "unknown") continue;
    const int Level = std::atoi(F.at("video.level").c_str());
    const int W = std::atoi(F.at("video.width").c_str());
    const int H = std::atoi(F.at("video.height").c_str());
    const double PerSec = Rate(F.at("video.r_frame_rate"));
    const bool Samples = Codec == "hevc" || Codec == "mpeg2video";
    const double Picture = Samples ? 1.0 * W * H : 1.0 * ((W + 15) / 16) * ((H + 15) / 16);
    SCOPED_TRACE(J.Ref + " " + Codec + " " + Profile + " level " + std::to_string(Level) + " " +
                 std::to_string(W) + "x" + std::to_string(H));
    const std::optional<TLevelLimit> L = LevelLimit(Codec, Profile, Level);
    if (Codec == "vp8" || Codec == "vp9") continue;  // their profiles are tools, not sizes
    ASSERT_TRUE(L.has_value()) << "a level this check does not know";
    ++Tagged;
    EXPECT_LE(Picture, L->Picture);
    EXPECT_LE(Picture * PerSec, L->PerSecond * 1.001);
  }
  EXPECT_GE(Tagged, 20);
}

// Every output that can state its colours states those of its pictures: the clip is untagged
// SD, so BT.601 (under either of its tags) with limited range, whatever size the output has.
void AllProfiles::ExpectColourTags() {
  int Stated = 0;
  for (const TJob& J : Jobs) {
    TFacts F{J.Facts};
    const std::string Codec = F.at("video.codec_name");
    if (Codec.empty()) continue;
    const std::string Format = F.at("format.format_name");
    const bool Can = Codec == "h264" || Codec == "hevc" || Codec == "mpeg2video" ||
                     Codec == "vp9" || Format.find("mp4") != std::string::npos ||
                     Format.find("matroska") != std::string::npos;
    SCOPED_TRACE(J.Ref + " " + Codec + " in " + Format);
    const std::string Transfer = F.at("video.color_transfer");
    EXPECT_TRUE(Transfer != "smpte2084" && Transfer != "arib-std-b67") << Transfer;
    // 3GP shares the MP4 demuxer's name but cannot carry the tags.
    if (!Can || J.Output.size() < 4 || J.Output.substr(J.Output.size() - 4) == ".3gp") continue;
    ++Stated;
    const std::string Matrix = F.at("video.color_space");
    EXPECT_TRUE(Matrix == "smpte170m" || Matrix == "bt470bg") << Matrix;
    EXPECT_EQ(F.at("video.color_range"), "tv");
  }
  EXPECT_GE(Stated, 15);
}
