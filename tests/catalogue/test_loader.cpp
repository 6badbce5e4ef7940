// The catalogue loader against small catalogues written into a temporary working folder.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/TextLanguage.h"
#include "catalogue/UnitPfDataService.h"
#include "catalogue/support_catalogue.h"

namespace {

// Runs TPfDataService over small catalogues written into temporary folders and checks what comes
// back: the model under General, the load's result and last error, the skipped files and the
// warnings. A typical test takes TCatalogueFiles::Basic(), alters its texts with Change or
// ChangeAll, and hands them to Load, which writes them out, loads them and returns the service in
// a TLoad. Tests that need the folder's path, or something other than plain texts in it, make
// their own TTempFolder and service instead. The texts must be final before they are written,
// because the loader reads the files and not the map. A broken index fails the load, while a
// broken profile or codec file leaves Ok true and shows up among the skipped files. The tests at
// the end also switch the catalogue's language, which is state outside the service and has to be
// put back.
struct TLoad {
  std::unique_ptr<TPfDataService> Service;
  bool Ok = false;
  // The references given out here and by FirstProfile point into the service this TLoad owns, so
  // the TLoad must outlive them; tests therefore keep it in a local variable.
  TGeneral& General() const { return *Service->General; }
  // Both at(0) calls throw on an empty list. Ok being true is not enough to call this: when the
  // one profile was skipped, the load still succeeds and Profiles is empty.
  TProfile& FirstProfile() const { return *General().Catalogs.at(0).Catalog->Profiles.at(0); }
};

// The temporary folder object ends with this function, so a test sees just what the load brought
// into memory. AppPath stays usable as text for comparing file names, not as a place to load from
// again.
TLoad Load(const TCatalogueFiles& Files) {
  TTempFolder Dir;
  Files.WriteTo(Dir);
  TLoad L;
  L.Service = std::make_unique<TPfDataService>(Dir.Path());
  L.Ok = L.Service->LoadCatalogue("Profile/", "general.xml");
  return L;
}

// Replaces the one occurrence of From in the named file.
void Change(TCatalogueFiles& C, const std::string& File, const std::string& From,
            const std::string& To) {
  // at() throws for a file name that is not in the map, so a mistyped name cannot quietly add a
  // new file.
  std::string& Text = C.Files.at(File);
  const std::size_t At = Text.find(From);
  // A failed ASSERT leaves this helper but not the calling test, which then goes on with the
  // unchanged text and is already marked as failed. Without the check a From that no longer
  // matches Basic() would go unnoticed and the test would examine the wrong catalogue.
  ASSERT_NE(At, std::string::npos) << From << " not in " << File;
  Text.replace(At, From.size(), To);
}

// Replaces every occurrence of From in the named file (there is at least one).
void ChangeAll(TCatalogueFiles& C, const std::string& File, const std::string& From,
               const std::string& To) {
  std::string& Text = C.Files.at(File);
  ASSERT_NE(Text.find(From), std::string::npos) << From << " not in " << File;
  // The search goes on behind the inserted text, so a To that contains From cannot loop for ever:
  // replacing "a" by "aa" at 0 continues at 2. Replacing all matches matters for element names:
  // "catalog>" hits both the opening and the closing tag, so the XML stays well formed and just
  // the name is wrong.
  for (std::size_t At = Text.find(From); At != std::string::npos;
       At = Text.find(From, At + To.size()))
    Text.replace(At, From.size(), To);
}

// An empty Part is found in any text, so an expected piece in the case tables must not be empty or
// its check says nothing.
bool Contains(const std::string& Text, const std::string& Part) {
  return Text.find(Part) != std::string::npos;
}

TEST(Loader, ReadsTheWholeTreeIntoTheModel) {
  TLoad L = Load(TCatalogueFiles::Basic());
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  // An empty error text belongs to a successful load; later tests rely on this even when files
  // were skipped.
  EXPECT_EQ(L.Service->LastErrorText(), "");
  EXPECT_EQ(L.General().Name, "general.xml");
  ASSERT_EQ(L.General().Catalogs.size(), 1u);
  const TCatalogLine& Line = L.General().Catalogs[0];
  EXPECT_EQ(Line.Name, "apple");
  EXPECT_EQ(Line.Catalog->Icon, "3");
  EXPECT_EQ(Line.Catalog->ViewName, "Apple");
  ASSERT_EQ(Line.Catalog->Profiles.size(), 1u);

  const TProfile& P = L.FirstProfile();
  EXPECT_EQ(P.UniqueId, "p1");
  EXPECT_EQ(P.Name, "MP4");
  EXPECT_EQ(P.FullName, "iPhone MPEG-4");
  EXPECT_EQ(P.Description, "For the iPhone");
  EXPECT_EQ(P.Icon, "1");
  EXPECT_EQ(P.Catalog, "apple");
  // The list comes from the "items" attribute through the comma-text rule, while DefaultExt below
  // is the text inside the same element.
  EXPECT_EQ(P.ExtNames, (TStringList{"mp4", "m4v"}));
  EXPECT_EQ(P.DefaultExt, "mp4");
  EXPECT_EQ(P.DefaultVideoCodec, "H264");
  EXPECT_EQ(P.DefaultAudioCodec, "AAC");
  // Null stands for a profile without a <metadata> element; ProfileShapes covers the other side.
  EXPECT_EQ(P.Metadata, nullptr);

  ASSERT_EQ(P.VideoCodecs.size(), 1u);
  const TVideoCodc& V = *P.VideoCodecs[0];
  EXPECT_EQ(V.Name, "H264");
  EXPECT_EQ(V.Codec, "libx264");
  EXPECT_EQ(V.DefaultZoom, "fit");
  // Items holds the captions and Data the stored values at the same positions, so "Full" at index
  // 1 belongs to "full" at index 1. The default names a stored value, not a caption.
  EXPECT_EQ(*V.ZoomItems, (TStringList{"Fit", "Full"}));
  EXPECT_EQ(*V.ZoomData, (TStringList{"fit", "full"}));
  EXPECT_EQ(V.DefaultAspect, "4:3");
  EXPECT_EQ(*V.AspectData, (TStringList{"4:3", "16:9"}));
  // The values in use of zoom, aspect and level are never filled.
  EXPECT_EQ(V.Zoom, "");
  EXPECT_EQ(V.Aspect, "");
  EXPECT_EQ(V.Level, "");
  // A setting that is absent has no list at all, which differs from a list that is present and
  // empty.
  EXPECT_FALSE(V.LevelItems.has_value());
  EXPECT_FALSE(V.SameQuality);
  EXPECT_FALSE(V.Pass);

  ASSERT_EQ(P.AudioCodecs.size(), 1u);
  const TAudioCodc& A = *P.AudioCodecs[0];
  EXPECT_EQ(A.Name, "AAC");
  EXPECT_EQ(A.Codec, "aac");
  EXPECT_EQ(*A.ChannelItems, (TStringList{"Mono", "Stereo"}));
  EXPECT_EQ(*A.ChannelData, (TStringList{"1", "2"}));
  EXPECT_EQ(A.DefaultChannels, "2");
  // The codec file's one value fills both the default and the value in use here, unlike zoom and
  // aspect above, where the value in use stays empty.
  EXPECT_EQ(A.Channels, "2");
  EXPECT_FALSE(A.CbrOrVbrItems.has_value());
  EXPECT_EQ(A.CbrOrVbr, "");
  EXPECT_EQ(A.VbrQuality, "");
}

// The merge of a profile entry's setting (P) with the codec file's (C), shown on the frame size
// (whose own lists need both "items" and "item_data").
struct TMergeCase {
  // Becomes the last part of the test's name, so it must be unique within the table and made of
  // letters and digits.
  const char* Label;
  const char* EntrySetting;  // child of the profile's codec entry, or ""
  const char* CodecSetting;  // child of the codec element, or ""
  // std::nullopt expects no list at all; an empty list in its place would fail the comparison.
  TOptStringList Items;
  TOptStringList Data;
  const char* Value;
  // Filled only when the value was taken from the codec file. As soon as the entry brings its own
  // value the default is empty, as the rows of the table show.
  const char* Default;
};

class LoaderMerge : public testing::TestWithParam<TMergeCase> {};

// Puts one setting into the profile's entry and one into the codec file, then checks which side
// won for the lists and for the value. The two are decided separately: in "ItemsWithoutData" the
// value 640x480 is the entry's, but the lists Small and Large are the codec file's.
TEST_P(LoaderMerge, FrameSize) {
  const TMergeCase& M = GetParam();
  TCatalogueFiles C = TCatalogueFiles::Basic();
  // The self-closing entry becomes an open one so that it can hold a child. With an empty
  // EntrySetting it is an entry without children, which must act like the original.
  Change(
      C, "iphone.xml", "<entry href=\"video/h264.xml\" name=\"H264\"/>",
      std::string("<entry href=\"video/h264.xml\" name=\"H264\">") + M.EntrySetting + "</entry>");
  // Replaces the whole element, so an empty CodecSetting leaves the codec file without any <size>.
  Change(C, "video/h264.xml",
         "<size items=\"320x240,640x480\" item_data=\"320x240,640x480\">320x240</size>",
         M.CodecSetting);
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  const TVideoCodc& V = *L.FirstProfile().VideoCodecs.at(0);
  EXPECT_EQ(V.SizeItems, M.Items);
  EXPECT_EQ(V.SizeData, M.Data);
  EXPECT_EQ(V.Size, M.Value);
  EXPECT_EQ(V.DefaultSize, M.Default);
}

// Its captions differ from the entries' QVGA and VGA although the stored values are the same. The
// captions are thus what tells which file the lists came from, and its value 320x240 differs from
// the entries' 640x480 for the same reason.
const char* const CodecSize =
    "<size items=\"Small,Large\" item_data=\"320x240,640x480\">320x240</size>";

// The rows cover who supplies the setting: entry and codec, entry alone with and without lists,
// codec alone, and neither. In "CodecOnly" the value 320x240 appears twice, as value in use and as
// default; in "Neither" both are empty texts and both lists are missing.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderMerge,
    testing::Values(
        TMergeCase{"OwnLists",
                   "<size items=\"QVGA,VGA\" item_data=\"320x240,640x480\">640x480</size>",
                   CodecSize, TStringList{"QVGA", "VGA"}, TStringList{"320x240", "640x480"},
                   "640x480", ""},
        // "items" without "item_data" are not the entry's own lists: both come from the codec.
        TMergeCase{"ItemsWithoutData", "<size items=\"QVGA\">640x480</size>", CodecSize,
                   TStringList{"Small", "Large"}, TStringList{"320x240", "640x480"}, "640x480", ""},
        TMergeCase{"EntryOnly", "<size>176x144</size>", "", std::nullopt, std::nullopt, "176x144",
                   ""},
        TMergeCase{"EntryOnlyWithLists",
                   "<size items=\"QCIF\" item_data=\"176x144\">176x144</size>", "",
                   TStringList{"QCIF"}, TStringList{"176x144"}, "176x144", ""},
        TMergeCase{"CodecOnly", "", CodecSize, TStringList{"Small", "Large"},
                   TStringList{"320x240", "640x480"}, "320x240", "320x240"},
        TMergeCase{"Neither", "", "", std::nullopt, std::nullopt, "", ""}),
    [](const testing::TestParamInfo<TMergeCase>& I) { return std::string(I.param.Label); });

