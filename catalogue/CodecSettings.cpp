/*
 * Holds the tables that tie a codec setting's catalogue lists and values to the item field that
 * takes it, and the code that moves values along those ties. Applying a profile looks up its
 * default codec choices and hands each one found to a copy function, which walks the table and
 * overwrites the mapped item fields. A single pick goes through StoreItemSetting instead, which
 * also resolves a bit rate against the codec choice the item holds at that moment. So the codec
 * choice has to be set before single picks are stored: copying a choice afterwards replaces them.
 */
#include "catalogue/CodecSettings.h"

#include "catalogue/SettingTexts.h"
#include "catalogue/TextLanguage.h"

namespace {

using S = TSettingSource;
using F = TSettingForm;
using V = TVideoCodc;
using A = TAudioCodc;
using I = TMediaInfo;

// Compares member pointers, not names or values. Field must point to a real member: a null one
// would match the first row that has no item field, such as "level".
template <class TRow>
const TRow* RowOf(const std::vector<TRow>& Rows, std::string TMediaInfo::*Field) {
  for (const TRow& Row : Rows)
    if (Row.ItemField == Field) return &Row;
  return nullptr;
}

template <class TCodec>
void Store(TMediaInfo& Item, const TCodecSettingRow<TCodec>& Row, const TCodec* Codec,
           const std::string& Text) {
  // Rows such as "level" or "vbrquality" have no field on the item, and going through a null
  // member pointer would be undefined.
  if (!Row.ItemField) return;
  // With a choice whose bit rate in use is "768K", the text "default" is stored as "768K". Without
  // a choice it stays "default".
  Item.*Row.ItemField =
      Row.Form == F::Bitrate && Codec ? ResolveBitrate(Text, Codec->*Row.Value) : Text;
}

}  // namespace

