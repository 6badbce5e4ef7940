// Pictures are never distorted: a circle drawn round in 16:9, 4:3 and 2.35:1 sources stays round
// as shown (stored width times sample aspect) through every shipped video profile in each zoom
// mode, and DVD and SVCD streams carry only the display aspects their players know.

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "catalogue/UnitPfDataAdapter.h"
#include "support_fixtures.h"

namespace {

struct TSource {
  const char* Name;
  int W, H;
};
// Square pixels, so the circle is round in the source as stored.
const TSource Sources[] = {{"16x9", 640, 360}, {"4x3", 640, 480}, {"2.35x1", 846, 360}};
const char* const Modes[] = {"stretch", "letterbox", "crop"};

struct TJob {
  std::string Ref, Ext, Mode;
  const TSource* Source = nullptr;
  TRunResult Result;
  std::string Output;
  std::map<std::string, std::string> Facts;
  int BoxW = 0, BoxH = 0;  // the circle's stored extent in the first picture
};

double Ratio(const std::string& Text, char Sep) {
  const size_t At = Text.find(Sep);
  if (At == std::string::npos) return 0;
  const double D = std::atof(Text.c_str() + At + 1);
  return D > 0 ? std::atof(Text.substr(0, At).c_str()) / D : 0;
}

// The bounding box of the bright pixels of the first picture, at its stored size.
void MeasureCircle(TJob& J) {
  const int W = std::atoi(J.Facts["video.width"].c_str());
  const int H = std::atoi(J.Facts["video.height"].c_str());
  const TRunResult R = RunCommand("ffmpeg -nostdin -v error -i " + ShellQuote(J.Output) +
                                  " -frames:v 1 -f rawvideo -pix_fmt gray -");
  if (W <= 0 || H <= 0 || R.Out.size() < size_t(W) * H) return;
  int L = W, T = H, Rt = -1, B = -1;
  for (int Y = 0; Y < H; ++Y)
    for (int X = 0; X < W; ++X)
      if (static_cast<uint8_t>(R.Out[size_t(Y) * W + X]) > 128) {
        L = std::min(L, X), Rt = std::max(Rt, X), T = std::min(T, Y), B = std::max(B, Y);
      }
  J.BoxW = Rt - L + 1;
  J.BoxH = B - T + 1;
}

class PictureGeometry : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    Hub = new TPfDataAdapter(std::string(MEVRANO_BUILD_DIR));
    ASSERT_TRUE(Hub->Loaded) << Hub->LoadErrorText;
    Dir = new TTempFolder;
    for (const TSource& S : Sources) {
      const std::string Circle = "geq=lum='if(lt(hypot(X-W/2,Y-H/2),H*0.3),235,16)':cb=128:cr=128";
      const TRunResult R = RunCommand(
          "ffmpeg -nostdin -v error -y -f lavfi -i color=c=black:size=" + std::to_string(S.W) +
          "x" + std::to_string(S.H) + ":rate=25:duration=0.2 -vf " + ShellQuote(Circle) +
          " -c:v mpeg4 -q:v 2 " + ShellQuote(*Dir / (std::string(S.Name) + ".avi")));
      ASSERT_EQ(R.ExitCode, 0) << R.Err;
    }
    std::set<std::string> Seen;
    for (const TCatalogLine& Line : Hub->DataService->General->Catalogs) {
      if (!Seen.insert(Line.Name).second) continue;
      for (size_t N = 0; N < Line.Catalog->Profiles.size(); ++N) {
        const TProfile& P = *Line.Catalog->Profiles[N];
        if (P.VideoCodecs.empty()) continue;
        for (const TSource& S : Sources)
          for (const char* M : Modes) {
            TJob J;
            J.Ref = Line.Name + "/" + std::to_string(N);
            J.Ext = P.DefaultExt;
            J.Mode = M;
            J.Source = &S;
            Jobs.push_back(std::move(J));
          }
      }
    }
    std::atomic<size_t> Next{0};
    auto Work = [&] {
      for (size_t I; (I = Next++) < Jobs.size();) {
        TJob& J = Jobs[I];
        const std::string Out = *Dir / ("out" + std::to_string(I));
        RunCommand("mkdir -p " + ShellQuote(Out));
        J.Result =
            RunCommand(ShellQuote(CliPath()) + " --profile " + ShellQuote(J.Ref) + " --zoom " +
                       J.Mode + " --output " + ShellQuote(Out) + " " +
                       ShellQuote(*Dir / (std::string(J.Source->Name) + ".avi")) + " </dev/null");
        std::istringstream In(J.Result.Out);
        for (std::string L; std::getline(In, L);)
          if (L.rfind("OK\t", 0) == 0) J.Output = L.substr(L.rfind('\t') + 1);
        if (J.Output.empty()) continue;
        J.Facts = ProbeFile(J.Output);
        MeasureCircle(J);
      }
    };
    cpu_set_t Cpus;
    CPU_ZERO(&Cpus);
    unsigned Count = sched_getaffinity(0, sizeof Cpus, &Cpus) == 0 ? CPU_COUNT(&Cpus) : 2;
    std::vector<std::thread> Threads;
    Count = std::max(2u, 2 * Count);  // start-up and probing overlap the encoders
    for (unsigned T = 0; T < Count; ++T) Threads.emplace_back(Work);
    for (auto& T : Threads) T.join();
  }
  static void TearDownTestSuite() {
    delete Dir;
    delete Hub;
    Jobs.clear();
  }
  static TPfDataAdapter* Hub;
  static TTempFolder* Dir;
  static std::vector<TJob> Jobs;
};

TPfDataAdapter* PictureGeometry::Hub = nullptr;
TTempFolder* PictureGeometry::Dir = nullptr;
std::vector<TJob> PictureGeometry::Jobs;

}  // namespace

TEST_F(PictureGeometry, TheCircleStaysRoundAndDiscsCarryOnlyTheirAspects) {
  EXPECT_GE(Jobs.size(), 150u);
  for (TJob& J : Jobs) {
    SCOPED_TRACE(J.Ref + " ." + J.Ext + " " + J.Source->Name + " " + J.Mode + " " + J.Output);
    ASSERT_EQ(J.Result.ExitCode, 0) << J.Result.Out << J.Result.Err;
    ASSERT_GT(J.BoxW, 0) << "no circle in the first picture";
    // A sample aspect of 0:1 or none means square pixels.
    double Sar = Ratio(J.Facts["video.sample_aspect_ratio"], ':');
    if (Sar <= 0) Sar = 1;
    const double Round = J.BoxW * Sar / J.BoxH;
    // 2 %, and one stored pixel of rounding either way on a small picture.
    EXPECT_NEAR(Round, 1.0, 0.02 + 1.5 / J.BoxH) << J.BoxW << "x" << J.BoxH << " SAR " << Sar;
    if (J.Ext == "dvd" || J.Ext == "svcd") {
      const std::string Dar = J.Facts["video.display_aspect_ratio"];
      EXPECT_TRUE(Dar == "4:3" || Dar == "16:9") << Dar;
    }
  }
}
