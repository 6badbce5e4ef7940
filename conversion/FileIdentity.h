#pragma once
// Which file a name leads to (device and inode), so that only the file a task made is ever
// removed, never one put under its name since.

#include <string>

struct TFileIdentity {
  unsigned long long Device = 0;
  unsigned long long Inode = 0;
  bool Known = false;  // false: the name led to nothing
};

TFileIdentity IdentityOf(const std::string& File);