// Shows that the rule for own lists differs by setting: for the video bitrate and the sample rate
// "items" is enough, whereas the frame rate with "items" alone falls back to the codec file's
// lists.
TEST(Loader, BitrateAndSampleRateOwnListsAreItemsAlone) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  Change(C, "iphone.xml", "<entry href=\"video/h264.xml\" name=\"H264\"/>",
         "<entry href=\"video/h264.xml\" name=\"H264\"><bitrate items=\"1000K\">1000K</bitrate>"
         "<frame_rate items=\"15\">15</frame_rate></entry>");
  Change(C, "iphone.xml", "<entry href=\"audio/aac.xml\" name=\"AAC\"/>",
         "<entry href=\"audio/aac.xml\" name=\"AAC\"><sample_rate items=\"22050\">22050"
         "</sample_rate><bitrate>64K</bitrate></entry>");
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  const TVideoCodc& V = *L.FirstProfile().VideoCodecs.at(0);
  EXPECT_EQ(V.BitrateItems, (TStringList{"1000K"}));
  EXPECT_EQ(V.Bitrate, "1000K");
  EXPECT_EQ(V.DefaultBitrate, "");
  // The frame rate needs "item_data" too for own lists, so the codec's lists are used.
  EXPECT_EQ(V.FrameRateItems, (TStringList{"25", "30"}));
  // The entry's 15 is kept although the codec's list offers just 25 and 30: a value need not be
  // among the captions.
  EXPECT_EQ(V.FrameRate, "15");
  EXPECT_EQ(V.DefaultFrameRate, "");
  const TAudioCodc& A = *L.FirstProfile().AudioCodecs.at(0);
  EXPECT_EQ(A.SampleRateItems, (TStringList{"22050"}));
  EXPECT_EQ(A.SampleRate, "22050");
  EXPECT_EQ(A.DefaultSampleRate, "");
  // This entry gave a bitrate without "items", so the list is the codec file's 96K and 128K while
  // the value 64K is the entry's own.
  EXPECT_EQ(A.BitrateItems, (TStringList{"96K", "128K"}));
  EXPECT_EQ(A.Bitrate, "64K");
  EXPECT_EQ(A.DefaultBitrate, "");
}

// Tells an element that is present but empty from one that is absent. The first entry has
// <codec/>, which wins over the codec file's libx264 and gives an empty codec; a merge that tested
// for empty text would bring libx264 back.
TEST(Loader, CodecComesFromTheEntryWhenItHasOneEvenEmpty) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  Change(C, "iphone.xml", "<entry href=\"video/h264.xml\" name=\"H264\"/>",
         "<entry href=\"video/h264.xml\" name=\"H264\"><codec/></entry>"
         "<entry href=\"video/nocodec.xml\" name=\"X\"><codec>mpeg4</codec></entry>");
  // A codec file without its own codec is fine when every entry using it names one.
  C.Files["video/nocodec.xml"] =
      "<f><vcodec><same_quality>0</same_quality><pass></pass>"
      "<level items=\"1.3,3.0\">3.0</level></vcodec></f>";
  // The load must succeed although nocodec.xml has no <codec>; the same gap breaks the profile in
  // LoaderRequired, where the entry does not name one either.
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  const TProfile& P = L.FirstProfile();
  ASSERT_EQ(P.VideoCodecs.size(), 2u);
  EXPECT_EQ(P.VideoCodecs[0]->Codec, "");
  EXPECT_EQ(P.VideoCodecs[1]->Name, "X");
  EXPECT_EQ(P.VideoCodecs[1]->Codec, "mpeg4");
  // Any non-empty text, "0" included, sets the flag; an empty element does not.
  EXPECT_TRUE(P.VideoCodecs[1]->SameQuality);
  EXPECT_FALSE(P.VideoCodecs[1]->Pass);
  EXPECT_EQ(P.VideoCodecs[1]->LevelItems, (TStringList{"1.3", "3.0"}));
  // The codec file's 3.0 becomes the default, while the value in use stays empty as it does for
  // zoom and aspect.
  EXPECT_EQ(P.VideoCodecs[1]->DefaultLevel, "3.0");
  EXPECT_EQ(P.VideoCodecs[1]->Level, "");
}

