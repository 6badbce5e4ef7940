// The catalogue users get: the Profile/ folder the build puts beside the program. These tests
// catch an edit of the shipped files that would load badly or offer a choice the program cannot
// use. (That every encoder named exists in the linked FFmpeg is checked with the conversion
// tests, which link both.)

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "catalogue/CommaText.h"
#include "catalogue/TextLanguage.h"
#include "catalogue/UnitPfDataService.h"

namespace fs = std::filesystem;

namespace {

// Loaded once: every test reads the same tree, and nothing changes it after loading.
class ShippedCatalogue : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    Service = new TPfDataService();  // the working folder, i.e. the build folder
    Loaded = Service->LoadCatalogue("Profile/", "general.xml");
  }
  static void TearDownTestSuite() {
    delete Service;
    Service = nullptr;
  }

  static const TGeneral& General() { return *Service->General; }

  // Calls Visit for every profile of every catalogue, with the catalogue it was listed in.
  static void ForEachProfile(
      const std::function<void(const TProfileAdp&, const TProfile&)>& Visit) {
    for (const TCatalogLine& Line : General().Catalogs)
      for (const auto& P : Line.Catalog->Profiles) Visit(*Line.Catalog, *P);
  }

  static std::string Where(const TProfileAdp& Cat, const TProfile& P) {
    return Cat.Name + "/" + P.FullName + " (" + P.UniqueId + ")";
  }

  static TPfDataService* Service;
  static bool Loaded;
};

TPfDataService* ShippedCatalogue::Service = nullptr;
bool ShippedCatalogue::Loaded = false;

// Kilobits of a bit-rate text of the form "<digits>K", or -1 when it is not of that form.
long Kbits(const std::string& Text) {
  if (Text.size() < 2 || Text.back() != 'K') return -1;
  const std::string Digits = Text.substr(0, Text.size() - 1);
  if (!std::all_of(Digits.begin(), Digits.end(),
                   [](unsigned char C) { return std::isdigit(C) != 0; }))
    return -1;
  return std::stol(Digits);
}

bool Contains(const TStringList& List, const std::string& Value) {
  return std::find(List.begin(), List.end(), Value) != List.end();
}

// Width and height of "WxH"; false for anything else.
bool SplitSize(const std::string& Size, int& W, int& H) {
  char X = 0;
  std::istringstream In(Size);
  return static_cast<bool>(In >> W >> X >> H) && X == 'x' && In.peek() == EOF;
}

TEST_F(ShippedCatalogue, LoadsCompletelyWithEnoughCataloguesAndProfiles) {
  ASSERT_TRUE(Loaded) << Service->LastErrorText();
  // a broken shipped file would only be left out, so "loaded" alone does not say it is whole
  for (const TSkippedFile& File : Service->SkippedFiles()) ADD_FAILURE() << File.Text();
  // and every element and attribute of the shipped files is one the loader knows
  for (const TLoadWarning& Warning : Service->Warnings()) ADD_FAILURE() << Warning.Text();
  EXPECT_GE(General().Catalogs.size(), 5u);
  std::size_t Profiles = 0;
  std::set<std::string> Names;
  for (const TCatalogLine& Line : General().Catalogs) {
    const TProfileAdp& Cat = *Line.Catalog;
    EXPECT_TRUE(Names.insert(Cat.Name).second) << "catalogue name twice: " << Cat.Name;
    EXPECT_FALSE(Cat.Profiles.empty()) << Cat.Name;
    Profiles += Cat.Profiles.size();
    // The floating window splits "name,icon,viewname" by the comma-text rule and draws the
    // icon by number from a list of nine: a blank or comma in a name would cut the display name.
    const std::vector<std::string> Parts =
        ParseCommaText(Cat.Name + "," + Cat.Icon + "," + Cat.ViewName);
    EXPECT_EQ(Parts, (std::vector<std::string>{Cat.Name, Cat.Icon, Cat.ViewName})) << Cat.Name;
    EXPECT_TRUE(Cat.Icon.size() == 1 && Cat.Icon[0] >= '0' && Cat.Icon[0] <= '8')
        << Cat.Name << " icon " << Cat.Icon;
  }
  EXPECT_GE(Profiles, 30u);
}

