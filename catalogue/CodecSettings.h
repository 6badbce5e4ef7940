#pragma once
// Every setting of a codec choice, listed once: its element in the catalogue files, where a
// profile takes it from, its fields on the codec choice, the item's field that takes it, its
// option of mevrano-cli and its row on the parameter pages. The loader, the item copy, the
// command line and the video and audio pages all walk these tables; a new setting is one row.

#include <string>
#include <vector>

#include "catalogue/CommaText.h"
#include "catalogue/EntyAudioCodc.h"
#include "catalogue/EntyMediaInfo.h"
#include "catalogue/EntyVideoCodc.h"

// Where a profile reads a setting from.
enum class TSettingSource {
  ProfileOverCodec,  // the profile's entry may give its own lists and value over the codec file's
  CodecFile,         // the codec file's lists and default only; nothing is in use
  CodecFileInUse,    // the codec file's lists and default, the default also in use
};

// The text form of a setting's values, which the command line checks.
enum class TSettingForm {
  FrameSize,  // "WxH" or "ignore_me"
  Ratio,      // a number or a ratio (25, 29.97, 30000/1001, 16:9), or "ignore_me"
  Bitrate,    // "128K", "128k", "1.5M" or "default"
  Count,      // a whole number above 0
  Word,       // one of the codec's own words (levels)
  ZoomMode,   // "stretch", "letterbox" or "crop"
};

// The choice lists of one setting of one codec choice.
struct TSettingLists {
  const TOptStringList* Items = nullptr;  // captions
  const TOptStringList* Data = nullptr;   // stored values; null where the captions are the values
  // The list a picked caption's value comes from: Data where the setting has it, else Items.
  const TOptStringList& StoredList() const { return Data && *Data ? *Data : *Items; }
};

template <class TCodec>
struct TCodecSettingRow {
  const char* Element;  // in codec files and profile entries; "items" and "item_data" attributes
  TSettingSource Source;
  TOptStringList TCodec::*Items;
  TOptStringList TCodec::*Data;  // nullptr: no "item_data", the captions are the values
  std::string TCodec::*Value;    // in use
  std::string TCodec::*Default;  // the codec file's
  // When a codec choice reaches an item: ItemField := the choice's ItemSource. nullptr: the
  // setting is the catalogue's alone.
  std::string TMediaInfo::*ItemField;
  std::string TCodec::*ItemSource;
  TSettingForm Form;
  // mevrano-cli's option (without "--"), its value's name and its help; nullptr: none.
  const char* CliOption;
  const char* CliValueName;
  const char* CliHelp;
  // The parameter page's row: label, list and the label's text; nullptr: not on a page.
  const char* PageLabel;
  const char* PageList;
  const char* PageCaption;  // a key of the "Params" texts

  TSettingLists ListsOf(const TCodec& C) const {
    return {&(C.*Items), Data ? &(C.*Data) : nullptr};
  }
};

using TVideoSettingRow = TCodecSettingRow<TVideoCodc>;
using TAudioSettingRow = TCodecSettingRow<TAudioCodc>;

// In the order of the pages' rows.
const std::vector<TVideoSettingRow>& VideoSettings();
const std::vector<TAudioSettingRow>& AudioSettings();
// The row whose item field is Field (&TMediaInfo::FrameSize, ...); nullptr when none is.
const TVideoSettingRow* VideoSettingOf(std::string TMediaInfo::*Field);
const TAudioSettingRow* AudioSettingOf(std::string TMediaInfo::*Field);

// Stores Text as the item's value of setting Row, as the pages and the command line store a
// pick: a "default" bit rate becomes the item's codec choice's own (left as it is without one).
void StoreItemSetting(TMediaInfo& Item, const TVideoSettingRow& Row, const std::string& Text);
void StoreItemSetting(TMediaInfo& Item, const TAudioSettingRow& Row, const std::string& Text);

// The one place a codec choice reaches an item, used when a profile is applied and when the
// parameter pages pick a codec: the choice, its encoder, and each item setting of the settings
// table from the field the table names. The volume is not the codec's.
void CopyVideoCodecToItem(TMediaInfo& Info, const TVideoCodc& Codec);
void CopyAudioCodecToItem(TMediaInfo& Info, const TAudioCodc& Codec);
// Gives Info the profile P (the data side of the item's ApplyProfile): the profile, the default
// video and audio codec choices' values (fields of a kind keep their values when the profile's
// default names no choice of that kind), Volume 100 with an audio choice, the default extension
// and the profile's metadata. Source facts, StartTime and effects are left alone.
// A null P changes nothing.
void ApplyProfileToMediaInfo(TMediaInfo& Info, const TProfile* P);
