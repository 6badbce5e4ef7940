/*
 * Gives FFmpeg's muxer an I/O context whose callbacks write and seek on a descriptor opened here.
 * Create sets up descriptor, context and name together and Close releases them together, so
 * between calls an open descriptor implies a context. Close unlinks a name only after matching its
 * device and inode with the open file.
 */
#include "engine/FFOutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace {

constexpr int BufferSize = 64 * 1024;

int WritePacket(void* Opaque, uint8_t* Buffer, int Size) {
  const int Fd = *static_cast<const int*>(Opaque);
  int Done = 0;
  // write may take only part of the buffer, so the rest is offered again until Size bytes are out.
  while (Done < Size) {
    const ssize_t N = write(Fd, Buffer + Done, static_cast<size_t>(Size - Done));
    if (N < 0) {
      if (errno == EINTR) continue;
      return AVERROR(errno);  // a full disk: ENOSPC, which fails the task
    }
    Done += static_cast<int>(N);
  }
  return Size;
}

int64_t SeekTo(void* Opaque, int64_t Offset, int Whence) {
  const int Fd = *static_cast<const int*>(Opaque);
  // AVSEEK_SIZE asks for the length and must not move the position; AVSEEK_FORCE is masked out
  // below because lseek does not know it.
  if (Whence & AVSEEK_SIZE) {
    struct stat St;
    return fstat(Fd, &St) == 0 ? St.st_size : AVERROR(errno);
  }
  const off_t At = lseek(Fd, Offset, Whence & ~AVSEEK_FORCE);
  return At < 0 ? AVERROR(errno) : At;
}

// Name still names the file open as Fd (not one put in its place since).
bool StillNamesFile(const std::string& Name, const struct stat& Open) {
  struct stat Now;
  return stat(Name.c_str(), &Now) == 0 && Now.st_dev == Open.st_dev && Now.st_ino == Open.st_ino;
}

}  // namespace

TOutputFile::~TOutputFile() { Close(false); }

int TOutputFile::Create(const std::string& FileName, bool Replace) {
  Close(false);
  const int Flags = O_WRONLY | O_CREAT | O_CLOEXEC | (Replace ? O_TRUNC : O_EXCL);
  const int Fd = open(FileName.c_str(), Flags, 0666);
  if (Fd < 0) return AVERROR(errno);
  struct stat St;
  const bool Seekable = fstat(Fd, &St) == 0 && S_ISREG(St.st_mode);
  auto* Buffer = static_cast<unsigned char*>(av_malloc(BufferSize));
  if (Buffer) {
    FFd = Fd;  // the callbacks read the descriptor through the object
    FIo = avio_alloc_context(Buffer, BufferSize, 1, &FFd, nullptr, WritePacket,
                             Seekable ? SeekTo : nullptr);
  }
  if (!FIo) {
    av_free(Buffer);
    FFd = -1;
    close(Fd);
    // Without Replace, O_EXCL guarantees this call made the file; with it the file may be older,
    // so it stays.
    if (!Replace) unlink(FileName.c_str());
    return AVERROR(ENOMEM);
  }
  FName = FileName;
  return 0;
}

bool TOutputFile::StillNamed() const {
  struct stat St;
  return FFd >= 0 && fstat(FFd, &St) == 0 && StillNamesFile(FName, St);
}

void TOutputFile::Flush() {
  if (FIo) avio_flush(FIo);
}

void TOutputFile::Close(bool Remove) {
  if (FFd < 0) return;
  Flush();
  // FFmpeg may have swapped the buffer for another, and avio_context_free does not free it.
  av_freep(&FIo->buffer);
  avio_context_free(&FIo);
  struct stat St;
  // Looked at after the flush, so bytes that were still buffered count towards the size.
  if (fstat(FFd, &St) == 0 && S_ISREG(St.st_mode) && (Remove || St.st_size == 0) &&
      StillNamesFile(FName, St))
    unlink(FName.c_str());
  close(FFd);
  FFd = -1;
  FName.clear();
}