TEST(Loader, CatalogueShapes) {
  // An empty "catalog" loads as an empty catalogue.
  {
    TCatalogueFiles C = TCatalogueFiles::Basic();
    C.Files["general.xml"] = IndexXml("");
    TLoad L = Load(C);
    ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
    EXPECT_TRUE(L.General().Catalogs.empty());
  }
  // Entries without profiles are listed; equal names are all kept in file order; the same
  // profile file read twice gives two separate profiles.
  {
    TCatalogueFiles C = TCatalogueFiles::Basic();
    // These entries name their profiles with <p>, whereas the basic index uses <profile>; both
    // forms load. The remark between the entries must not count as a fourth catalogue, hence the
    // size of 3 below.
    C.Files["general.xml"] = IndexXml(
        "<cat name=\"dup\" icon=\"1\" viewname=\"First\"><p href=\"iphone.xml\"/></cat>\n"
        "<!-- a remark between entries is not an entry -->\n"
        "<cat name=\"empty\" icon=\"2\" viewname=\"Nothing\"/>\n"
        "<cat name=\"dup\" icon=\"3\" viewname=\"Second\"><p href=\"iphone.xml\"/>"
        "<p href=\"iphone.xml\"/></cat>\n");
    TLoad L = Load(C);
    ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
    const auto& Cats = L.General().Catalogs;
    ASSERT_EQ(Cats.size(), 3u);
    EXPECT_EQ(Cats[0].Catalog->ViewName, "First");
    EXPECT_EQ(Cats[1].Name, "empty");
    EXPECT_TRUE(Cats[1].Catalog->Profiles.empty());
    EXPECT_EQ(Cats[2].Name, "dup");
    // With two catalogues named "dup" the lookup gives the first one in file order, so the second
    // can be reached by its index only. The next line shows that upper and lower case count.
    EXPECT_EQ(L.General().FindCatalog("dup"), Cats[0].Catalog.get());
    EXPECT_EQ(L.General().FindCatalog("Dup"), nullptr);
    ASSERT_EQ(Cats[2].Catalog->Profiles.size(), 2u);
    const TProfile* A = Cats[2].Catalog->Profiles[0].get();
    const TProfile* B = Cats[2].Catalog->Profiles[1].get();
    EXPECT_NE(A, B);
    // The codecs must be separate objects as well as the profiles: if they were shared, a setting
    // changed in one profile would change in the other too. The equal codec names show that both
    // were really filled.
    EXPECT_NE(A->VideoCodecs[0].get(), B->VideoCodecs[0].get());
    EXPECT_EQ(A->VideoCodecs[0]->Codec, B->VideoCodecs[0]->Codec);
  }
}

TEST(Loader, ProfileShapes) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  // Takes out both codec sections, which a profile may do without, and puts a <metadata> element
  // in their place. The text has to match the basic profile down to its line breaks and
  // indentation, or Change reports it as not found.
  Change(C, "iphone.xml",
         "  <vcodec default=\"H264\">\n"
         "    <entry href=\"video/h264.xml\" name=\"H264\"/>\n"
         "  </vcodec>\n"
         "  <acodec default=\"AAC\">\n"
         "    <entry href=\"audio/aac.xml\" name=\"AAC\"/>\n"
         "  </acodec>\n",
         "  <metadata><title/></metadata>\n");
  // Two rules work in turn here. The XML parser turns &quot; into a plain quote, giving mp4 m4v,"m
  // 4"; the comma-text rule then splits at the blank and at the comma but keeps the quoted blank,
  // which makes three names.
  Change(C, "iphone.xml", "items=\"mp4,m4v\"", "items=\"mp4 m4v,&quot;m 4&quot;\"");
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  const TProfile& P = L.FirstProfile();
  EXPECT_TRUE(P.VideoCodecs.empty());
  EXPECT_TRUE(P.AudioCodecs.empty());
  EXPECT_EQ(P.DefaultVideoCodec, "");
  EXPECT_NE(P.Metadata, nullptr);
  EXPECT_EQ(P.ExtNames, (TStringList{"mp4", "m4v", "m 4"}));
}

// Each case breaks one required piece. In the index the load fails with a message naming the
// file and the piece, and nothing of the broken catalogue entry is kept; in a profile or codec
// file only that profile is left out, with the same message in the skipped file's line.
struct TBreakCase {
  const char* Label;
  // The file that is altered, which can differ from the one the message names:
  // "ProfileFileMissing" edits general.xml, but the message is about android.xml.
  const char* File;
  const char* From;
  const char* To;
  const char* FileInMessage;
  // Elements are written in angle brackets and attributes in quotes, so the message must also say
  // which kind of piece is missing.
  const char* PieceInMessage;
};

class LoaderRequired : public testing::TestWithParam<TBreakCase> {};

// Follows one of two paths. A fault in the index has to fail the load and leave no catalogue; a
// fault further down has to leave the load successful, with one skipped file and a catalogue that
// has lost its profile but is still listed.
TEST_P(LoaderRequired, FailsWithAClearMessage) {
  const TBreakCase& B = GetParam();
  TCatalogueFiles C = TCatalogueFiles::Basic();
  ChangeAll(C, B.File, B.From, B.To);
  TLoad L = Load(C);
  // Decided by the file in the message and not by the one altered, since a link in the index to a
  // missing profile counts as a fault of that profile.
  const bool InIndex = std::string(B.FileInMessage) == "general.xml";
  const std::vector<TSkippedFile>& Skipped = L.Service->SkippedFiles();
  // Falls back to the error text when nothing was skipped, because Skipped[0] must not be read on
  // an empty list. The count itself is asserted further down, after the messages have been
  // checked.
  const std::string Why =
      InIndex || Skipped.empty() ? L.Service->LastErrorText() : Skipped[0].Text();
  EXPECT_TRUE(Contains(Why, std::string("Profile/") + B.FileInMessage)) << Why;
  EXPECT_TRUE(Contains(Why, B.PieceInMessage)) << Why;
  if (InIndex) {
    EXPECT_FALSE(L.Ok);
    EXPECT_TRUE(L.General().Catalogs.empty());
    return;
  }
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  ASSERT_EQ(Skipped.size(), 1u);
  EXPECT_EQ(Skipped[0].FileName, L.Service->AppPath + "Profile/" + B.FileInMessage);
  // a codec file names the profile it took along; a profile file stands for itself
  const bool CodecFile =
      std::string(B.FileInMessage) != "iphone.xml" && std::string(B.FileInMessage) != "android.xml";
  EXPECT_EQ(Skipped[0].Profiles,
            CodecFile ? std::vector<std::string>{"iphone.xml"} : std::vector<std::string>{});
  ASSERT_EQ(L.General().Catalogs.size(), 1u);
  const TProfileAdp& Apple = *L.General().Catalogs[0].Catalog;
  EXPECT_TRUE(Apple.Profiles.empty());
  ASSERT_EQ(Apple.SkippedProfiles.size(), 1u);
  // Counts from 0 among the links of the catalogue entry, loaded or not; the basic index has just
  // one.
  EXPECT_EQ(Apple.SkippedProfiles[0].Position, 0u);
  EXPECT_TRUE(Contains(Apple.SkippedProfiles[0].Reason, B.PieceInMessage));
}

