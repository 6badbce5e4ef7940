/*
 * Feeds the fuzz bytes to the catalogue loader as the one profile file of an otherwise fixed
 * catalogue. The index and codec texts are written once into a temporary folder; each call then
 * overwrites the profile file, loads the catalogue through a new service and applies every loaded
 * profile to an item. The rules checked are that a failed load leaves an error text and that an
 * applied profile ends up in its item.
 */
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "catalogue/CodecSettings.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/UnitPfDataService.h"
#include "fuzz/FuzzTargets.h"

namespace {

// The href must stay the name of the file that FuzzCatalogueProfile overwrites, or the fuzz bytes
// would never be loaded.
const char* const IndexXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<general>\n"
    "  <name>general.xml</name>\n"
    "  <catalog>\n"
    "    <cat name=\"apple\" icon=\"3\" viewname=\"Apple\">\n"
    "      <profile href=\"fuzz.xml\"/>\n"
    "    </cat>\n"
    "  </catalog>\n"
    "</general>\n";

const char* const VideoCodecXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<codecfile><vcodec>\n"
    "  <codec>libx264</codec>\n"
    "  <size items=\"320x240,640x480\" item_data=\"320x240,640x480\">320x240</size>\n"
    "  <bitrate items=\"512K,768K\">768K</bitrate>\n"
    "  <frame_rate items=\"25,30\" item_data=\"25,30\">25</frame_rate>\n"
    "  <zoom items=\"Fit,Full\" item_data=\"fit,full\">fit</zoom>\n"
    "  <aspect items=\"4:3,16:9\" item_data=\"4:3,16:9\">4:3</aspect>\n"
    "</vcodec></codecfile>\n";

const char* const AudioCodecXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<codecfile><acodec>\n"
    "  <codec>aac</codec>\n"
    "  <bitrate items=\"96K,128K\">128K</bitrate>\n"
    "  <sample_rate items=\"44100,48000\">44100</sample_rate>\n"
    "  <channels items=\"Mono,Stereo\" item_data=\"1,2\">2</channels>\n"
    "</acodec></codecfile>\n";

void WriteFile(const std::string& Name, const char* Data, std::size_t Size) {
  std::ofstream Out(Name, std::ios::binary | std::ios::trunc);
  Out.write(Data, static_cast<std::streamsize>(Size));
  FuzzCheck(static_cast<bool>(Out), "cannot write the fuzz catalogue");
}

void WriteText(const std::string& Name, const char* Text) {
  WriteFile(Name, Text, std::char_traits<char>::length(Text));
}

// A folder of our own with Profile/general.xml and the two codec files the inputs can name
// (video/h264.xml, audio/aac.xml), made once per process and removed at its end; the profile file
// is written anew for every input.
struct TCatalogueFolder {
  std::string Path;

  TCatalogueFolder() {
    // An unset and an empty TMPDIR both fall back to /tmp.
    const char* Tmp = getenv("TMPDIR");
    Path = std::string(Tmp && *Tmp ? Tmp : "/tmp") + "/mevrano-fuzz-XXXXXX";
    // mkdtemp replaces the six X in place, so it needs Path's own buffer, and Path then holds the
    // real folder name for the lines below.
    FuzzCheck(mkdtemp(Path.data()) != nullptr, "cannot make the fuzz folder");
    std::filesystem::create_directories(Path + "/Profile/video");
    std::filesystem::create_directories(Path + "/Profile/audio");
    WriteText(Path + "/Profile/general.xml", IndexXml);
    WriteText(Path + "/Profile/video/h264.xml", VideoCodecXml);
    WriteText(Path + "/Profile/audio/aac.xml", AudioCodecXml);
  }
  ~TCatalogueFolder() {
    // Given an error code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code Ignored;
    std::filesystem::remove_all(Path, Ignored);
  }
};

}  // namespace

int FuzzCatalogueProfile(const std::uint8_t* Data, std::size_t Size) {
  // Built on the first call and kept until the program exits, so later inputs only rewrite the
  // profile file.
  static const TCatalogueFolder Catalogue;
  const std::string& Folder = Catalogue.Path;
  WriteFile(Folder + "/Profile/fuzz.xml", reinterpret_cast<const char*>(Data), Size);
  TPfDataService Service(Folder);
  const bool Loaded = Service.LoadCatalogue("Profile/", "general.xml");
  // A refused file always says why.
  FuzzCheck(Loaded || !Service.LastErrorText().empty(), "a failed load gives no reason");
  // Whatever was loaded must also serve an item, as a profile picked in the list does.
  for (const TCatalogLine& Line : Service.General->Catalogs)
    for (const auto& Profile : Line.Catalog->Profiles) {
      // A new item for each profile, so nothing carries over from the one before.
      TMediaInfo Item;
      ApplyProfileToMediaInfo(Item, Profile.get());
      FuzzCheck(Item.Profile == Profile.get(), "the profile did not reach the item");
    }
  return 0;
}