// What the profile set must offer: by output extension, the encoder of the default video choice
// (empty: no video) and of the default audio choice, and the default frame size ("" = any).
struct TRequired {
  const char* Ext;
  const char* VideoEncoder;
  const char* AudioEncoder;
  const char* Size;
  const char* ProfileName;  // "" = any
};

const TRequired RequiredProfiles[] = {
    {"mp4", "libx264", "aac", "480x320", ""},  // first iPhones
    {"mp4", "libx264", "aac", "960x640", ""},  // iPhone 4/4S
    {"mp4", "libx264", "aac", "1280x720", ""},
    {"mp4", "libx264", "aac", "1920x1080", ""},
    {"mp4", "mpeg4", "aac", "", ""},             // older phones
    {"mp4", "libx265", "aac", "1920x1080", ""},  // recent iPhones
    {"m4r", "", "aac", "", ""},
    {"m4a", "", "aac", "", ""},
    {"mp3", "", "libmp3lame", "", ""},
    {"avi", "mpeg4", "libmp3lame", "", "DivX"},
    {"avi", "libxvid", "libmp3lame", "", ""},
    {"mpg", "mpeg1video", "mp2", "", "MPEG-1"},
    {"mpg", "mpeg2video", "", "", "MPEG-2"},
    {"vcd", "mpeg1video", "mp2", "", ""},
    {"svcd", "mpeg2video", "mp2", "", ""},
    {"dvd", "mpeg2video", "ac3", "", ""},
    {"flv", "flv", "", "", ""},
    {"swf", "flv", "libmp3lame", "", ""},
    {"rm", "rv10", "", "", ""},
    {"wmv", "wmv2", "wmav2", "", ""},
    {"mkv", "libx264", "", "", ""},
    {"mov", "libx264", "aac", "", ""},
    {"3gp", "h263", "aac", "", ""},
    {"webm", "libvpx", "", "", ""},
    {"aac", "", "aac", "", ""},
    {"ac3", "", "ac3", "", ""},
    {"wav", "", "pcm_s16le", "", ""},
    {"ogg", "", "libvorbis", "", ""},
    {"wma", "", "wmav2", "", ""},
    {"mp2", "", "mp2", "", ""},
    {"flac", "", "flac", "", ""},
};

const TVideoCodc* DefaultVideo(const TProfile& P) {
  for (const auto& V : P.VideoCodecs)
    if (V->Name == P.DefaultVideoCodec) return V.get();
  return nullptr;
}

const TAudioCodc* DefaultAudio(const TProfile& P) {
  for (const auto& A : P.AudioCodecs)
    if (A->Name == P.DefaultAudioCodec) return A.get();
  return nullptr;
}

TEST_F(ShippedCatalogue, OffersTheRequiredFormats) {
  ASSERT_TRUE(Loaded) << Service->LastErrorText();
  for (const TRequired& R : RequiredProfiles) {
    bool Found = false;
    ForEachProfile([&](const TProfileAdp&, const TProfile& P) {
      const TVideoCodc* V = DefaultVideo(P);
      const TAudioCodc* A = DefaultAudio(P);
      Found = Found || (P.DefaultExt == R.Ext && (V ? V->Codec : "") == R.VideoEncoder &&
                        (*R.AudioEncoder == 0 || (A && A->Codec == R.AudioEncoder)) &&
                        (*R.Size == 0 || (V && V->Size == R.Size)) &&
                        (*R.ProfileName == 0 || P.Name == R.ProfileName));
    });
    EXPECT_TRUE(Found) << "no profile with ." << R.Ext << " video '" << R.VideoEncoder
                       << "' audio '" << R.AudioEncoder << "' size '" << R.Size << "' name '"
                       << R.ProfileName << "'";
  }
}

