// What the user sees of a source is what its outputs get: the thumbnail and the player's screen
// show an HDR source (10-bit HEVC, BT.2020 with HLG or PQ) tone-mapped as FFmpeg's own chain
// does it, and an SDR source in the matrix its tags name.

#include <gtest/gtest.h>

#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/FFDecoder.h"
#include "engine/FFPlayer.h"
#include "engine/StringFormat.h"
#include "support_media.h"

using namespace EngineMedia;

namespace {
constexpr int W = 96, H = 64;

class TScreen : public TDisplaySink {
 public:
  TScreen(int Width = W, int Height = H) : FWidth(Width), FHeight(Height) {}
  void ScreenSize(int& Width, int& Height) override {
    Width = FWidth;
    Height = FHeight;
  }
  void ShowPicture(const TBitmap24&, const TDisplayRect&) override {}

 private:
  int FWidth, FHeight;
};

struct TSource {
  const char* Name;
  const char* Encode;     // ffmpeg arguments after the bars
  const char* Reference;  // how FFmpeg itself makes RGB of it
};

const TSource Sources[] = {
    {"hlg",
     "-c:v libx265 -x265-params log-level=error -pix_fmt yuv420p10le "
     "-color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc",
     "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
     "zscale=t=bt709:m=bt709:r=tv,format=yuv420p,"},
    {"pq",
     "-c:v libx265 -x265-params log-level=error -pix_fmt yuv420p10le "
     "-color_primaries bt2020 -color_trc smpte2084 -colorspace bt2020nc",
     "zscale=t=linear:npl=100,format=gbrpf32le,zscale=p=bt709,tonemap=tonemap=hable:desat=0,"
     "zscale=t=bt709:m=bt709:r=tv,format=yuv420p,"},
    // Tagged BT.709 at a size players would take for BT.601 untagged.
    {"bt709",
     "-c:v libx264 -qp 0 -pix_fmt yuv420p -color_primaries bt709 -color_trc bt709 "
     "-colorspace bt709",
     ""},
};

// Mean difference per colour sample of a picture against FFmpeg's RGB of the same picture (of
// its top left RefW x RefH when the reference is smaller).
double MeanDifference(const TBitmap24& Picture, const std::string& Reference, int RefW = W,
                      int RefH = H, int PicW = W, int PicH = H) {
  if (Picture.Width != PicW || Picture.Height != PicH ||
      Reference.size() < size_t(RefW) * RefH * 3)
    return 255;
  double Sum = 0;
  for (int Y = 0; Y < RefH; ++Y)
    for (int X = 0; X < RefW * 3; ++X)
      Sum += std::abs(Picture.Row(Y)[X] - static_cast<uint8_t>(Reference[Y * RefW * 3 + X]));
  return Sum / (RefW * RefH * 3);
}
}  // namespace

TEST(ShownColours, ThumbnailAndScreenShowWhatTheOutputGets) {
  PrepareEngine();
  for (const TSource& S : Sources) {
    SCOPED_TRACE(S.Name);
    // Still bars, so that the last picture shown equals the first.
    const std::string File = Clip(
        std::string("colour-bars-") + S.Name + ".mkv",
        Fmt("-f lavfi -i smptebars=size=%dx%d:rate=25:duration=0.4 ", W, H) + S.Encode + " OUT");
    ASSERT_FALSE(File.empty());
    const std::string Reference =
        EngineMedia::Run("ffmpeg -nostdin -v error -i " + Quote(File) + " -frames:v 1 -vf " +
                         Quote(std::string(S.Reference) + "format=rgb24") + " -f rawvideo -");

    TFFDecoder Decoder;
    ASSERT_TRUE(Decoder.LoadFile(File)) << Decoder.LastErrorText();
    ASSERT_TRUE(Decoder.DecodeFrame()) << Decoder.LastErrorText();
    TBitmap24 Thumbnail;
    ASSERT_TRUE(Decoder.CopyFrameToBitmap(Thumbnail)) << Decoder.LastErrorText();
    EXPECT_LT(MeanDifference(Thumbnail, Reference), 2.5);

    TFFPlayer Player;
    ASSERT_TRUE(Player.LoadLibraries("LibAV")) << Player.LastErrorText();
    TScreen Screen;
    ASSERT_TRUE(Player.OpenMedia(File, &Screen, false)) << Player.LastErrorText();
    ASSERT_TRUE(PumpUntil([&] { return Player.PlayState() == TPlayState::psEnd; }));
    EXPECT_LT(MeanDifference(Player.CurrentFrameBitmap(), Reference), 2.5);
    Player.StopPlayback();
  }
}

// zimg works only on whole chroma samples: an HDR picture of odd width and height is still
// shown, at its own size, tone-mapped as FFmpeg's chain does it.
TEST(ShownColours, OddSizedHdrPicturesAreShownToneMapped) {
  PrepareEngine();
  constexpr int OddW = 65, OddH = 47;
  const std::string File =
      Clip("colour-bars-pq-odd.mkv",
           Fmt("-f lavfi -i smptebars=size=%dx%d:rate=25:duration=0.4 -vf format=yuv420p10le "
               "-c:v ffv1 -color_primaries bt2020 -color_trc smpte2084 -colorspace bt2020nc OUT",
               OddW, OddH));
  ASSERT_FALSE(File.empty());
  // FFmpeg's chain takes the picture padded to even and cut back after.
  const std::string Reference = EngineMedia::Run(
      "ffmpeg -nostdin -v error -i " + Quote(File) + " -frames:v 1 -vf " +
      Quote(Fmt("pad=%d:%d:0:0,", OddW + 1, OddH + 1) + Sources[1].Reference +
            Fmt("crop=%d:%d:0:0:exact=1,format=rgb24", OddW, OddH)) +
      " -f rawvideo -");

  TFFDecoder Decoder;
  ASSERT_TRUE(Decoder.LoadFile(File)) << Decoder.LastErrorText();
  ASSERT_TRUE(Decoder.DecodeFrame()) << Decoder.LastErrorText();
  TBitmap24 Thumbnail;
  ASSERT_TRUE(Decoder.CopyFrameToBitmap(Thumbnail)) << Decoder.LastErrorText();
  EXPECT_LT(MeanDifference(Thumbnail, Reference, OddW, OddH, OddW, OddH), 2.5);

  TFFPlayer Player;
  ASSERT_TRUE(Player.LoadLibraries("LibAV")) << Player.LastErrorText();
  TScreen Screen(OddW, OddH);
  ASSERT_TRUE(Player.OpenMedia(File, &Screen, false)) << Player.LastErrorText();
  ASSERT_TRUE(PumpUntil([&] { return Player.PlayState() == TPlayState::psEnd; }));
  EXPECT_LT(MeanDifference(Player.CurrentFrameBitmap(), Reference, OddW, OddH, OddW, OddH),
            2.5);
  Player.StopPlayback();
}
