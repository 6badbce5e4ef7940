/*
 * Moves rows of the media list between live items, plain snapshots and a JSON document. On the way
 * out, SnapshotItem copies an item into a TSavedItem, naming its profile through TProfileKeys, and
 * SavedListToJson writes the snapshots. On the way back, SavedListFromJson checks each item
 * through TReader, TProfileKeys::Find turns a saved key into a profile again, and
 * ApplySavedSettings fills the item, whose profile must already be set. SameSavedList compares two
 * snapshots without writing them. The name tables and SavedSettings serve both directions, so a
 * word changed in one of them no longer matches documents already written.
 */
#include "conversion/SavedList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <algorithm>
#include <cmath>

#include "catalogue/TagSettings.h"
#include "conversion/MediaItemData.h"

namespace {

// Reading compares this exactly; a document with another word here is refused as NotAList.
const char* const FormatName = "mevrano-list";

// ItemToJson looks up the word for a state and ReadState the state for a word. A word not in this
// table makes the whole item bad, so a new state needs its row here.
const std::pair<TSavedState, const char*> StateNames[] = {
    {TSavedState::Ready, "ready"},
    {TSavedState::Converting, "converting"},
    {TSavedState::Finished, "finished"},
    {TSavedState::Stopped, "stopped"},
};

const std::pair<TFontStyle, const char*> StyleNames[] = {
    {TFontStyle::Bold, "bold"},
    {TFontStyle::Italic, "italic"},
    {TFontStyle::Underline, "underline"},
    {TFontStyle::StrikeOut, "strikeOut"},
};

QString Q(const std::string& S) { return QString::fromStdString(S); }

// Times go out as doubles, the number type of JSON. They stay exact because the reader's limit,
// MaxTimeUs, is below 2^53, up to which a double holds every whole number.
QJsonObject TrimToJson(const TDurationEft& T) {
  return {{"applied", T.Applied},
          {"startUs", static_cast<double>(T.StartTime)},
          {"startMark", T.StartMark},
          {"durationUs", static_cast<double>(T.DurationTime)},
          {"endMark", T.EndMark}};
}

QJsonObject CropToJson(const TCropEft& C) {
  return {{"applied", C.Applied},
          {"left", C.LeftPercent},
          {"top", C.TopPercent},
          {"right", C.RightPercent},
          {"bottom", C.BottomPercent}};
}

QJsonObject WaterMarkToJson(const TWarterMarkEft& W) {
  QJsonArray Styles;
  // Walks the table rather than the set, so the styles come out in table order, and bold with
  // underline gives ["bold", "underline"].
  for (const auto& [Style, Name] : StyleNames)
    if (W.FontStyle.Contains(Style)) Styles.append(Name);
  return {{"applied", W.Applied},
          {"text", Q(W.Text)},
          {"left", W.LeftPercent},
          {"top", W.TopPercent},
          {"fontName", Q(W.FontName)},
          {"fontSize", W.FontSize},
          {"fontColor", static_cast<double>(W.FontColor)},
          {"fontStyles", Styles}};
}

// Keys for absent choices are left out instead of written as null, since TReader takes a missing
// key as "not set" but a null as a value of the wrong kind.
QJsonObject ItemToJson(const TSavedItem& I) {
  QJsonObject O{{"file", Q(I.FilePath)}};
  if (I.Profile)
    O["profile"] = QJsonObject{{"catalog", Q(I.Profile->Catalog)},
                               {"position", static_cast<double>(I.Profile->Position)},
                               {"id", Q(I.Profile->UniqueId)}};
  O["videoCodec"] = Q(I.VideoCodecName);
  O["audioCodec"] = Q(I.AudioCodecName);
  QJsonObject Settings;
  for (const auto& [Key, Value] : I.Settings) Settings[Q(Key)] = Q(Value);
  O["settings"] = Settings;
  // Without tags there is no key at all, and reading leaves Tags empty again.
  if (!I.Tags.empty()) {
    QJsonObject Tags;
    for (const auto& [Key, Value] : I.Tags) Tags[Q(Key)] = Q(Value);
    O["tags"] = Tags;
  }
  O["volume"] = I.Volume;
  if (I.AlwaysEncode) O["alwaysEncode"] = true;
  // Counted from 1, as the audio page shows it.
  if (I.AudioTrack >= 0) O["audioTrack"] = I.AudioTrack + 1;
  // The general page's numbers, from 1.
  if (!I.Subtitles.Kept.empty()) {
    QJsonArray Kept;
    for (int K : I.Subtitles.Kept) Kept.append(K + 1);
    O["subtitles"] = Kept;
  }
  // Burnt is -1 or lower when nothing is burnt in, and then no key is written; index 0 is written
  // as 1.
  if (I.Subtitles.Burnt >= 0) O["burnSubtitle"] = I.Subtitles.Burnt + 1;
  if (I.Trim) O["trim"] = TrimToJson(*I.Trim);
  if (I.Crop) O["crop"] = CropToJson(*I.Crop);
  if (I.WaterMark) O["watermark"] = WaterMarkToJson(*I.WaterMark);
  for (const auto& [State, Name] : StateNames)
    if (State == I.State) O["state"] = Name;
  if (!I.OutputFile.empty()) O["output"] = Q(I.OutputFile);
  return O;
}

// Reading: every value is checked for its kind; one that is wrong makes the item bad.
class TReader {
 public:
  // Keeps its own copy of the object, because callers pass temporaries such as V.toObject(). A
  // failed read clears FOk for good and returns an empty value, so a caller can read many keys in
  // a row and ask Ok() once at the end.
  explicit TReader(const QJsonObject& O) : FObject(O) {}
  bool Ok() const { return FOk; }