// Every value a choice starts with is one the user can also pick again, and the defaults name
// real entries; bit-rate lists rise, because the quick panel takes the first as "low" and the
// last as "high".
TEST_F(ShippedCatalogue, EveryChoiceListHoldsItsValueAndBitRatesRise) {
  ASSERT_TRUE(Loaded) << Service->LastErrorText();
  auto CheckPairs = [](const std::string& What, const TOptStringList& Items,
                       const TOptStringList& Data, const std::string& Value) {
    if (!Items && !Data) return;
    ASSERT_TRUE(Items && Data) << What << ": captions without values or the reverse";
    ASSERT_EQ(Items->size(), Data->size()) << What;
    EXPECT_TRUE(Contains(*Data, Value)) << What << ": '" << Value << "' not offered";
  };
  auto CheckBitrates = [](const std::string& What, const TOptStringList& Items,
                          const std::string& Value) {
    if (!Items) return;
    ASSERT_FALSE(Items->empty()) << What;
    EXPECT_TRUE(Contains(*Items, Value)) << What << ": bit rate '" << Value << "' not offered";
    long Last = -1;
    for (const std::string& B : *Items) {
      const long K = Kbits(B);
      EXPECT_GT(K, 0) << What << ": '" << B << "' is not <digits>K";
      EXPECT_GT(K, Last) << What << ": bit rates not rising at " << B;
      Last = K;
    }
  };
  ForEachProfile([&](const TProfileAdp& Cat, const TProfile& P) {
    const std::string Here = Where(Cat, P);
    EXPECT_TRUE(Contains(P.ExtNames, P.DefaultExt)) << Here;
    EXPECT_EQ(P.VideoCodecs.empty(), DefaultVideo(P) == nullptr) << Here << " video default";
    EXPECT_NE(DefaultAudio(P), nullptr) << Here << " audio default";
    for (const auto& V : P.VideoCodecs) {
      const std::string What = Here + " video " + V->Name;
      CheckPairs(What + " size", V->SizeItems, V->SizeData, V->Size);
      CheckPairs(What + " frame rate", V->FrameRateItems, V->FrameRateData, V->FrameRate);
      CheckPairs(What + " zoom", V->ZoomItems, V->ZoomData, V->DefaultZoom);
      CheckPairs(What + " aspect", V->AspectItems, V->AspectData, V->DefaultAspect);
      CheckBitrates(What, V->BitrateItems, V->Bitrate);
      int W = 0, H = 0;
      EXPECT_TRUE(V->Size == "ignore_me" || (SplitSize(V->Size, W, H) && W % 2 == 0 && H % 2 == 0))
          << What << ": size " << V->Size;
      if (V->SizeData)
        for (const std::string& S : *V->SizeData)
          EXPECT_TRUE(S == "ignore_me" || (SplitSize(S, W, H) && W % 2 == 0 && H % 2 == 0))
              << What << ": size choice " << S;
    }
    for (const auto& A : P.AudioCodecs) {
      const std::string What = Here + " audio " + A->Name;
      CheckBitrates(What, A->BitrateItems, A->Bitrate);
      CheckPairs(What + " channels", A->ChannelItems, A->ChannelData, A->Channels);
      ASSERT_TRUE(A->SampleRateItems.has_value()) << What;
      EXPECT_TRUE(Contains(*A->SampleRateItems, A->SampleRate)) << What << " sample rate";
      EXPECT_TRUE(A->Channels == "1" || A->Channels == "2") << What << " channels";
    }
  });
}

