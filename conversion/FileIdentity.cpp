/*
 * Reads a name's device and inode with stat, which follows symbolic links to their target.
 */
#include "conversion/FileIdentity.h"

#include <sys/stat.h>

TFileIdentity IdentityOf(const std::string& File) {
  struct stat St;
  if (stat(File.c_str(), &St) != 0) return {};
  return {static_cast<unsigned long long>(St.st_dev), static_cast<unsigned long long>(St.st_ino),
          true};
}