  // Required only demands that the key is there as a string; "" still passes, which is why
  // ItemFromJson tests the file path for emptiness itself.
  std::string Text(const char* Key, bool Required = false) {
    const QJsonValue V = FObject.value(Key);
    if (V.isUndefined() && !Required) return {};
    if (!V.isString()) return Fail<std::string>();
    return V.toString().toStdString();
  }
  bool Flag(const char* Key) {
    const QJsonValue V = FObject.value(Key);
    if (V.isUndefined()) return false;
    if (!V.isBool()) return Fail<bool>();
    return V.toBool();
  }
  // Both limits are inclusive. A missing key gives 0 without failing, even when 0 lies below Low;
  // the track numbers in ItemFromJson depend on that.
  double Number(const char* Key, double Low, double High) {
    const QJsonValue V = FObject.value(Key);
    if (V.isUndefined()) return 0;
    if (!V.isDouble() || !std::isfinite(V.toDouble()) || V.toDouble() < Low || V.toDouble() > High)
      return Fail<double>();
    return V.toDouble();
  }
  double WholeNumber(const char* Key, double Low, double High) {
    const double N = Number(Key, Low, High);
    // After a failure in Number, N is 0 and passes this test, but FOk is already false, so the
    // failure is not lost.
    if (N != std::floor(N)) return Fail<double>();
    return N;
  }
  // Whole numbers from 1, each made one less; none without the key.
  std::vector<int> Numbers(const char* Key) {
    const QJsonValue V = FObject.value(Key);
    std::vector<int> List;
    if (V.isUndefined()) return List;
    if (!V.isArray()) return Fail<std::vector<int>>();
    for (const QJsonValue& N : V.toArray()) {
      // The upper limit keeps the cast to int in range. [1, 3] becomes {0, 2}, while 0, 2.5 or "2"
      // fails the whole list.
      if (!N.isDouble() || N.toDouble() < 1 || N.toDouble() > 1e6 ||
          N.toDouble() != std::floor(N.toDouble()))
        return Fail<std::vector<int>>();
      List.push_back(static_cast<int>(N.toDouble()) - 1);
    }
    return List;
  }
  // Returns nullopt both for a missing key and for one of the wrong kind; callers tell them apart
  // by Ok(), which is false only after a failure.
  std::optional<QJsonObject> Object(const char* Key) {
    const QJsonValue V = FObject.value(Key);
    if (V.isUndefined()) return std::nullopt;
    if (!V.isObject()) return Fail<std::optional<QJsonObject>>();
    return V.toObject();
  }
  const QJsonObject& Whole() const { return FObject; }
  // Marks the reader as failed and yields an empty T, so that a check can fail and return in one
  // statement. WaterMarkFromJson uses it too, for values it checks itself.
  template <class T>
  T Fail() {
    FOk = false;
    return T();
  }