// The task options single out some names: a profile named "MPEG-1" or "MPEG-2" runs at 25
// frames a second, and a video choice named "NTSC" or "PAL" picks the disc
// norm. A disc profile must therefore carry neither MPEG name (NTSC discs need 29.97), its two
// norms must have the target's picture sizes, and a frame rate we offer must be the one used.
TEST_F(ShippedCatalogue, DiscAndFrameRateRulesAreNotContradicted) {
  ASSERT_TRUE(Loaded) << Service->LastErrorText();
  struct TDisc {
    const char* Ext;
    const char* Ntsc;
    const char* Pal;
  };
  const TDisc Discs[] = {
      {"vcd", "352x240", "352x288"}, {"svcd", "480x480", "480x576"}, {"dvd", "720x480", "720x576"}};
  for (const TDisc& D : Discs) {
    int Seen = 0;
    ForEachProfile([&](const TProfileAdp& Cat, const TProfile& P) {
      if (P.DefaultExt != D.Ext) return;
      ++Seen;
      const std::string Here = Where(Cat, P);
      EXPECT_NE(P.Name, "MPEG-1") << Here;
      EXPECT_NE(P.Name, "MPEG-2") << Here;
      std::set<std::string> Norms;
      for (const auto& V : P.VideoCodecs) {
        Norms.insert(V->Name);
        if (V->Name == "NTSC") {
          EXPECT_EQ(V->Size, D.Ntsc) << Here;
          EXPECT_EQ(V->FrameRate, "30000/1001") << Here;
        } else if (V->Name == "PAL") {
          EXPECT_EQ(V->Size, D.Pal) << Here;
          EXPECT_EQ(V->FrameRate, "25") << Here;
        }
      }
      EXPECT_EQ(Norms, (std::set<std::string>{"NTSC", "PAL"})) << Here;
    });
    EXPECT_GT(Seen, 0) << "no ." << D.Ext << " profile";
  }
  ForEachProfile([&](const TProfileAdp& Cat, const TProfile& P) {
    for (const auto& V : P.VideoCodecs) {
      std::string Forced;
      if (P.Name == "MPEG-1" || P.Name == "MPEG-2") Forced = "25";
      if (Forced.empty() || !V->FrameRateData) continue;
      EXPECT_EQ(*V->FrameRateData, TStringList{Forced})
          << Where(Cat, P) << " " << V->Name << " offers frame rates the program overrides";
    }
  });
}

// iPhone video profiles stay inside what the phones play: AAC-LC stereo at 44.1 or 48 kHz and at
// most 160 kbit/s, pictures no larger than 1920x1080.
TEST_F(ShippedCatalogue, IphoneVideoProfilesStayWithinThePhonesLimits) {
  ASSERT_TRUE(Loaded) << Service->LastErrorText();
  const TProfileAdp* Iphone = General().FindCatalog("iphone");
  ASSERT_NE(Iphone, nullptr);
  for (const auto& P : Iphone->Profiles) {
    const std::string Here = Where(*Iphone, *P);
    ASSERT_FALSE(P->VideoCodecs.empty()) << Here;
    for (const auto& A : P->AudioCodecs) {
      EXPECT_EQ(A->Codec, "aac") << Here;
      EXPECT_EQ(A->Channels, "2") << Here;
      ASSERT_TRUE(A->BitrateItems && A->SampleRateItems) << Here;
      for (const std::string& B : *A->BitrateItems) EXPECT_LE(Kbits(B), 160) << Here;
      for (const std::string& R : *A->SampleRateItems)
        EXPECT_TRUE(R == "44100" || R == "48000") << Here << " " << R;
    }
    for (const auto& V : P->VideoCodecs) {
      ASSERT_TRUE(V->SizeData) << Here;
      for (const std::string& S : *V->SizeData) {
        int W = 0, H = 0;
        ASSERT_TRUE(SplitSize(S, W, H)) << Here << " " << S;  // no "keep the source's size"
        EXPECT_LE(W * H, 1920 * 1080) << Here << " " << S;
      }
    }
  }
}

// True when Text is well-formed UTF-8 without the replacement character, i.e. the loader
// turned the file's own encoding into ours rather than passing bytes through or guessing.
bool CleanUtf8(const std::string& Text) {
  for (std::size_t I = 0; I < Text.size();) {
    const unsigned char C = Text[I];
    const int Len = C < 0x80 ? 1 : (C >> 5) == 6 ? 2 : (C >> 4) == 14 ? 3 : (C >> 3) == 30 ? 4 : 0;
    if (Len == 0 || I + Len > Text.size()) return false;
    for (int K = 1; K < Len; ++K)
      if ((static_cast<unsigned char>(Text[I + K]) >> 6) != 2) return false;
    if (Text.compare(I, Len, "\xEF\xBF\xBD") == 0) return false;
    I += Len;
  }
  return true;
}