// Covers pieces that are missing and pieces that are present but empty, which count the same:
// icon="" fails like an icon left out. "CodecListWithoutData" is the counterpart of the merge
// table: an entry without "item_data" falls back to the codec file, but the codec file has nothing
// to fall back to and is broken.
INSTANTIATE_TEST_SUITE_P(
    Table, LoaderRequired,
    testing::Values(
        TBreakCase{"IndexName", "general.xml", "<name>general.xml</name>", "", "general.xml",
                   "<name>"},
        TBreakCase{"IndexNameEmpty", "general.xml", "<name>general.xml</name>", "<name></name>",
                   "general.xml", "<name>"},
        TBreakCase{"Catalog", "general.xml", "catalog>", "catalogs>", "general.xml", "<catalog>"},
        TBreakCase{"CatalogueIconEmpty", "general.xml", "icon=\"3\"", "icon=\"\"", "general.xml",
                   "\"icon\""},
        TBreakCase{"CatalogueViewName", "general.xml", "viewname=\"Apple\"", "", "general.xml",
                   "\"viewname\""},
        TBreakCase{"ProfileHref", "general.xml", "href=\"iphone.xml\"", "ref=\"iphone.xml\"",
                   "general.xml", "\"href\""},
        TBreakCase{"ProfileFileMissing", "general.xml", "href=\"iphone.xml\"",
                   "href=\"android.xml\"", "android.xml", "cannot be opened"},
        TBreakCase{"UniqueId", "iphone.xml", "unique_id=\"p1\"", "", "iphone.xml", "\"unique_id\""},
        TBreakCase{"DescEmpty", "iphone.xml", "<desc>For the iPhone</desc>", "<desc/>",
                   "iphone.xml", "<desc>"},
        TBreakCase{"ExtItems", "iphone.xml", "items=\"mp4,m4v\"", "", "iphone.xml", "\"items\""},
        TBreakCase{"ExtValue", "iphone.xml", ">mp4</ext_name>", "></ext_name>", "iphone.xml",
                   "<ext_name>"},
        TBreakCase{"VideoDefault", "iphone.xml", "<vcodec default=\"H264\">", "<vcodec>",
                   "iphone.xml", "\"default\""},
        TBreakCase{"VideoEntryName", "iphone.xml", "name=\"H264\"", "", "iphone.xml", "\"name\""},
        TBreakCase{"VideoCodecElement", "video/h264.xml", "vcodec>", "vcodecs>", "video/h264.xml",
                   "<vcodec>"},
        TBreakCase{"VideoCodecValue", "video/h264.xml", "<codec>libx264</codec>", "",
                   "video/h264.xml", "<codec>"},
        TBreakCase{"CodecListWithoutData", "video/h264.xml", "item_data=\"25,30\"", "",
                   "video/h264.xml", "\"item_data\""},
        TBreakCase{"AudioCodecValue", "audio/aac.xml", "<codec>aac</codec>", "<codec></codec>",
                   "audio/aac.xml", "<codec>"},
        TBreakCase{"AudioChannelsItems", "audio/aac.xml", "items=\"Mono,Stereo\"", "items=\"\"",
                   "audio/aac.xml", "\"items\""}),
    [](const testing::TestParamInfo<TBreakCase>& I) { return std::string(I.param.Label); });

// The good catalogue stays, the bad one goes as a whole although its first link is sound, and the
// later one is not loaded because reading ends at the failure.
TEST(Loader, AnIndexFailureKeepsTheCataloguesReadBeforeIt) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  C.Files["general.xml"] = IndexXml(
      "<cat name=\"good\" icon=\"1\" viewname=\"Good\"><p href=\"iphone.xml\"/></cat>\n"
      "<cat name=\"bad\" icon=\"2\" viewname=\"Bad\"><p href=\"iphone.xml\"/>"
      "<p/></cat>\n"
      "<cat name=\"later\" icon=\"3\" viewname=\"Later\"/>\n");
  TLoad L = Load(C);
  EXPECT_FALSE(L.Ok);
  EXPECT_TRUE(Contains(L.Service->LastErrorText(), "Profile/general.xml: line 6"))
      << L.Service->LastErrorText();
  EXPECT_EQ(L.General().Name, "general.xml");
  ASSERT_EQ(L.General().Catalogs.size(), 1u);
  EXPECT_EQ(L.General().Catalogs[0].Name, "good");
  EXPECT_EQ(L.General().Catalogs[0].Catalog->Profiles.size(), 1u);
}

// Broken and missing profile files are left out one by one; the profiles after them keep their
// positions, and everything else loads.
TEST(Loader, ABrokenProfileFileCostsOnlyItself) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  // The links of catalogue "a" have positions 0 to 3: bad.xml, iphone.xml, gone.xml, second.xml.
  // Two load, so Profiles has the indexes 0 and 1 for positions 1 and 3. The file bad.xml is named
  // again in "b" to show that it is reported just once.
  C.Files["general.xml"] = IndexXml(
      "<cat name=\"a\" icon=\"1\" viewname=\"A\"><p href=\"bad.xml\"/><p href=\"iphone.xml\"/>"
      "<p href=\"gone.xml\"/><p href=\"second.xml\"/></cat>\n"
      "<cat name=\"b\" icon=\"2\" viewname=\"B\"><p href=\"bad.xml\"/></cat>\n"
      "<cat name=\"c\" icon=\"3\" viewname=\"C\"><p href=\"iphone.xml\"/></cat>\n");
  C.Files["bad.xml"] = "<profile unique_id=\"x\">\n<name>x</nam>\n</profile>\n";
  C.Files["second.xml"] = C.Files.at("iphone.xml");
  // The copy gets its own id so that the checks can tell which profile sits at which position.
  Change(C, "second.xml", "unique_id=\"p1\"", "unique_id=\"p2\"");
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  // Skipped files do not count as an error of the load; they are found through SkippedFiles.
  EXPECT_EQ(L.Service->LastErrorText(), "");
  ASSERT_EQ(L.General().Catalogs.size(), 3u);
  const TProfileAdp& A = *L.General().Catalogs[0].Catalog;
  ASSERT_EQ(A.Profiles.size(), 2u);
  ASSERT_EQ(A.SkippedProfiles.size(), 2u);
  EXPECT_EQ(A.SkippedProfiles[0].Position, 0u);
  EXPECT_EQ(A.SkippedProfiles[1].Position, 2u);
  std::string Reason;
  // ProfileAt takes a position in the index file, not an index into Profiles. For a skipped
  // position it returns null and fills Reason; the reason may be left out, as in the calls below.
  EXPECT_EQ(A.ProfileAt(0, &Reason), nullptr);
  EXPECT_TRUE(Contains(Reason, "bad.xml: line 2")) << Reason;
  ASSERT_NE(A.ProfileAt(1), nullptr);
  EXPECT_EQ(A.ProfileAt(1)->UniqueId, "p1");
  EXPECT_EQ(A.ProfileAt(2), nullptr);
  ASSERT_NE(A.ProfileAt(3), nullptr);
  EXPECT_EQ(A.ProfileAt(3)->UniqueId, "p2");
  // A position past the last link gives null as well, so null alone does not mean that a profile
  // was skipped.
  EXPECT_EQ(A.ProfileAt(4), nullptr);
  // The way back from an index in Profiles to its position in the file: 0 gives 1 because bad.xml
  // stood before it, and 1 gives 3 because gone.xml stood between.
  EXPECT_EQ(A.PositionOf(0), 1u);
  EXPECT_EQ(A.PositionOf(1), 3u);
  EXPECT_TRUE(L.General().Catalogs[1].Catalog->Profiles.empty());
  EXPECT_EQ(L.General().Catalogs[2].Catalog->Profiles.size(), 1u);
  // each broken file once, in the order met, with its line and the parser's reason
  const std::vector<TSkippedFile>& Skipped = L.Service->SkippedFiles();
  ASSERT_EQ(Skipped.size(), 2u);
  EXPECT_EQ(Skipped[0].FileName, L.Service->AppPath + "Profile/bad.xml");
  EXPECT_TRUE(Contains(Skipped[0].Reason, "line 2: ")) << Skipped[0].Reason;
  EXPECT_TRUE(Contains(Skipped[0].Reason, "mismatch")) << Skipped[0].Reason;
  EXPECT_EQ(Skipped[1].FileName, L.Service->AppPath + "Profile/gone.xml");
  EXPECT_TRUE(Contains(Skipped[1].Reason, "cannot be opened")) << Skipped[1].Reason;
}

