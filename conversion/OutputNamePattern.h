#pragma once
// Output names a script can predict: a pattern such as "{name}.{ext}" instead of the source name
// with "_(new)_" and four random letters. A name that is taken gets " (2)", " (3)", ... before its
// extension, so nothing is ever overwritten.

#include <cstdint>
#include <string>

// What a pattern's fields stand for.
struct TOutputNameFields {
  std::string Name;     // {name}: the source's file name without its extension
  std::string Ext;      // {ext}: the output's extension, without its dot
  std::string Profile;  // {profile}: the profile's id, "/" written as "_"
  int Counter = 0;      // {n}: the item's place in the run, from 1
};

// What is wrong with a pattern (an unknown or unclosed field, a slash, nothing left of a name),
// or an empty text when it can be used.
std::string OutputNamePatternFault(const std::string& Pattern);

// The pattern with its fields put in. A slash from a field becomes "_", so the name stays in
// the output folder.
std::string ExpandOutputName(const std::string& Pattern, const TOutputNameFields& Fields);

// The Nth choice of a file name: the name itself for N <= 1, else " (N)" before its extension
// ("clip.mp4", 2: "clip (2).mp4"; "clip", 3: "clip (3)"; ".mp4", 2: " (2).mp4"). A result longer
// than Limit bytes (the folder's NameLimit) loses the end of the name before the number.
std::string NumberedName(const std::string& FileName, int N, size_t Limit = SIZE_MAX);

// The Nth choice of the pattern's name within Limit bytes: {name} is shortened first, then, if
// that is not enough, the rest before the number.
std::string PatternFileName(const std::string& Pattern, TOutputNameFields Fields, int N,
                            size_t Limit);

// The source's file name without folder and extension ("/a/b/clip.mkv": "clip").
std::string SourceStem(const std::string& SourcePath);
