#pragma once
// Bytes in memory as a seekable file for FFmpeg's I/O: what the prober reads in the media fuzz
// target instead of a file.

#include <cstddef>
#include <cstdint>

struct AVIOContext;

class TMemoryReader {
 public:
  // Data must outlive the reader.
  TMemoryReader(const std::uint8_t* Data, std::size_t Size);
  ~TMemoryReader();
  TMemoryReader(const TMemoryReader&) = delete;
  TMemoryReader& operator=(const TMemoryReader&) = delete;

  AVIOContext* Context() const { return FContext; }

 private:
  static int Read(void* Opaque, std::uint8_t* Buf, int BufSize);
  static std::int64_t Seek(void* Opaque, std::int64_t Offset, int Whence);

  const std::uint8_t* FData;
  std::size_t FSize;
  std::size_t FPos = 0;
  AVIOContext* FContext = nullptr;
};
