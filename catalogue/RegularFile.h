#pragma once
// Reading a small data file whole, without ever blocking on it: a folder, a named pipe or a
// device standing where a file is expected is a fault of that file, not a hang or a crash.

#include <cstddef>
#include <string>

// Reads FileName into Bytes when it is a regular file of at most MaxBytes. Returns the empty
// text on success, else the reason in a few words ("is a folder, not a file", "cannot be
// opened: Permission denied", ...), ready to follow the file's name.
std::string ReadRegularFile(const std::string& FileName, std::size_t MaxBytes, std::string& Bytes);
