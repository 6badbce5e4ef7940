#pragma once
// The fuzz targets: each takes one input's bytes and ends the program (abort) when a rule of the
// code under test breaks; sanitizer reports end it as well. The libFuzzer programs (fuzz_*) call
// one each; the replay test of the normal build feeds every file of fuzz/corpus/<target>/ to it.

#include <cstddef>
#include <cstdint>

// The comma-text splitter over the bytes as one text.
int FuzzCommaText(const std::uint8_t* Data, std::size_t Size);
// The catalogue loader over one profile file's bytes, in a fixed index with one video and one
// audio codec file.
int FuzzCatalogueProfile(const std::uint8_t* Data, std::size_t Size);
// The prober over the bytes as a media file, read from memory: open, describe, first picture.
int FuzzMediaProbe(const std::uint8_t* Data, std::size_t Size);
// The task options assembly over an item whose texts (and effect values) come from the bytes.
int FuzzTaskOptions(const std::uint8_t* Data, std::size_t Size);

// A subtitle file's bytes: read as text in its encoding, then prepared as a file beside a source.
int FuzzSubtitleFile(const std::uint8_t* Data, std::size_t Size);

// Ends the program with Why on stderr when Rule does not hold.
void FuzzCheck(bool Rule, const char* Why);
