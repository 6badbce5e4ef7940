#include <cstring>
#include <string>
#include <vector>

#include "catalogue/EntyMediaInfo.h"
#include "conversion/TaskOptions.h"
#include "fuzz/FuzzTargets.h"

namespace {

// Reads the input front to back: texts end at a newline, numbers take their bytes raw (zero when
// the input has run out).
class TFuzzReader {
 public:
  TFuzzReader(const std::uint8_t* Data, std::size_t Size) : FData(Data), FSize(Size) {}

  // The newline is consumed but not returned; an empty line and an exhausted input both give an
  // empty text.
  std::string Text() {
    std::string S;
    while (FPos < FSize && FData[FPos] != '\n') S += static_cast<char>(FData[FPos++]);
    if (FPos < FSize) ++FPos;
    return S;
  }

  template <typename T>
  T Raw() {
    T Value{};
    // FPos never passes FSize, so the subtraction cannot wrap. With 3 bytes left for an 8-byte
    // value, 3 are copied and the rest stay zero.
    std::size_t N = FSize - FPos < sizeof(T) ? FSize - FPos : sizeof(T);
    std::memcpy(&Value, FData + FPos, N);
    FPos += N;
    return Value;
  }

 private:
  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
};

void FillTexts(TFuzzReader& R, TMediaInfo& Item) {
  // The order decides which input line fills which field, so changing it changes what saved inputs
  // mean.
  for (std::string* Field :
       {&Item.FileName, &Item.FilePath, &Item.SourceFrameSize, &Item.OutputExt, &Item.VideoCodecId,
        &Item.FrameSize, &Item.VideoBitrate, &Item.Aspect, &Item.FrameRate, &Item.Zoom,
        &Item.AudioCodecId, &Item.AudioBitrate, &Item.SampleRate, &Item.Channels})
    *Field = R.Text();
}

void FillEffects(TFuzzReader& R, TMediaInfo& Item) {
  // Bits 1 and 4 create the effects, bits 2 and 8 mark them applied. Flags of 5 make both, neither
  // applied, and read 16 and then 32 bytes.
  const auto Flags = R.Raw<std::uint8_t>();
  if (Flags & 1) {
    Item.DurationEft = std::make_unique<TDurationEft>();
    Item.DurationEft->Applied = (Flags & 2) != 0;
    Item.DurationEft->StartTime = R.Raw<std::int64_t>();
    Item.DurationEft->DurationTime = R.Raw<std::int64_t>();
  }
  if (Flags & 4) {
    Item.CropEft = std::make_unique<TCropEft>();
    Item.CropEft->Applied = (Flags & 8) != 0;
    // Raw doubles: NaN, infinities and huge margins included.
    Item.CropEft->LeftPercent = R.Raw<double>();
    Item.CropEft->TopPercent = R.Raw<double>();
    Item.CropEft->RightPercent = R.Raw<double>();
    Item.CropEft->BottomPercent = R.Raw<double>();
  }
}

}  // namespace

int FuzzTaskOptions(const std::uint8_t* Data, std::size_t Size) {
  TFuzzReader R(Data, Size);
  TProfile Profile;
  Profile.Name = R.Text();
  TVideoCodc VideoChoice;
  VideoChoice.Name = R.Text();
  TMediaInfo Item;
  // The item points at these locals, which are declared before it and so outlive it.
  Item.Profile = &Profile;
  Item.VideoCodec = &VideoChoice;
  Item.Volume = 100;
  FillTexts(R, Item);
  FillEffects(R, Item);
  // Some names are taken, so the name rule draws again now and then.
  int Draw = 0;
  TTaskOptionsEnv Env;
  Env.OutputPath = "/out";
  Env.RandomLetters = [&Draw] { return std::string(1, static_cast<char>('a' + Draw++ % 26)); };
  // Free only while Draw is a multiple of three: free before any draw, taken after "a" and "b",
  // free again after "c".
  Env.NameIsFree = [&Draw](const std::string&) { return Draw % 3 == 0; };
  std::vector<std::string> Log;
  Env.Log = [&Log](const std::string& Line) { Log.push_back(Line); };

  const TInputOptions In = BuildInputOptions(Item);
  FuzzCheck(In.InFileName == Item.FilePath, "the input is not the item's file");
  const TOutputOptions Out = BuildOutputOptions(Item, Env);
  FuzzCheck(Out.OutFileName.rfind("/out/", 0) == 0, "the output is not in the output folder");
  // Margins are whole pixel pairs, or -1 (none) when nothing was cropped.
  for (int Crop : {Out.CropTop, Out.CropBottom, Out.CropLeft, Out.CropRight})
    FuzzCheck(Crop == -1 || Crop % 2 == 0, "an odd crop margin");
  return 0;
}
