/*
 * Builds a small catalogue in memory, as a map from file name to text, and writes it below
 * Profile/ of a temporary folder so that a test can load it from disk. Basic() fills the map, with
 * the index text made by IndexXml and the codec texts taken from shared constants; a test may
 * change entries before WriteTo puts them out. Reencode works apart from these and turns UTF-8
 * text into the bytes of another charset.
 */
#include "catalogue/support_catalogue.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/CodecFiles.h"

namespace fs = std::filesystem;

std::string IndexXml(const std::string& CatalogueEntries) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<general>\n"
         "  <name>general.xml</name>\n"
         "  <catalog>\n" +
         CatalogueEntries +
         "  </catalog>\n"
         "</general>\n";
}

TCatalogueFiles TCatalogueFiles::Basic() {
  TCatalogueFiles C;
  C.Files["general.xml"] = IndexXml(
      "    <cat name=\"apple\" icon=\"3\" viewname=\"Apple\">\n"
      "      <profile href=\"iphone.xml\"/>\n"
      "    </cat>\n");
  C.Files["iphone.xml"] =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<profile unique_id=\"p1\">\n"
      "  <name>MP4</name>\n"
      "  <full_name>iPhone MPEG-4</full_name>\n"
      "  <desc>For the iPhone</desc>\n"
      "  <icon>1</icon>\n"
      "  <catalog>apple</catalog>\n"
      "  <ext_name items=\"mp4,m4v\">mp4</ext_name>\n"
      "  <vcodec default=\"H264\">\n"
      "    <entry href=\"video/h264.xml\" name=\"H264\"/>\n"
      "  </vcodec>\n"
      "  <acodec default=\"AAC\">\n"
      "    <entry href=\"audio/aac.xml\" name=\"AAC\"/>\n"
      "  </acodec>\n"
      "</profile>\n";
  C.Files["video/h264.xml"] = TestH264CodecXml;
  C.Files["audio/aac.xml"] = TestAacCodecXml;
  return C;
}

void TCatalogueFiles::WriteTo(const TTempFolder& Folder) const {
  for (const auto& [Name, Text] : Files) Folder.Write("Profile/" + Name, Text);
}

std::string Reencode(const std::string& Utf8, const char* Charset) {
  iconv_t Cd = iconv_open(Charset, "UTF-8");
  if (Cd == reinterpret_cast<iconv_t>(-1)) {
    ADD_FAILURE() << "iconv cannot convert to " << Charset;
    return {};
  }
  // Four output bytes per input byte plus 16 spare leave room for wider charsets and a byte order
  // mark; 3 input bytes get 28.
  std::string Out(Utf8.size() * 4 + 16, '\0');
  char* In = const_cast<char*>(Utf8.data());
  size_t InLeft = Utf8.size();
  char* OutP = Out.data();
  size_t OutLeft = Out.size();
  // A failure here doesn't return: the descriptor is still closed, and the caller gets whatever
  // was converted before the error.
  if (iconv(Cd, &In, &InLeft, &OutP, &OutLeft) == static_cast<size_t>(-1))
    ADD_FAILURE() << "iconv failed for " << Charset << ": errno " << errno;
  iconv_close(Cd);
  Out.resize(Out.size() - OutLeft);
  return Out;
}