// A broken codec file takes along every profile that uses it (a profile is whole or left out),
// and is reported once with those profiles; profiles that do not use it load.
TEST(Loader, ABrokenCodecFileTakesItsProfilesAlong) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  C.Files["general.xml"] = IndexXml(
      "<cat name=\"a\" icon=\"1\" viewname=\"A\"><p href=\"iphone.xml\"/>"
      "<p href=\"audio.xml\"/><p href=\"other/ipod.xml\"/></cat>\n");
  // Uses the sound audio codec file and has no video section, so it is the one profile here that
  // the broken h264.xml cannot touch.
  C.Files["audio.xml"] =
      "<profile unique_id=\"p2\"><name>M4A</name><full_name>Sound</full_name><desc>d</desc>"
      "<icon>1</icon><catalog>a</catalog><ext_name items=\"m4a\">m4a</ext_name>"
      "<acodec default=\"AAC\"><entry href=\"audio/aac.xml\" name=\"AAC\"/></acodec>"
      "</profile>";
  // The copy lies in a subfolder but still says video/h264.xml. That it is skipped along with
  // Profile/video/h264.xml shows that codec links start at Profile/, not at the profile's own
  // folder.
  C.Files["other/ipod.xml"] = C.Files.at("iphone.xml");
  // The wrong closing tag makes the codec file malformed, so it fails in the parser and not for a
  // missing piece.
  Change(C, "video/h264.xml", "<codec>libx264</codec>", "<codec>libx264</codex>");
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  const TProfileAdp& A = *L.General().Catalogs.at(0).Catalog;
  ASSERT_EQ(A.Profiles.size(), 1u);
  EXPECT_EQ(A.Profiles[0]->UniqueId, "p2");
  EXPECT_EQ(A.Profiles[0]->AudioCodecs.at(0)->Codec, "aac");
  ASSERT_EQ(L.Service->SkippedFiles().size(), 1u);
  // Refers into the service's own list, which the second load below starts afresh; it must not be
  // used after that load.
  const TSkippedFile& H264 = L.Service->SkippedFiles()[0];
  EXPECT_EQ(H264.FileName, L.Service->AppPath + "Profile/video/h264.xml");
  EXPECT_EQ(H264.Profiles, (std::vector<std::string>{"iphone.xml", "other/ipod.xml"}));
  EXPECT_TRUE(Contains(H264.Text(), "Profile/video/h264.xml: line ")) << H264.Text();
  EXPECT_TRUE(Contains(H264.Text(), "skipped with it: iphone.xml, other/ipod.xml")) << H264.Text();
  // a later load starts its list afresh
  TTempFolder Dir;
  TCatalogueFiles::Basic().WriteTo(Dir);
  // The slash is needed: file names are built by putting "Profile/" straight behind AppPath.
  L.Service->AppPath = Dir.Path() + "/";
  L.Service->General = std::make_unique<TGeneral>();
  EXPECT_TRUE(L.Service->LoadCatalogue("Profile/", "general.xml"));
  EXPECT_TRUE(L.Service->SkippedFiles().empty());
}

struct TBadXmlCase {
  const char* Label;
  std::string Bytes;
  const char* InMessage;  // part of the parser's own message
};

class LoaderMalformed : public testing::TestWithParam<TBadXmlCase> {};

// The broken file is a profile, so the load itself succeeds and the parser's words have to be
// looked for in the skipped file's text. The expected pieces are that parser's wording and may
// need changing along with it.
TEST_P(LoaderMalformed, CarriesTheParsersMessage) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  C.Files["iphone.xml"] = GetParam().Bytes;
  TLoad L = Load(C);
  EXPECT_TRUE(L.Ok) << L.Service->LastErrorText();
  ASSERT_EQ(L.Service->SkippedFiles().size(), 1u);
  const std::string Why = L.Service->SkippedFiles()[0].Text();
  EXPECT_TRUE(Contains(Why, "Profile/iphone.xml: line ")) << Why;
  EXPECT_TRUE(Contains(Why, GetParam().InMessage)) << Why;
}

// "Truncated" ends without closing its root element. In "BrokenUtf8" the byte C3 opens a two-byte
// character and needs a second byte from 80 to BF, but 28 follows, so the text is not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderMalformed,
    testing::Values(
        TBadXmlCase{"TagMismatch", "<profile unique_id=\"p\">\n<name>x</nam>\n</profile>",
                    "mismatch"},
        TBadXmlCase{"Truncated", "<profile unique_id=\"p\">\n<name>x</name>\n", "profile"},
        TBadXmlCase{"NotXml", "just some text", "Start tag expected"},
        TBadXmlCase{"Empty", "", "Document is empty"},
        TBadXmlCase{"UnknownEncoding",
                    "<?xml version=\"1.0\" encoding=\"X-NO-SUCH-CODE\"?>\n<profile/>", "encoding"},
        TBadXmlCase{"BrokenUtf8",
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<profile>\xC3\x28</profile>",
                    "UTF-8"}),
    [](const testing::TestParamInfo<TBadXmlCase>& I) { return std::string(I.param.Label); });

struct TEncodingCase {
  const char* Label;
  const char* Charset;      // iconv's name for the bytes written
  const char* Declaration;  // the name the XML declaration gives
};

class LoaderEncoding : public testing::TestWithParam<TEncodingCase> {};

