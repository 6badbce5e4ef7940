#pragma once
// A conversion's output file. It is created exclusively (O_CREAT | O_EXCL), so a file that
// appeared after the caller chose the name is never truncated, and the muxer writes through
// FFmpeg's I/O over that descriptor. It removes only what it made itself, and only a regular
// file: a pipe or a device (/dev/null) is written to and left as it is.

#include <string>

struct AVIOContext;

class TOutputFile {
 public:
  TOutputFile() = default;
  ~TOutputFile();  // Close(false)
  TOutputFile(const TOutputFile&) = delete;
  TOutputFile& operator=(const TOutputFile&) = delete;

  // Creates FileName for writing. Replace takes an existing file instead, truncated, as the
  // ffmpeg command line's -y does; without it a name in use fails with AVERROR(EEXIST).
  // Returns 0 or a negative AVERROR code.
  int Create(const std::string& FileName, bool Replace);
  bool IsOpen() const { return FFd >= 0; }
  // The muxer's AVIOContext (the output context's pb; it stays owned here).
  AVIOContext* Io() const { return FIo; }
  // Writes out what the I/O buffer holds.
  void Flush();
  // The file's name still leads to the file written (it was not removed, nor another file or
  // folder put in its place).
  bool StillNamed() const;
  // Flushes and closes. Remove deletes the file (a regular one that is still this file); a
  // file nothing was written to is deleted anyway.
  void Close(bool Remove);

 private:
  int FFd = -1;
  AVIOContext* FIo = nullptr;
  std::string FName;
};
