#pragma once
// The colours of pictures. HDR sources (PQ or HLG transfer) are tone-mapped to BT.709 SDR wherever
// pictures are made of them, by the one chain built here: the converter's outputs, the player's
// screen and the prober's thumbnails show the same. An output is tagged with what its pictures
// really hold; one that cannot carry tags gets the matrix players assume of its size.

#include <string>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

struct AVCodec;
struct AVCodecContext;
struct AVOutputFormat;
struct SwsContext;

bool IsHdrTransfer(int Transfer);

// The filters that turn an HDR picture like Frame into 8-bit 4:2:0 BT.709 SDR (linear light,
// BT.709 primaries, the Hable curve, back to BT.709); empty for an SDR picture.
std::string ToneMapFilters(const AVFrame* Frame);

struct TColourTags {
  AVColorSpace Matrix = AVCOL_SPC_UNSPECIFIED;
  AVColorPrimaries Primaries = AVCOL_PRI_UNSPECIFIED;
  AVColorTransferCharacteristic Transfer = AVCOL_TRC_UNSPECIFIED;
  AVColorRange Range = AVCOL_RANGE_UNSPECIFIED;
  AVChromaLocation ChromaLocation = AVCHROMA_LOC_UNSPECIFIED;
};

// The colours a YUV picture of Width x Height without tags is taken to have, as players take it:
// BT.709 above 576 lines, else BT.601 (525-line primaries up to 486 lines, 625-line above).
TColourTags AssumedColours(int Width, int Height);

// What Frame's pictures hold once the tone-map chain (if any) has run: its own tags, and for what
// they leave unsaid the assumption of its size. RGB pictures have the RGB matrix.
TColourTags PictureColours(const AVFrame* Frame);

// Whether an output of Codec in Format can tell players its colours (in the stream's own header
// or in the container's), so that its pictures may keep their source's matrix.
bool OutputCarriesColours(const AVCodec* Codec, const AVOutputFormat* Format);

// The colours of an OutWidth x OutHeight output in Format (its pixel format) of pictures with the
// colours Source: Source's own where the output can say them, else what players assume of an
// untagged picture of the output's size.
TColourTags OutputColours(const TColourTags& Source, int OutWidth, int OutHeight,
                          AVPixelFormat Format, const AVCodec* Codec, bool Carries);

// The filters that turn Width x Height pictures of the colours From (stored as FromFormat) into
// To, stored as ToFormat; empty when matrix and range stay.
std::string ColourConversionFilter(const TColourTags& From, AVPixelFormat FromFormat, int Width,
                                   int Height, const TColourTags& To, AVPixelFormat ToFormat);

// Puts the tags into an encoder before it opens.
void TagEncoder(AVCodecContext* Encoder, const TColourTags& Tags);

// Sets a YUV-to-RGB scaler up for Frame's matrix and range (the scaler's own default is BT.601
// limited, whatever the picture): for pictures shown on screen or in a thumbnail.
void MatchScalerToPicture(SwsContext* Scaler, const AVFrame* Frame);
