#pragma once
// Turns a media item into the converter's two option records: what is read from the source
// (TInputOptions) and how the output is made (TOutputOptions). The item rows of the desktop
// program and mevrano-cli both call these, so a rule about options lives only here.

#include <functional>
#include <string>

#include "catalogue/EntyMediaInfo.h"
#include "conversion/StreamCopy.h"
#include "engine/FFOptions.h"

// What the assembly needs besides the item itself.
struct TTaskOptionsEnv {
  // The hub's OutputPath: the folder the output goes to.
  std::string OutputPath;
  // Four random letters for the output name; empty: TPFTools::RandomName4.
  std::function<std::string()> RandomLetters;
  // A name pattern (see OutputNamePattern.h) in place of the letters; empty: the letters.
  // ProfileId and Counter fill its {profile} and {n}.
  std::string NamePattern;
  std::string ProfileId;
  int Counter = 0;
  // Whether an output of that full name may be written without replacing anything; empty: no
  // file or folder of that name exists. The queue widens it to names earlier tasks of the same
  // run have claimed.
  std::function<bool(const std::string&)> NameIsFree;
  // One line for the operation log (the crop that cannot be computed); may be empty.
  std::function<void(const std::string&)> Log;
  // The source's streams as the prober saw them; with them, the streams that already fit the
  // output are marked for copying. Null: everything is encoded.
  const TStreamFacts* Source = nullptr;
};

TInputOptions BuildInputOptions(const TMediaInfo& Item);
// The container tags of the output: the item's tags (artist as the author, year and track as
// numbers); empty tags are not given.
TStreamInfo StreamInfoOf(const TMediaTags& Tags);
TOutputOptions BuildOutputOptions(const TMediaInfo& Item, const TTaskOptionsEnv& Env);

// The pieces of the assembly that other code reads the same way.

// What the item itself says about copying its streams (the user's choice, the codec files,
// the effects).
TCopyConditions CopyConditionsOf(const TMediaInfo& Item);
// The streams a conversion of Item would copy from a source of those streams.
TCopiedStreams PlannedCopy(const TMediaInfo& Item, const TStreamFacts& Source);

// The bit rate text's bits per second (catalogue/SettingTexts.h: "768K" and "768k" -> 768000,
// "1.5M" -> 1500000), or Fallback * 1000 when it is none ("default", "768").
int BitsPerSecFromText(const std::string& Text, int FallbackKbit);
// ParseFrameSize's two integers; false when either part is not one.
bool SplitFrameSize(const std::string& Text, int& Width, int& Height);
// Crop margin in pixels: Trunc(Pixels * Percent / 100) rounded down to an even count.
int CropPixels(int Pixels, long double Percent);
// The margins the converter cuts from the item's source picture (none without a crop or a known
// source size).
TCropPixels SourceCropOf(const TMediaInfo& Item);
// The H.264 tools and level (as ExtraOptions lines) that keep a libx264 picture of that size
// playable on the iPhone generation the size belongs to; empty when the size is unknown or too
// large for any of them. Items of an "iPhone" profile get them.
std::string IphoneH264Limits(const std::string& FrameSize);
// True when nothing (file, folder, link) has that name.
bool NoFileNamed(const std::string& Name);
// The output name for a source: Folder + "/" + source name with extension + "_(new)_" + Letters
// + Ext (Ext with its dot; a slash in it becomes "_", so the name stays in Folder). A name too
// long for Folder's file system (NameLimit) loses the end of the source name.
size_t NameLimit(const std::string& Folder);
std::string OutputFileName(const std::string& Folder, const std::string& SourcePath,
                           const std::string& Letters, const std::string& Ext);
