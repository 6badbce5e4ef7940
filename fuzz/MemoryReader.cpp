/*
 * Serves a block of memory to FFmpeg through a read-only I/O context. FFmpeg calls Read and Seek
 * with the object as the opaque pointer, and both work on the shared position FPos, which stays
 * between 0 and FSize.
 */
#include "fuzz/MemoryReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "fuzz/FuzzTargets.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

TMemoryReader::TMemoryReader(const std::uint8_t* Data, std::size_t Size)
    : FData(Data), FSize(Size) {
  constexpr int BufferSize = 4096;
  // Allocated with av_malloc because FFmpeg may free or replace the buffer itself.
  auto* Buffer = static_cast<std::uint8_t*>(av_malloc(BufferSize));
  FuzzCheck(Buffer != nullptr, "no memory for the reader's buffer");
  FContext = avio_alloc_context(Buffer, BufferSize, 0, this, Read, nullptr, Seek);
  FuzzCheck(FContext != nullptr, "no memory for the reader");
}

TMemoryReader::~TMemoryReader() {
  // FFmpeg may have replaced the buffer; the context's own is the one to free.
  av_freep(&FContext->buffer);
  avio_context_free(&FContext);
}

int TMemoryReader::Read(void* Opaque, std::uint8_t* Buf, int BufSize) {
  auto* M = static_cast<TMemoryReader*>(Opaque);
  const std::size_t N =
      std::min<std::size_t>(static_cast<std::size_t>(BufSize), M->FSize - M->FPos);
  // The end is reported as AVERROR_EOF, not as a read of 0 bytes.
  if (N == 0) return AVERROR_EOF;
  std::memcpy(Buf, M->FData + M->FPos, N);
  M->FPos += N;
  return static_cast<int>(N);
}

std::int64_t TMemoryReader::Seek(void* Opaque, std::int64_t Offset, int Whence) {
  auto* M = static_cast<TMemoryReader*>(Opaque);
  const auto Size = static_cast<std::int64_t>(M->FSize);
  // A size query returns the length and leaves the position alone.
  if (Whence & AVSEEK_SIZE) return Size;
  std::int64_t Base = 0;
  switch (Whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
      Base = 0;
      break;
    case SEEK_CUR:
      Base = static_cast<std::int64_t>(M->FPos);
      break;
    case SEEK_END:
      Base = Size;
      break;
    default:
      return AVERROR(EINVAL);
  }
  // Compared without adding first, so a huge Offset cannot overflow. With Size 100 and Base 40,
  // offsets from -40 to 60 pass.
  if (Offset > Size - Base || Offset < -Base) return AVERROR(EINVAL);
  M->FPos = static_cast<std::size_t>(Base + Offset);
  return static_cast<std::int64_t>(M->FPos);
}