const std::vector<TVideoSettingRow>& VideoSettings() {
  // Built on the first call and never changed, so row pointers handed out by RowOf stay valid.
  // Entries are matched to the struct by position: swapping two neighbours of the same type, such
  // as the value in use and the default, still compiles.
  static const std::vector<TVideoSettingRow> Rows = {
      {"size", S::ProfileOverCodec, &V::SizeItems, &V::SizeData, &V::Size, &V::DefaultSize,
       &I::FrameSize, &V::Size, F::FrameSize, "frame-size", "WxH|ignore_me",
       QT_TRANSLATE_NOOP("Cli", "Setting: the frame size."), "lblFrmSize", "cbbFrmSize",
       QT_TRANSLATE_NOOP("Params", "视频分辨率:")},
      {"bitrate", S::ProfileOverCodec, &V::BitrateItems, nullptr, &V::Bitrate, &V::DefaultBitrate,
       &I::VideoBitrate, &V::Bitrate, F::Bitrate, "video-bitrate", "NK|default",
       QT_TRANSLATE_NOOP("Cli",
                         "Setting: the video bit rate in kbit/s (K or k; M or m for Mbit/s)."),
       "lblBitrate", "cbbBitrate", QT_TRANSLATE_NOOP("Params", "比特率:")},
      {"frame_rate", S::ProfileOverCodec, &V::FrameRateItems, &V::FrameRateData, &V::FrameRate,
       &V::DefaultFrameRate, &I::FrameRate, &V::FrameRate, F::Ratio, "frame-rate", "R|ignore_me",
       QT_TRANSLATE_NOOP("Cli", "Setting: the frame rate."), "lblFRate", "cbbFRate",
       QT_TRANSLATE_NOOP("Params", "帧率:")},
      // The choice's own zoom is never filled: the item takes the codec file's.
      {"zoom", S::CodecFile, &V::ZoomItems, &V::ZoomData, &V::Zoom, &V::DefaultZoom, &I::Zoom,
       &V::DefaultZoom, F::ZoomMode, "zoom", "stretch|letterbox|crop",
       QT_TRANSLATE_NOOP("Cli", "Setting: how the picture fills the frame."), "lblZoom", "cbbZoom",
       QT_TRANSLATE_NOOP("Params", "缩放模式:")},
      // The choice's own aspect is never filled, so an item starts with none chosen.
      {"aspect", S::CodecFile, &V::AspectItems, &V::AspectData, &V::Aspect, &V::DefaultAspect,
       &I::Aspect, &V::Aspect, F::Ratio, "aspect", "A|ignore_me",
       QT_TRANSLATE_NOOP("Cli", "Setting: the aspect."), "lblScreen", "cbbScreen",
       QT_TRANSLATE_NOOP("Params", "宽高比:")},
      {"level", S::CodecFile, &V::LevelItems, nullptr, &V::Level, &V::DefaultLevel, nullptr,
       nullptr, F::Word, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  return Rows;
}

const std::vector<TAudioSettingRow>& AudioSettings() {
  // Channels can copy the value in use because its source mode puts the codec file's default
  // there.
  static const std::vector<TAudioSettingRow> Rows = {
      {"sample_rate", S::ProfileOverCodec, &A::SampleRateItems, nullptr, &A::SampleRate,
       &A::DefaultSampleRate, &I::SampleRate, &A::SampleRate, F::Count, "sample-rate", "HZ",
       QT_TRANSLATE_NOOP("Cli", "Setting: the sample rate."), "lblSRate", "cbbSRate",
       QT_TRANSLATE_NOOP("Params", "采样率:")},
      {"bitrate", S::ProfileOverCodec, &A::BitrateItems, nullptr, &A::Bitrate, &A::DefaultBitrate,
       &I::AudioBitrate, &A::Bitrate, F::Bitrate, "audio-bitrate", "NK|default",
       QT_TRANSLATE_NOOP("Cli",
                         "Setting: the audio bit rate in kbit/s (K or k; M or m for Mbit/s)."),
       "lblABitrate", "cbbABitrate", QT_TRANSLATE_NOOP("Params", "码率:")},
      {"channels", S::CodecFileInUse, &A::ChannelItems, &A::ChannelData, &A::Channels,
       &A::DefaultChannels, &I::Channels, &A::Channels, F::Count, "channels", "N",
       QT_TRANSLATE_NOOP("Cli", "Setting: the channel count."), "lblAChanel", "cbbAChanel",
       QT_TRANSLATE_NOOP("Params", "声道:")},
      {"cbrorvbr", S::CodecFile, &A::CbrOrVbrItems, nullptr, &A::CbrOrVbr, &A::DefaultCbrOrVbr,
       nullptr, nullptr, F::Word, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
      {"vbrquality", S::CodecFile, &A::VbrQualityItems, nullptr, &A::VbrQuality,
       &A::DefaultVbrQuality, nullptr, nullptr, F::Word, nullptr, nullptr, nullptr, nullptr,
       nullptr, nullptr},
  };
  return Rows;
}

const TVideoSettingRow* VideoSettingOf(std::string TMediaInfo::*Field) {
  return RowOf(VideoSettings(), Field);
}

const TAudioSettingRow* AudioSettingOf(std::string TMediaInfo::*Field) {
  return RowOf(AudioSettings(), Field);
}

void StoreItemSetting(TMediaInfo& Item, const TVideoSettingRow& Row, const std::string& Text) {
  Store(Item, Row, Item.VideoCodec, Text);
}

void StoreItemSetting(TMediaInfo& Item, const TAudioSettingRow& Row, const std::string& Text) {
  Store(Item, Row, Item.AudioCodec, Text);
}

void CopyVideoCodecToItem(TMediaInfo& Info, const TVideoCodc& Codec) {
  // Only the address is kept, so the codec choice must outlive its use by the item.
  Info.VideoCodec = &Codec;
  Info.VideoCodecId = Codec.Codec;
  // Values are copied as they are, empty ones too, so an aspect picked earlier is cleared. A bit
  // rate is not resolved here.
  for (const TVideoSettingRow& Row : VideoSettings())
    if (Row.ItemField) Info.*Row.ItemField = Codec.*Row.ItemSource;
}

void CopyAudioCodecToItem(TMediaInfo& Info, const TAudioCodc& Codec) {
  Info.AudioCodec = &Codec;
  Info.AudioCodecId = Codec.Codec;
  for (const TAudioSettingRow& Row : AudioSettings())
    if (Row.ItemField) Info.*Row.ItemField = Codec.*Row.ItemSource;
}

void ApplyProfileToMediaInfo(TMediaInfo& Info, const TProfile* P) {
  if (P == nullptr) return;
  Info.Profile = P;
  if (const TVideoCodc* V = FindVideoCodec(*P, P->DefaultVideoCodec))
    CopyVideoCodecToItem(Info, *V);
  if (const TAudioCodc* A = FindAudioCodec(*P, P->DefaultAudioCodec)) {
    CopyAudioCodecToItem(Info, *A);
    // Set here and not in the copy function, so picking another audio codec alone keeps the item's
    // volume.
    Info.Volume = 100;
  }
  Info.OutputExt = P->DefaultExt;
  // The profile keeps ownership of the metadata, so it must outlive the item's use of it.
  Info.Metadata = P->Metadata.get();
}
