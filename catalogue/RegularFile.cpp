/*
 * Reads a file whole into memory under a size bound and reports faults as text. The file is opened
 * first and then examined through its descriptor, so the type and size checked belong to the very
 * file that is read. The size only sets the first buffer; the bytes actually read decide the
 * result.
 */
#include "catalogue/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

class TFileDescriptor {
 public:
  explicit TFileDescriptor(int Fd) : FFd(Fd) {}
  ~TFileDescriptor() {
    if (FFd >= 0) ::close(FFd);
  }
  TFileDescriptor(const TFileDescriptor&) = delete;
  TFileDescriptor& operator=(const TFileDescriptor&) = delete;
  int Get() const { return FFd; }

 private:
  int FFd;
};

std::string KindFault(mode_t Mode) {
  if (S_ISDIR(Mode)) return "is a folder, not a file";
  if (S_ISFIFO(Mode)) return "is a named pipe, not a file";
  if (S_ISCHR(Mode) || S_ISBLK(Mode)) return "is a device, not a file";
  if (S_ISSOCK(Mode)) return "is a socket, not a file";
  return "is not a regular file";
}

std::string ErrnoText(const char* What) { return std::string(What) + ": " + std::strerror(errno); }

}  // namespace

std::string ReadRegularFile(const std::string& FileName, std::size_t MaxBytes, std::string& Bytes) {
  Bytes.clear();
  // O_NONBLOCK: opening a named pipe must not wait for a writer; the type check follows.
  TFileDescriptor File(::open(FileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (File.Get() < 0) return ErrnoText("cannot be opened");
  struct stat Info {};
  // The text is built before File's destructor closes the descriptor, so close cannot disturb the
  // errno reported.
  if (::fstat(File.Get(), &Info) != 0) return ErrnoText("cannot be read");
  if (!S_ISREG(Info.st_mode)) return KindFault(Info.st_mode);
  if (static_cast<unsigned long long>(Info.st_size) > MaxBytes)
    return "is too large (" + std::to_string(Info.st_size) + " bytes, at most " +
           std::to_string(MaxBytes) + ")";
  // The size may change under us: read at most one byte past the bound to notice growth.
  Bytes.resize(static_cast<std::size_t>(Info.st_size) + 1);
  std::size_t Have = 0;
  for (;;) {
    if (Have == Bytes.size()) {
      if (Bytes.size() > MaxBytes) break;
      // With MaxBytes 100 and a reported size of 10 the buffer starts at 11 bytes; once full it
      // grows to min(101, 4118) = 101, and filling that proves the file too large.
      Bytes.resize(std::min(MaxBytes + 1, Bytes.size() * 2 + 4096));
    }
    const ssize_t Got = ::read(File.Get(), Bytes.data() + Have, Bytes.size() - Have);
    if (Got < 0 && errno == EINTR) continue;
    if (Got < 0) {
      Bytes.clear();
      return ErrnoText("cannot be read");
    }
    if (Got == 0) break;
    Have += static_cast<std::size_t>(Got);
  }
  if (Have > MaxBytes) {
    Bytes.clear();
    return "is too large (more than " + std::to_string(MaxBytes) + " bytes)";
  }
  // Cuts off the unused tail, at least the one spare byte.
  Bytes.resize(Have);
  return {};
}