 private:
  QJsonObject FObject;
  bool FOk = true;
};

// 1e15 microseconds are 1e9 seconds. The limit also keeps the cast to int64_t in range.
constexpr double MaxTimeUs = 1e15;  // some thirty years
// The largest 32-bit int. Checking against it before a cast matters, since converting a double
// that does not fit is undefined behaviour.
constexpr double MaxInt = 2147483647.0;

// A key missing from the record gives 0 or false here, whatever TDurationEft starts with. The
// marks may be negative, the times may not.
TDurationEft TrimFromJson(TReader& R) {
  TDurationEft T;
  T.Applied = R.Flag("applied");
  T.StartTime = static_cast<int64_t>(R.WholeNumber("startUs", 0, MaxTimeUs));
  T.StartMark = static_cast<int>(R.WholeNumber("startMark", -MaxInt, MaxInt));
  T.DurationTime = static_cast<int64_t>(R.WholeNumber("durationUs", 0, MaxTimeUs));
  T.EndMark = static_cast<int>(R.WholeNumber("endMark", -MaxInt, MaxInt));
  return T;
}

// Percentages may have fractions, hence Number and not WholeNumber.
TCropEft CropFromJson(TReader& R) {
  TCropEft C;
  C.Applied = R.Flag("applied");
  C.LeftPercent = R.Number("left", 0, 100);
  C.TopPercent = R.Number("top", 0, 100);
  C.RightPercent = R.Number("right", 0, 100);
  C.BottomPercent = R.Number("bottom", 0, 100);
  return C;
}

TWarterMarkEft WaterMarkFromJson(TReader& R) {
  TWarterMarkEft W;
  W.Applied = R.Flag("applied");
  W.Text = R.Text("text");
  // Unlike the crop edges, the position may be negative or beyond 100.
  W.LeftPercent = R.Number("left", -1000, 1000);
  W.TopPercent = R.Number("top", -1000, 1000);
  W.FontName = R.Text("fontName");
  W.FontSize = static_cast<int>(R.WholeNumber("fontSize", 0, 10000));
  W.FontColor = static_cast<TColorValue>(R.WholeNumber("fontColor", 0, 0xFFFFFFFF));
  const QJsonValue Styles = R.Whole().value("fontStyles");
  if (Styles.isUndefined()) return W;
  if (!Styles.isArray()) return R.Fail<TWarterMarkEft>();
  for (const QJsonValue& S : Styles.toArray()) {
    bool Known = false;
    // An entry that is no string turns into an empty text here, matches no name and so fails like
    // an unknown style.
    for (const auto& [Style, Name] : StyleNames)
      if (S.toString() == QLatin1String(Name)) {
        W.FontStyle.Include(Style);
        Known = true;
      }
    if (!Known) return R.Fail<TWarterMarkEft>();
  }
  return W;
}

// Reads an optional effect record with its own reader, whose failures do not reach Item; the
// result therefore has to be passed on by the return value. A missing key is fine and leaves Out
// as it was. Out is filled even when a field was bad, so it counts only when true is returned.
template <class TRecord>
bool ReadRecord(TReader& Item, const char* Key, TRecord (*Read)(TReader&),
                std::optional<TRecord>& Out) {
  const std::optional<QJsonObject> O = Item.Object(Key);
  if (!O) return Item.Ok();
  TReader R(*O);
  Out = Read(R);
  return R.Ok();
}

// Only the catalogue's name is required. A missing position reads as 0 and a missing id as empty,
// which TProfileKeys::Find then matches by place alone.
bool ReadProfile(TReader& Item, std::optional<TProfileKey>& Out) {
  const std::optional<QJsonObject> O = Item.Object("profile");
  if (!O) return Item.Ok();
  TReader R(*O);
  TProfileKey K;
  K.Catalog = R.Text("catalog", true);
  K.Position = static_cast<std::size_t>(R.WholeNumber("position", 0, MaxInt));
  K.UniqueId = R.Text("id");
  Out = K;
  return R.Ok();
}

bool ReadTexts(TReader& Item, const char* Key,
               std::vector<std::pair<std::string, std::string>>& Out) {
  const std::optional<QJsonObject> O = Item.Object(Key);
  if (!O) return Item.Ok();
  // QJsonObject goes through its keys in sorted order, so the pairs need not come back in the
  // order they were saved. ApplySavedSettings looks them up by key and does not mind.
  for (auto It = O->begin(); It != O->end(); ++It) {
    if (!It.value().isString()) return false;
    Out.emplace_back(It.key().toStdString(), It.value().toString().toStdString());
  }
  return true;
}

bool ReadState(TReader& Item, TSavedState& Out) {
  const std::string Name = Item.Text("state");
  // A missing or empty state leaves Out at its default. A state of the wrong kind also gives an
  // empty Name, but then Ok() is false and the item is refused.
  if (Name.empty()) return Item.Ok();
  for (const auto& [State, StateName] : StateNames)
    if (Name == StateName) {
      Out = State;
      return true;
    }
  return false;
}

bool ItemFromJson(const QJsonValue& V, TSavedItem& I) {
  if (!V.isObject()) return false;
  TReader R(V.toObject());
  I.FilePath = R.Text("file", true);
  I.VideoCodecName = R.Text("videoCodec");
  I.AudioCodecName = R.Text("audioCodec");
  I.Volume = static_cast<int>(R.WholeNumber("volume", 0, MaxInt));
  I.OutputFile = R.Text("output");
  I.AlwaysEncode = R.Flag("alwaysEncode");
  // The saved number counts from 1, so 3 becomes index 2. Without the key WholeNumber gives 0 and
  // the result is -1, no choice; a written 0 is below the limit and fails.
  I.AudioTrack = static_cast<int>(R.WholeNumber("audioTrack", 1, MaxInt)) - 1;
  I.Subtitles.Kept = R.Numbers("subtitles");
  I.Subtitles.Burnt = static_cast<int>(R.WholeNumber("burnSubtitle", 1, MaxInt)) - 1;
  if (!R.Ok() || I.FilePath.empty()) return false;
  return ReadProfile(R, I.Profile) && ReadTexts(R, "settings", I.Settings) &&
         ReadTexts(R, "tags", I.Tags) && ReadState(R, I.State) &&
         ReadRecord(R, "trim", &TrimFromJson, I.Trim) &&
         ReadRecord(R, "crop", &CropFromJson, I.Crop) &&
         ReadRecord(R, "watermark", &WaterMarkFromJson, I.WaterMark);
}

}  // namespace

