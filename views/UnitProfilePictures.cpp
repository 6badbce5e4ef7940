/*
 * Chooses a picture kind from a profile's catalogue, refined by its encoder or file extension for
 * phones, and turns the kind into a resource path. Rows and the profile list share the same choice
 * and the same stem and differ only in the ending, so a new kind needs a stem here and both a .png
 * and a .jpg in the resource folder.
 */
#include "views/UnitProfilePictures.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "catalogue/EntyProfile.h"
#include "views/UnitResources.h"

namespace {

std::string Lower(std::string Text) {
  // The unsigned char parameter matters: std::tolower is undefined for negative values, which
  // bytes above 0x7F would be where char is signed.
  std::transform(Text.begin(), Text.end(), Text.begin(),
                 [](unsigned char C) { return char(std::tolower(C)); });
  return Text;
}

// The default video choice's encoder decides: the name of the choice alone may say "H265".
bool MakesHevc(const TProfile& P) {
  for (const auto& Codec : P.VideoCodecs) {
    // Names are matched exactly, case included; only the encoder name is lowered before the
    // search.
    if (Codec->Name != P.DefaultVideoCodec) continue;
    const std::string C = Lower(Codec->Codec);
    if (C.find("265") != std::string::npos || C.find("hevc") != std::string::npos) return true;
  }
  // Reached when no matching choice has an HEVC encoder; the name then decides, so "H265" still
  // counts when its codec is not in the list.
  const std::string N = Lower(P.DefaultVideoCodec);
  return N.find("hevc") != std::string::npos || N.find("265") != std::string::npos;
}

}  // namespace

TProfilePicture PictureOfProfile(const TProfile& P) {
  const std::string Catalog = Lower(P.Catalog);
  const std::string Ext = Lower(P.DefaultExt);
  if (Catalog == "iphone")
    return MakesHevc(P) ? TProfilePicture::PhoneHevc : TProfilePicture::Phone;
  // rfind from position 0 is a prefix test, so "3gp" and "3g2" both give the handset.
  if (Catalog == "mobile")
    return Ext.rfind("3g", 0) == 0 ? TProfilePicture::Mobile : TProfilePicture::Phone;
  static const std::map<std::string, TProfilePicture> ByCatalog = {
      {"ringtone", TProfilePicture::Music}, {"video", TProfilePicture::Video},
      {"hd", TProfilePicture::HdVideo},     {"audio", TProfilePicture::Audio},
      {"lossless", TProfilePicture::Audio}, {"disc", TProfilePicture::Disc},
      {"web", TProfilePicture::Web},
  };
  const auto It = ByCatalog.find(Catalog);
  if (It != ByCatalog.end()) return It->second;
  return P.VideoCodecs.empty() ? TProfilePicture::Audio : TProfilePicture::Video;
}

std::string PictureStem(TProfilePicture Kind) {
  switch (Kind) {
    case TProfilePicture::Phone:
      return "profile_phone";
    case TProfilePicture::PhoneHevc:
      return "profile_phone_hevc";
    case TProfilePicture::Mobile:
      return "profile_mobile";
    case TProfilePicture::Music:
      return "profile_music";
    case TProfilePicture::Video:
      return "profile_video";
    case TProfilePicture::HdVideo:
      return "profile_hd";
    case TProfilePicture::Audio:
      return "profile_audio";
    case TProfilePicture::Disc:
      return "profile_disc";
    case TProfilePicture::Web:
      return "profile_web";
  }
  // Reached only by a value outside the enumerators, as each of them returns above.
  return "profile_video";
}

QString RowProfilePicturePath(const TProfile* Profile) {
  if (!Profile) return ResourcePath("profile_none.png");
  return ResourcePath(QString::fromStdString(PictureStem(PictureOfProfile(*Profile)) + ".png"));
}

QString ListProfilePicturePath(const TProfile& Profile) {
  return ResourcePath(QString::fromStdString(PictureStem(PictureOfProfile(Profile)) + ".jpg"));
}

QString AudioThumbnailPath() { return ResourcePath("thumb_audio.png"); }