// Writes the same Chinese texts in several encodings and expects identical UTF-8 in the model.
// They pass through an attribute, an element and a caption list, so the list is split after
// decoding too.
TEST_P(LoaderEncoding, ValuesArriveAsUtf8) {
  const TEncodingCase& E = GetParam();
  TCatalogueFiles C = TCatalogueFiles::Basic();
  Change(C, "general.xml", "viewname=\"Apple\"", "viewname=\"苹果设备\"");
  Change(C, "iphone.xml", "<full_name>iPhone MPEG-4</full_name>",
         "<full_name>苹果 iPhone 视频</full_name>");
  Change(C, "video/h264.xml", "items=\"Fit,Full\"", "items=\"适应,&quot;全屏 模式&quot;\"");
  // All files are converted, not just the three altered ones, so that index, profile and codec
  // files go through the decoding in the same charset.
  for (auto& [Name, Text] : C.Files) {
    const std::string Utf8Decl = "encoding=\"UTF-8\"";
    // A file without a declaration gets one first; after that the search in the next step is sure
    // to find its text.
    if (Text.find(Utf8Decl) == std::string::npos)
      Text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Text;
    Text.replace(Text.find(Utf8Decl), Utf8Decl.size(),
                 std::string("encoding=\"") + E.Declaration + "\"");
    // Has to be the last step. Once the text is in UTF-16 its bytes no longer contain the plain
    // declaration, and neither the search above nor Change would find anything.
    Text = Reencode(Text, E.Charset);
  }
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  EXPECT_EQ(L.General().Catalogs.at(0).Catalog->ViewName, "苹果设备");
  EXPECT_EQ(L.FirstProfile().FullName, "苹果 iPhone 视频");
  EXPECT_EQ(L.FirstProfile().VideoCodecs.at(0)->ZoomItems, (TStringList{"适应", "全屏 模式"}));
}

// Iconv's "UTF-16" commonly puts a byte order mark in front while "UTF-16LE" does not, so the
// third row makes the parser work out the byte order without one.
INSTANTIATE_TEST_SUITE_P(
    Charsets, LoaderEncoding,
    testing::Values(TEncodingCase{"Utf8", "UTF-8", "UTF-8"},
                    TEncodingCase{"Utf16", "UTF-16", "UTF-16"},
                    TEncodingCase{"Utf16LittleEndianNoBom", "UTF-16LE", "UTF-16"},
                    TEncodingCase{"Gb2312", "GB2312", "GB2312"},
                    TEncodingCase{"Gbk", "GBK", "GBK"}),
    [](const testing::TestParamInfo<TEncodingCase>& I) { return std::string(I.param.Label); });

class LoaderHref : public testing::TestWithParam<const char*> {};

TEST_P(LoaderHref, RefusesPathsOutOfTheProfileFolder) {
  TTempFolder Dir;
  TCatalogueFiles C = TCatalogueFiles::Basic();
  std::string Href = GetParam();
  // An @ in a case stands for the temporary folder, whose path is known only once the test runs.
  const std::size_t Token = Href.find("@");
  if (Token != std::string::npos) Href.replace(Token, 1, Dir.Path());
  Change(C, "general.xml", "href=\"iphone.xml\"", "href=\"" + Href + "\"");
  C.WriteTo(Dir);
  // A sound profile does exist at each of those places: only the rule refuses it.
  Dir.Write("iphone.xml", C.Files.at("iphone.xml"));
  Dir.Write("Profile/iphone.xml", C.Files.at("iphone.xml"));
  TPfDataService S(Dir.Path());
  // A link that leaves the folder fails the whole load, in contrast to a link to a missing file
  // inside it, which costs just that profile.
  EXPECT_FALSE(S.LoadCatalogue("Profile/", "general.xml"));
  EXPECT_TRUE(Contains(S.LastErrorText(), "Profile/general.xml: line ")) << S.LastErrorText();
  EXPECT_TRUE(Contains(S.LastErrorText(), "href")) << S.LastErrorText();
  EXPECT_TRUE(S.General->Catalogs.empty());
}

// Covers climbing at the start, after a subfolder and after "./", and with a backslash as
// separator. Absolute paths are refused even when they point into Profile/ itself, as the third
// one does.
INSTANTIATE_TEST_SUITE_P(Paths, LoaderHref,
                         testing::Values("../iphone.xml", "@/iphone.xml", "@/Profile/iphone.xml",
                                         "video/../../iphone.xml", "..\\iphone.xml",
                                         "./../iphone.xml"));

// The file on disk is video/h264.xml, so the load succeeds only if the backslash is read as a
// separator; the codec name shows that this file was really opened.
TEST(Loader, HrefsMayUseWindowsSeparatorsWithinTheFolder) {
  TCatalogueFiles C = TCatalogueFiles::Basic();
  Change(C, "iphone.xml", "href=\"video/h264.xml\"", "href=\"video\\h264.xml\"");
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  EXPECT_EQ(L.FirstProfile().VideoCodecs.at(0)->Codec, "libx264");
}

// A catalogue file cannot make the loader read other files: neither an external entity nor an
// external DTD (which would declare the entity) is loaded, and a file that declares entities or
// names an outside DTD is broken rather than loaded with holes in its texts.
class LoaderExternal : public testing::TestWithParam<const char*> {};

// Sets up a secret file and a DTD that really exist, so that a loader which followed either would
// find something. The profile must then be skipped with a reason that names the DOCTYPE and
// without the secret text.
TEST_P(LoaderExternal, TheFileIsBrokenAndNothingOutsideItIsRead) {
  TTempFolder Dir;
  Dir.Write("secret.txt", "TOPSECRET");
  Dir.Write("evil.dtd", "<!ENTITY leak \"TOPSECRET\">\n");
  std::string Doctype = GetParam();
  if (Doctype.find('@') != std::string::npos) Doctype.replace(Doctype.find('@'), 1, Dir.Path());
  TCatalogueFiles C = TCatalogueFiles::Basic();
  Change(C, "iphone.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Doctype + "\n");
  // The reference is what would bring the secret into the model if the entity were resolved; a
  // reader that dropped it silently would leave "x" as the description.
  Change(C, "iphone.xml", "<desc>For the iPhone</desc>", "<desc>x&leak;</desc>");
  C.WriteTo(Dir);
  TPfDataService S(Dir.Path());
  ASSERT_TRUE(S.LoadCatalogue("Profile/", "general.xml")) << S.LastErrorText();
  EXPECT_TRUE(S.General->Catalogs.at(0).Catalog->Profiles.empty());
  ASSERT_EQ(S.SkippedFiles().size(), 1u);
  const std::string Why = S.SkippedFiles()[0].Text();
  EXPECT_TRUE(Contains(Why, "Profile/iphone.xml: ")) << Why;
  EXPECT_TRUE(Contains(Why, "DOCTYPE")) << Why;
  EXPECT_FALSE(Contains(Why, "TOPSECRET")) << Why;
}

// The second row reaches for nothing outside the file and is refused as well, since declaring an
// entity is enough.
INSTANTIATE_TEST_SUITE_P(Fixtures, LoaderExternal,
                         testing::Values("<!DOCTYPE profile [ <!ENTITY leak SYSTEM "
                                         "\"file://@/secret.txt\"> ]>",
                                         "<!DOCTYPE profile [ <!ENTITY leak \"inline\"> ]>",
                                         "<!DOCTYPE profile SYSTEM \"file://@/evil.dtd\">"));

// Only the word "never" forbids copying; a codec file without the element (or another word)
// leaves copying to the fit rule.
TEST(Loader, StreamCopyElementForbidsCopyingPerCodecFile) {
  struct TCase {
    const char* VideoElement;
    const char* AudioElement;
    bool VideoNever, AudioNever;
  };
  const TCase Cases[] = {
      {"", "", false, false},
      {"<stream_copy>never</stream_copy>", "", true, false},
      {"", "<stream_copy>never</stream_copy>", false, true},
      {"<stream_copy>allowed</stream_copy>", "<stream_copy/>", false, false},
  };
  for (const TCase& Case : Cases) {
    TCatalogueFiles C = TCatalogueFiles::Basic();
    // The element goes in right before the closing tag. The two blanks of indentation are part of
    // the searched text and have to match the basic codec file.
    Change(C, "video/h264.xml", "  </vcodec>", std::string(Case.VideoElement) + "  </vcodec>");
    Change(C, "audio/aac.xml", "  </acodec>", std::string(Case.AudioElement) + "  </acodec>");
    TLoad L = Load(C);
    ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
    // The two flags are checked against separate expectations, so a "never" in the video file that
    // also marked the audio codec would fail the second row.
    EXPECT_EQ(L.FirstProfile().VideoCodecs.at(0)->NeverCopy, Case.VideoNever) << Case.VideoElement;
    EXPECT_EQ(L.FirstProfile().AudioCodecs.at(0)->NeverCopy, Case.AudioNever) << Case.AudioElement;
  }
}

// A DOCTYPE that declares nothing is harmless and loads.
TEST(Loader, APlainDoctypeLoads) {
  // Marks the limit of the rule tested by LoaderExternal: the word DOCTYPE alone does not break a
  // file.
  TCatalogueFiles C = TCatalogueFiles::Basic();
  Change(C, "iphone.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE profile>\n");
  TLoad L = Load(C);
  ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
  EXPECT_EQ(L.FirstProfile().Description, "For the iPhone");
}

// Something other than a regular file where a catalogue file should be: a profile or codec file
// is broken like a malformed one (its profiles go, one reason each), the index fails the load,
// and neither hangs (a named pipe without writer) nor throws (a folder).
enum class TStandIn { Folder, NamedPipe, Device, Huge };

struct TStandInCase {
  const char* Label;
  const char* File;  // below Profile/
  TStandIn Kind;
  // Expected straight after the file name and a colon, with no line number between, since the file
  // is turned down for what it is and not for something in its text.
  const char* Reason;
};

void PutStandIn(const std::string& Path, TStandIn Kind) {
  // The regular file has to go first: neither mkfifo nor create_symlink replaces an existing one.
  std::filesystem::remove(Path);
  switch (Kind) {
    case TStandIn::Folder:
      std::filesystem::create_directory(Path);
      break;
    case TStandIn::NamedPipe:
      ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0);
      break;
    case TStandIn::Device:
      // Reading /dev/zero would never reach an end. As it is reached through a link, the loader
      // has to judge the link's target and not the link.
      std::filesystem::create_symlink("/dev/zero", Path);
      break;
    case TStandIn::Huge:
      // The temporary stream closes at the end of this statement, so the byte is on disk before
      // the file is stretched. The size then becomes 64 * 1,048,576 = 67,108,864 bytes.
      std::ofstream(Path).put('<');
      std::filesystem::resize_file(Path, 64u << 20);  // sparse: costs no disk
      break;
  }
}