// The map holds plain pointers into the catalogue, so the catalogue must outlive this object. With
// a null catalogue the map stays empty, KeyOf finds nothing and Find returns nullptr.
TProfileKeys::TProfileKeys(const TGeneral* Catalogue) : FCatalogue(Catalogue) {
  if (!Catalogue) return;
  for (const TCatalogLine& Line : Catalogue->Catalogs) {
    if (!Line.Catalog) continue;
    const TProfileList& Profiles = Line.Catalog->Profiles;
    for (std::size_t I = 0; I < Profiles.size(); ++I)
      FKeys.emplace(Profiles[I].get(),
                    TProfileKey{Line.Name, Line.Catalog->PositionOf(I), Profiles[I]->UniqueId});
  }
}

std::optional<TProfileKey> TProfileKeys::KeyOf(const TProfile* P) const {
  auto It = FKeys.find(P);
  if (It == FKeys.end()) return std::nullopt;
  return It->second;
}

const TProfile* TProfileKeys::Find(const TProfileKey& Key) const {
  if (!FCatalogue) return nullptr;
  // The id must match as well, or a profile that has moved into the old place would be taken for
  // the saved one. Two empty ids count as a match here.
  if (const TProfileAdp* Catalog = FCatalogue->FindCatalog(Key.Catalog))
    if (const TProfile* P = Catalog->ProfileAt(Key.Position); P && P->UniqueId == Key.UniqueId)
      return P;
  // The catalogue changed since: the same profile by its id, wherever it is now.
  if (Key.UniqueId.empty()) return nullptr;
  // The map is ordered by address, not by catalogue order, which matters only when profiles share
  // an id.
  for (const auto& [P, K] : FKeys)
    if (K.UniqueId == Key.UniqueId) return P;
  return nullptr;
}

// A new setting needs just a row here to be saved, compared and restored. The keys stand in saved
// documents, and ApplySavedSettings passes over a key it does not find in this table.
const std::vector<TSavedSetting>& SavedSettings() {
  static const std::vector<TSavedSetting> Table = {
      {"startTime", &TMediaInfo::StartTime},       {"outputExt", &TMediaInfo::OutputExt},
      {"videoCodecId", &TMediaInfo::VideoCodecId}, {"frameSize", &TMediaInfo::FrameSize},
      {"videoBitrate", &TMediaInfo::VideoBitrate}, {"aspect", &TMediaInfo::Aspect},
      {"frameRate", &TMediaInfo::FrameRate},       {"zoom", &TMediaInfo::Zoom},
      {"audioCodecId", &TMediaInfo::AudioCodecId}, {"audioBitrate", &TMediaInfo::AudioBitrate},
      {"sampleRate", &TMediaInfo::SampleRate},     {"channels", &TMediaInfo::Channels},
  };
  return Table;
}

