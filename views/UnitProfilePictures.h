#pragma once
// Which picture shows what a profile makes: a phone (MP4 or HEVC), a small handset (3GP), a
// note (ringtones and music), film (common video containers), a screen (HD video), a speaker
// (audio-only formats), a disc (VCD, SVCD, DVD) or a globe (web video). The pictures are drawn by
// tools/make-resources.sh into Resource/.

#include <QString>
#include <string>

class TProfile;

enum class TProfilePicture { Phone, PhoneHevc, Mobile, Music, Video, HdVideo, Audio, Disc, Web };

// By the profile's own catalogue; a catalogue of no known kind goes by whether the profile
// makes pictures at all.
TProfilePicture PictureOfProfile(const TProfile& Profile);
// "profile_phone" and so on: the file name without its ending.
std::string PictureStem(TProfilePicture Kind);

// The 42-pixel picture of a row: the profile's, or the neutral one of a row without a profile.
QString RowProfilePicturePath(const TProfile* Profile);
// The 36-pixel JPEG of the floating profile window's entry.
QString ListProfilePicturePath(const TProfile& Profile);
// What a row of a file without pictures (audio) shows instead of a thumbnail.
QString AudioThumbnailPath();
