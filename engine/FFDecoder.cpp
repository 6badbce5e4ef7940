#include "engine/FFDecoder.h"

#include "engine/FFRaii.h"

struct TFFDecoder::TImpl {
  std::string FileName;
  std::string LastError = "not implemented yet";
};

TFFDecoder::TFFDecoder() : F(std::make_unique<TImpl>()) {}
TFFDecoder::~TFFDecoder() = default;
bool TFFDecoder::LoadFile(const std::string&, const std::string&) { return false; }
void TFFDecoder::CloseFile() {}
bool TFFDecoder::FileLoaded() const { return false; }
std::string TFFDecoder::ProbeFileName() const { return F->FileName; }
std::string TFFDecoder::FileInfoText() const { return "file not loaded."; }
TFileStreamInfo TFFDecoder::GetFileStreamInfo() const { return {}; }
int TFFDecoder::VideoStreamCount() const { return 0; }
bool TFFDecoder::DecodeFrame(int) { return false; }
bool TFFDecoder::CopyFrameToBitmap(TBitmap24&) { return false; }
std::string TFFDecoder::LastErrorText() const { return F->LastError; }
AVFormatContext* TFFDecoder::FormatContext() const { return nullptr; }
const AVFrame* TFFDecoder::CurrentFrame() const { return nullptr; }