// One shipped profile is written in GB2312 (the others in UTF-8) to show users that either works.
TEST_F(ShippedCatalogue, TextsOfEveryFileEncodingArriveAsUtf8) {
  ASSERT_TRUE(Loaded) << Service->LastErrorText();
  bool SawGb2312File = false;
  ForEachProfile([&](const TProfileAdp& Cat, const TProfile& P) {
    EXPECT_TRUE(CleanUtf8(P.FullName) && CleanUtf8(P.Description)) << Where(Cat, P);
    if (P.UniqueId == "audio.mp3") {
      SawGb2312File = true;
      EXPECT_EQ(P.FullName, "MP3 音频");
    }
  });
  for (const TCatalogLine& Line : General().Catalogs)
    EXPECT_TRUE(CleanUtf8(Line.Catalog->ViewName)) << Line.Name;
  EXPECT_TRUE(SawGb2312File);
}

// The program reads the copy beside it; a stale copy would test (and ship) old files.
TEST_F(ShippedCatalogue, BuildFolderCopyMatchesTheSources) {
  const fs::path Source = fs::path(MEVRANO_SOURCE_DIR) / "data" / "Profile";
  const fs::path Copy = fs::current_path() / "Profile";
  auto Read = [](const fs::path& F) {
    std::ifstream In(F, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(In), {});
  };
  int Files = 0;
  for (const auto& E : fs::recursive_directory_iterator(Source)) {
    if (!E.is_regular_file()) continue;
    ++Files;
    const fs::path Rel = fs::relative(E.path(), Source);
    ASSERT_TRUE(fs::exists(Copy / Rel)) << Rel << " not copied; build the mevrano_data target";
    EXPECT_TRUE(Read(E.path()) == Read(Copy / Rel)) << Rel << " is stale; rebuild";
  }
  EXPECT_GT(Files, 30);
}

}  // namespace

namespace {

bool HasHan(const std::string& Utf8) {
  // Every CJK ideograph is three bytes in UTF-8, the first of them 0xE3 to 0xE9.
  for (unsigned char C : Utf8)
    if (C >= 0xE3 && C <= 0xE9) return true;
  return false;
}

TEST_F(ShippedCatalogue, EveryDisplayTextHasAnEnglishForm) {
  ASSERT_TRUE(Loaded) << Service->LastErrorText();
  SetCatalogueLanguage(TTextLanguage::English);
  for (const TCatalogLine& Line : General().Catalogs) {
    const std::string& Name = Line.Catalog->DisplayViewName();
    EXPECT_FALSE(HasHan(Name)) << Line.Catalog->Name << ": " << Name;
  }
  ForEachProfile([](const TProfileAdp& Cat, const TProfile& P) {
    EXPECT_FALSE(P.FullNameEn.empty() || HasHan(P.DisplayFullName())) << Where(Cat, P);
    EXPECT_FALSE(P.DescriptionEn.empty() || HasHan(P.DisplayDescription())) << Where(Cat, P);
    const auto CheckCaptions = [&](const TOptStringList& Items) {
      if (!Items) return;
      for (const std::string& Caption : *Items)
        EXPECT_FALSE(HasHan(CaptionInCatalogueLanguage(Caption)))
            << Where(Cat, P) << ": " << Caption;
    };
    for (const auto& V : P.VideoCodecs)
      for (const TOptStringList* Items : {&V->SizeItems, &V->BitrateItems, &V->FrameRateItems,
                                          &V->ZoomItems, &V->AspectItems, &V->LevelItems})
        CheckCaptions(*Items);
    for (const auto& A : P.AudioCodecs)
      for (const TOptStringList* Items : {&A->SampleRateItems, &A->BitrateItems, &A->ChannelItems,
                                          &A->CbrOrVbrItems, &A->VbrQualityItems})
        CheckCaptions(*Items);
  });
  SetCatalogueLanguage(TTextLanguage::Chinese);
}

}  // namespace