// Sets State to Converting or leaves it Ready; Finished, Stopped and OutputFile are not taken from
// the item, so the caller has to fill them in.
TSavedItem SnapshotItem(const TMediaInfo& Item, const TProfileKeys& Keys) {
  TSavedItem S;
  S.FilePath = Item.FilePath;
  if (Item.Profile) S.Profile = Keys.KeyOf(Item.Profile);
  if (Item.VideoCodec) S.VideoCodecName = Item.VideoCodec->Name;
  if (Item.AudioCodec) S.AudioCodecName = Item.AudioCodec->Name;
  S.Settings.reserve(SavedSettings().size());
  for (const TSavedSetting& Setting : SavedSettings())
    S.Settings.emplace_back(Setting.Key, Item.*Setting.Field);
  S.Volume = Item.Volume;
  S.AlwaysEncode = Item.AlwaysEncode;
  S.AudioTrack = Item.AudioTrack;
  S.Subtitles = Item.SubtitleChoice;
  for (const TTagRow& Row : TagSettings()) S.Tags.emplace_back(Row.CliOption, Item.Tags.*Row.Field);
  // The effect records are copied by value, so later changes to the item do not reach the
  // snapshot.
  if (Item.DurationEft) S.Trim = *Item.DurationEft;
  if (Item.CropEft) S.Crop = *Item.CropEft;
  if (Item.WaterMarkEft) S.WaterMark = *Item.WaterMarkEft;
  if (Item.Converting) S.State = TSavedState::Converting;
  return S;
}

void ApplySavedSettings(const TSavedItem& Saved, TMediaInfo& Item) {
  // The choices first: picking one copies its values, which the saved texts then override.
  if (Item.Profile) {
    // A codec that already has the saved name is not picked again.
    if (!Item.VideoCodec || Item.VideoCodec->Name != Saved.VideoCodecName)
      PickVideoCodec(Item, Saved.VideoCodecName);
    if (!Item.AudioCodec || Item.AudioCodec->Name != Saved.AudioCodecName)
      PickAudioCodec(Item, Saved.AudioCodecName);
  }
  // A setting that was not saved keeps the item's present text; if a key occurs twice, the last
  // value wins.
  for (const TSavedSetting& Setting : SavedSettings())
    for (const auto& [Key, Value] : Saved.Settings)
      if (Key == Setting.Key) Item.*Setting.Field = Value;
  Item.Volume = Saved.Volume;
  Item.AlwaysEncode = Saved.AlwaysEncode;
  // Without a saved choice the track the item was given when its file was probed stays.
  if (Saved.AudioTrack >= 0) Item.AudioTrack = Saved.AudioTrack;
  // Replaced even when nothing was chosen, unlike the sound track above.
  Item.SubtitleChoice = Saved.Subtitles;
  for (const TTagRow& Row : TagSettings())
    for (const auto& [Key, Value] : Saved.Tags)
      if (Key == Row.CliOption) StoreItemTag(Item.Tags, Row, Value);
  // An effect without a saved record is removed from the item, not kept.
  Item.DurationEft = Saved.Trim ? std::make_unique<TDurationEft>(*Saved.Trim) : nullptr;
  Item.CropEft = Saved.Crop ? std::make_unique<TCropEft>(*Saved.Crop) : nullptr;
  Item.WaterMarkEft =
      Saved.WaterMark ? std::make_unique<TWarterMarkEft>(*Saved.WaterMark) : nullptr;
}