class LoaderStandIn : public testing::TestWithParam<TStandInCase> {};

TEST_P(LoaderStandIn, IsABrokenFile) {
  const TStandInCase& K = GetParam();
  TTempFolder Dir;
  TCatalogueFiles::Basic().WriteTo(Dir);
  PutStandIn(Dir / ("Profile/" + std::string(K.File)), K.Kind);
  TPfDataService S(Dir.Path());
  const bool Ok = S.LoadCatalogue("Profile/", "general.xml");
  if (std::string(K.File) == "general.xml") {
    EXPECT_FALSE(Ok);
    EXPECT_TRUE(Contains(S.LastErrorText(), "general.xml: " + std::string(K.Reason)))
        << S.LastErrorText();
    return;
  }
  ASSERT_TRUE(Ok) << S.LastErrorText();
  EXPECT_TRUE(S.General->Catalogs.at(0).Catalog->Profiles.empty());
  ASSERT_EQ(S.SkippedFiles().size(), 1u);
  const std::string Why = S.SkippedFiles()[0].Text();
  EXPECT_TRUE(Contains(Why, std::string(K.File) + ": " + K.Reason)) << Why;
}

// Opening a named pipe for reading normally waits until someone opens it for writing. If the
// loader stopped checking the kind of file first, the pipe rows would hang instead of failing with
// a message.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LoaderStandIn,
    testing::Values(
        TStandInCase{"ProfileFolder", "iphone.xml", TStandIn::Folder, "is a folder"},
        TStandInCase{"ProfilePipe", "iphone.xml", TStandIn::NamedPipe, "is a named pipe"},
        TStandInCase{"ProfileDevice", "iphone.xml", TStandIn::Device, "is a device"},
        TStandInCase{"ProfileHuge", "iphone.xml", TStandIn::Huge, "is too large"},
        TStandInCase{"CodecFolder", "video/h264.xml", TStandIn::Folder, "is a folder"},
        TStandInCase{"CodecPipe", "audio/aac.xml", TStandIn::NamedPipe, "is a named pipe"},
        TStandInCase{"IndexFolder", "general.xml", TStandIn::Folder, "is a folder"},
        TStandInCase{"IndexPipe", "general.xml", TStandIn::NamedPipe, "is a named pipe"},
        TStandInCase{"IndexDevice", "general.xml", TStandIn::Device, "is a device"}),
    [](const testing::TestParamInfo<TStandInCase>& I) { return std::string(I.param.Label); });

// Builds the service while the working folder is the temporary one and goes back before loading.
// That the load still works shows that the folder was taken as a full path at construction.
TEST(Loader, AppPathIsTheWorkingFolderWithASlash) {
  TTempFolder Dir;
  TCatalogueFiles::Basic().WriteTo(Dir);
  const std::filesystem::path Before = std::filesystem::current_path();
  std::filesystem::current_path(Dir.Path());
  TPfDataService S;
  std::filesystem::current_path(Before);
  // The canonical path is compared because the temporary folder may be reached through a symbolic
  // link, while the system reports the working folder with links resolved.
  EXPECT_EQ(S.AppPath, std::filesystem::canonical(Dir.Path()).string() + "/");
  EXPECT_TRUE(S.LoadCatalogue("Profile/", "general.xml")) << S.LastErrorText();
}

}  // namespace

