/*
 * Fills an item's tags from a source's by walking one static table of rows. TagsFromSource tries a
 * row's source names in turn, takes the first non-empty match and passes it to StoreItemTag, which
 * cuts number rows down to their leading digits. The table is built on the first call and shared
 * by reference afterwards.
 */
#include "catalogue/TagSettings.h"

#include <strings.h>

#include <cctype>

#include "catalogue/TextLanguage.h"

const std::vector<TTagRow>& TagSettings() {
  // Values are matched to TTagRow's fields by position, so a field added or moved there must
  // change in every row here.
  static const std::vector<TTagRow> Rows = {
      {&TMediaTags::Title,
       {"title"},
       false,
       "title",
       "TEXT",
       QT_TRANSLATE_NOOP("Cli", "Tag: the output's title."),
       "edtTitle",
       QT_TRANSLATE_NOOP("TParamMetadataFrm", "标题:")},
      {&TMediaTags::Artist,
       {"artist", "author", "album_artist"},
       false,
       "artist",
       "TEXT",
       QT_TRANSLATE_NOOP("Cli", "Tag: the output's artist (author)."),
       "edtArtist",
       QT_TRANSLATE_NOOP("TParamMetadataFrm", "艺术家:")},
      {&TMediaTags::Album,
       {"album"},
       false,
       "album",
       "TEXT",
       QT_TRANSLATE_NOOP("Cli", "Tag: the output's album."),
       "edtAlbum",
       QT_TRANSLATE_NOOP("TParamMetadataFrm", "专辑:")},
      {&TMediaTags::Year,
       {"date", "year"},
       true,
       "year",
       "YEAR",
       QT_TRANSLATE_NOOP("Cli", "Tag: the output's year."),
       "edtYear",
       QT_TRANSLATE_NOOP("TParamMetadataFrm", "年份:")},
      {&TMediaTags::Track,
       {"track"},
       true,
       "track",
       "N",
       QT_TRANSLATE_NOOP("Cli", "Tag: the output's track number."),
       "edtTrack",
       QT_TRANSLATE_NOOP("TParamMetadataFrm", "曲目号:")},
      {&TMediaTags::Genre,
       {"genre"},
       false,
       "genre",
       "TEXT",
       QT_TRANSLATE_NOOP("Cli", "Tag: the output's genre."),
       "edtGenre",
       QT_TRANSLATE_NOOP("TParamMetadataFrm", "流派:")},
      {&TMediaTags::Comment,
       {"comment", "description"},
       false,
       "comment",
       "TEXT",
       QT_TRANSLATE_NOOP("Cli", "Tag: the output's comment."),
       "edtComment",
       QT_TRANSLATE_NOOP("TParamMetadataFrm", "注释:")},
  };
  return Rows;
}

std::string LeadingNumber(const std::string& Text) {
  size_t I = 0;
  while (I < Text.size() && Text[I] == ' ') ++I;
  // Only blanks are skipped and the digits stay text: " 07/12" gives "07", while "-5" or "n/a"
  // gives an empty text.
  size_t End = I;
  while (End < Text.size() && std::isdigit(static_cast<unsigned char>(Text[End]))) ++End;
  return Text.substr(I, End - I);
}

void StoreItemTag(TMediaTags& Tags, const TTagRow& Row, const std::string& Text) {
  Tags.*Row.Field = Row.Number ? LeadingNumber(Text) : Text;
}

TMediaTags TagsFromSource(const TSourceTags& Source) {
  TMediaTags Tags;
  for (const TTagRow& Row : TagSettings()) {
    // The key order outranks the source's order: if "author" comes before "artist" in the source,
    // the artist row still takes "artist".
    for (const char* Key : Row.SourceKeys) {
      const std::string* Found = nullptr;
      // Empty values are passed over, so an empty "artist" leaves the row open to a later
      // duplicate or to "author".
      for (const auto& [Name, Value] : Source)
        if (!Value.empty() && strcasecmp(Name.c_str(), Key) == 0) {
          Found = &Value;
          break;
        }
      if (!Found) continue;
      StoreItemTag(Tags, Row, *Found);
      break;
    }
  }
  return Tags;
}