namespace {

// Compares field by field, so a field added to the record has to be added here as well as in its
// JSON writer and reader, or a change to it goes unnoticed.
bool SameRecord(const TDurationEft& A, const TDurationEft& B) {
  return A.Applied == B.Applied && A.StartTime == B.StartTime && A.StartMark == B.StartMark &&
         A.DurationTime == B.DurationTime && A.EndMark == B.EndMark;
}
bool SameRecord(const TCropEft& A, const TCropEft& B) {
  return A.Applied == B.Applied && A.LeftPercent == B.LeftPercent && A.TopPercent == B.TopPercent &&
         A.RightPercent == B.RightPercent && A.BottomPercent == B.BottomPercent;
}
bool SameRecord(const TWarterMarkEft& A, const TWarterMarkEft& B) {
  return A.Applied == B.Applied && A.Text == B.Text && A.LeftPercent == B.LeftPercent &&
         A.TopPercent == B.TopPercent && A.FontName == B.FontName && A.FontSize == B.FontSize &&
         A.FontColor == B.FontColor && A.FontStyle == B.FontStyle;
}
template <class TRecord>
bool SameRecord(const std::optional<TRecord>& A, const std::optional<TRecord>& B) {
  // Once both are known to be filled or both empty, testing A alone is enough before reading
  // either.
  return A.has_value() == B.has_value() && (!A || SameRecord(*A, *B));
}

// Settings and Tags are compared as ordered lists. Snapshots fill them from the same tables in the
// same order, so equal items compare equal.
bool SameItem(const TSavedItem& A, const TSavedItem& B) {
  return A.FilePath == B.FilePath && A.Profile == B.Profile &&
         A.VideoCodecName == B.VideoCodecName && A.AudioCodecName == B.AudioCodecName &&
         A.Settings == B.Settings && A.Volume == B.Volume && A.AlwaysEncode == B.AlwaysEncode &&
         A.AudioTrack == B.AudioTrack && A.Subtitles.Kept == B.Subtitles.Kept &&
         A.Subtitles.Burnt == B.Subtitles.Burnt && A.Tags == B.Tags && SameRecord(A.Trim, B.Trim) &&
         SameRecord(A.Crop, B.Crop) && SameRecord(A.WaterMark, B.WaterMark) && A.State == B.State &&
         A.OutputFile == B.OutputFile;
}

}  // namespace

bool SameSavedList(const TSavedList& A, const TSavedList& B) {
  // The sizes must be compared first, since this form of std::equal reads as many elements from B
  // as A has. The order of the rows counts too.
  return A.Closed == B.Closed && A.Items.size() == B.Items.size() &&
         std::equal(A.Items.begin(), A.Items.end(), B.Items.begin(), SameItem);
}

QByteArray SavedListToJson(const TSavedList& List) {
  QJsonArray Items;
  for (const TSavedItem& I : List.Items) Items.append(ItemToJson(I));
  const QJsonObject Root{{"format", FormatName},
                         {"version", SavedListVersion},
                         {"closed", List.Closed},
                         {"items", Items}};
  return QJsonDocument(Root).toJson(QJsonDocument::Indented);
}

TSavedListError SavedListFromJson(const QByteArray& Bytes, TSavedList& List) {
  // Cleared before anything can fail; the items are gathered in Read and moved over only once all
  // are good, so one bad item refuses the whole document.
  List = TSavedList();
  // Tested before parsing, because an empty file would otherwise be reported as NotJson.
  if (Bytes.trimmed().isEmpty()) return TSavedListError::Empty;
  QJsonParseError Error;
  const QJsonDocument Doc = QJsonDocument::fromJson(Bytes, &Error);
  if (Error.error != QJsonParseError::NoError) return TSavedListError::NotJson;
  const QJsonObject Root = Doc.object();
  if (!Doc.isObject() || Root.value("format").toString() != QLatin1String(FormatName) ||
      !Root.value("version").isDouble() || !Root.value("items").isArray())
    return TSavedListError::NotAList;
  // Decided before any item is read, so that a newer form of item is reported as FutureVersion and
  // not as BadItem. With SavedListVersion at 1, version 2 stops here and version 0 at the next
  // line.
  if (Root.value("version").toDouble() > SavedListVersion) return TSavedListError::FutureVersion;
  if (Root.value("version").toDouble() < 1) return TSavedListError::NotAList;
  TSavedList Read;
  // Read leniently, outside TReader: a missing or non-boolean value counts as not closed.
  Read.Closed = Root.value("closed").toBool();
  for (const QJsonValue& V : Root.value("items").toArray()) {
    TSavedItem I;
    if (!ItemFromJson(V, I)) return TSavedListError::BadItem;
    Read.Items.push_back(std::move(I));
  }
  List = std::move(Read);
  return TSavedListError::None;
}