// What the loader does not know is reported, one warning naming the file, the line and the name,
// and otherwise passed over: the profile still loads with every value it knows.
TEST(Loader, UnknownElementsAndAttributesAreReportedAndTheProfileStillLoads) {
  // Each case alters one file so that exactly one warning is due. Several replacements start a new
  // line before the unknown name, so that a warning giving the parent's line would fail.
  struct TCase {
    const char* File;
    std::string From, To;
    std::string Says;
    std::string At;  // a text on the line the warning names
  };
  const std::vector<TCase> Cases = {
      {"iphone.xml", "<entry href=\"video/h264.xml\" name=\"H264\"/>",
       "<entry href=\"video/h264.xml\" name=\"H264\">\n<fast_strat>1</fast_strat></entry>",
       "unknown element <fast_strat> in <entry>", "<fast_strat>"},
      {"iphone.xml", "<desc>", "<descr>x</descr><desc>", "unknown element <descr> in <profile>",
       "<descr>"},
      {"iphone.xml", "<icon>1</icon>", "<icon size=\"2\">1</icon>",
       "unknown attribute \"size\" of <icon>", "<icon"},
      // Channels come from the codec file alone: a profile's own is not read.
      {"iphone.xml", "<entry href=\"audio/aac.xml\" name=\"AAC\"/>",
       "<entry href=\"audio/aac.xml\" name=\"AAC\">\n<channels>1</channels></entry>",
       "unknown element <channels> in <entry>", "<channels>"},
      {"video/h264.xml", "<bitrate items", "<bitrate item_data=\"1,2\" items",
       "unknown attribute \"item_data\" of <bitrate>", "<bitrate"},
      {"video/h264.xml", "<codec>libx264</codec>", "<codec>libx264</codec><sizes/>",
       "unknown element <sizes> in <vcodec>", "<sizes/>"},
      {"audio/aac.xml", "</acodec>", "</acodec>\n<vcodec/>",
       "unknown element <vcodec> in <codecfile>", "<vcodec/>"},
      {"general.xml", "viewname=\"Apple\"", "viewname=\"Apple\" view=\"x\"",
       "unknown attribute \"view\" of <cat>", "view="},
      {"general.xml", "<profile href=\"iphone.xml\"/>", "<profile href=\"iphone.xml\" hfer=\"\"/>",
       "unknown attribute \"hfer\" of <profile>", "hfer="},
  };
  for (const TCase& C : Cases) {
    // Adds the case's expected text to failures inside the loop, which would otherwise look alike
    // for all cases.
    SCOPED_TRACE(C.Says);
    TCatalogueFiles Files = TCatalogueFiles::Basic();
    Change(Files, C.File, C.From, C.To);
    const std::string& Text = Files.Files.at(C.File);
    const long Line =
        1 + static_cast<long>(std::count(Text.begin(), Text.begin() + Text.find(C.At), '\n'));
    TLoad L = Load(Files);
    ASSERT_TRUE(L.Ok) << L.Service->LastErrorText();
    EXPECT_TRUE(L.Service->SkippedFiles().empty());
    const TProfile& P = L.FirstProfile();
    ASSERT_EQ(P.VideoCodecs.size(), 1u);
    EXPECT_EQ(P.VideoCodecs[0]->Size, "320x240");
    // Also settles the <channels>1</channels> case: the value stays the codec file's 2, so the
    // entry's element was reported and not used.
    EXPECT_EQ(P.AudioCodecs.at(0)->Channels, "2");
    ASSERT_EQ(L.Service->Warnings().size(), 1u);
    const TLoadWarning& W = L.Service->Warnings()[0];
    EXPECT_EQ(W.FileName, L.Service->AppPath + "Profile/" + C.File);
    EXPECT_EQ(W.Line, Line);
    EXPECT_EQ(W.What, C.Says);
    EXPECT_EQ(W.Text(), W.FileName + ": line " + std::to_string(Line) + ": " + C.Says);
  }
}

// The test catalogue uses every name the loader knows; a codec file that several entries name is
// read each time but told of once.
TEST(Loader, KnownNamesRaiseNothingAndAWarningIsToldOnce) {
  TCatalogueFiles Files = TCatalogueFiles::Basic();
  // The temporary TLoad lives until the end of the full expression, so the list is still there
  // when empty() looks at it.
  EXPECT_TRUE(Load(Files).Service->Warnings().empty());
  Change(
      Files, "iphone.xml", "<entry href=\"video/h264.xml\" name=\"H264\"/>",
      "<entry href=\"video/h264.xml\" name=\"H264\"/><entry href=\"video/h264.xml\" name=\"B\"/>");
  Change(Files, "video/h264.xml", "<codec>libx264</codec>", "<codec>libx264</codec><speed/>");
  TLoad L = Load(Files);
  ASSERT_TRUE(L.Ok);
  // Both entries give a codec, so the file served twice; the single warning below comes from
  // leaving out the repeat and not from skipping the second entry.
  EXPECT_EQ(L.FirstProfile().VideoCodecs.size(), 2u);
  EXPECT_EQ(L.Service->Warnings().size(), 1u);
}

namespace {

// Sets the catalogue's language for one test and puts the Chinese back after it.
struct TCatalogueLanguageFor {
  // Needs a named variable: an unnamed temporary would set the language back at the end of its own
  // statement. The destructor also runs when an ASSERT leaves the test early, so later tests find
  // Chinese again.
  explicit TCatalogueLanguageFor(TTextLanguage L) { SetCatalogueLanguage(L); }
  ~TCatalogueLanguageFor() { SetCatalogueLanguage(TTextLanguage::Chinese); }
};

TEST(LoaderLanguages, EnglishFormsAreShownInEnglishAndChineseStaysTheFallback) {
  TCatalogueFiles Files = TCatalogueFiles::Basic();
  Change(Files, "general.xml", "viewname=\"Apple\"", "viewname=\"苹果\" viewname_en=\"Apple\"");
  Change(Files, "iphone.xml", "<full_name>iPhone MPEG-4</full_name>",
         "<full_name en=\"iPhone video\">苹果视频</full_name>");
  Change(Files, "iphone.xml", "<desc>For the iPhone</desc>",
         "<desc>适用于苹果</desc>");  // no English
  // Gives English captions for the two Chinese ones by position: 适应 goes with "Fit in" and 全屏 with
  // "Full screen". The blank after the comma is not part of the caption, but the blanks inside
  // are.
  Change(Files, "video/h264.xml", "<zoom items=\"Fit,Full\"",
         "<zoom items=\"适应,全屏\" items_en=\"Fit in, Full screen\"");
  TLoad L = Load(Files);
  ASSERT_TRUE(L.Ok);
  // The streamed part is evaluated only when the check fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(L.Service->Warnings().empty()) << L.Service->Warnings().front().Text();
  const TProfileAdp& Catalog = *L.General().Catalogs.at(0).Catalog;
  const TProfile& P = L.FirstProfile();
  // The stored texts are the Chinese ones whatever the language: only what is shown changes.
  EXPECT_EQ(P.FullName, "苹果视频");
  EXPECT_EQ(P.FullNameEn, "iPhone video");
  EXPECT_EQ(*P.VideoCodecs.at(0)->ZoomItems, (TStringList{"适应", "全屏"}));
  {
    TCatalogueLanguageFor English(TTextLanguage::English);
    EXPECT_EQ(Catalog.DisplayViewName(), "Apple");
    EXPECT_EQ(P.DisplayFullName(), "iPhone video");
    // This description has no English form, so the Chinese text is shown instead of an empty one.
    EXPECT_EQ(P.DisplayDescription(), "适用于苹果");
    // Blanks belong to an English caption; only commas separate them.
    EXPECT_EQ(CaptionInCatalogueLanguage("全屏"), "Full screen");
    EXPECT_EQ(CaptionInCatalogueLanguage("适应"), "Fit in");
    // A caption without a known English form comes back unchanged. The function gets nothing but
    // the caption, so the pairs are kept outside the model objects the load returns.
    EXPECT_EQ(CaptionInCatalogueLanguage("未知的"), "未知的");
  }
  // The guard's block has ended, and the same objects answer in Chinese without a new load: the
  // language is looked up when a text is asked for, not when it is read.
  EXPECT_EQ(Catalog.DisplayViewName(), "苹果");
  EXPECT_EQ(P.DisplayFullName(), "苹果视频");
  EXPECT_EQ(CaptionInCatalogueLanguage("全屏"), "全屏");
}

TEST(LoaderLanguages, AFileWithoutEnglishShowsItsOwnTextsInEnglishToo) {
  TLoad L = Load(TCatalogueFiles::Basic());
  ASSERT_TRUE(L.Ok);
  // Stays in force to the end of the test, so the checks below run in English. They show the
  // files' ordinary texts, since the basic catalogue gives no English forms, and that lack raises
  // no warning.
  TCatalogueLanguageFor English(TTextLanguage::English);
  EXPECT_EQ(L.General().Catalogs.at(0).Catalog->DisplayViewName(), "Apple");
  EXPECT_EQ(L.FirstProfile().DisplayFullName(), "iPhone MPEG-4");
  EXPECT_EQ(L.FirstProfile().DisplayDescription(), "For the iPhone");
  EXPECT_TRUE(L.Service->Warnings().empty());
}

}  // namespace
