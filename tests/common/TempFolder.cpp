/*
 * Makes a uniquely named folder on construction, writes test files below it and deletes the whole
 * tree on destruction.
 */
#include "common/TempFolder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

TTempFolder::TTempFolder() {
  // mkdtemp replaces the six X in place, so Pattern must be writable and afterwards holds the real
  // path.
  std::string Pattern = (fs::temp_directory_path() / "mevrano-test-XXXXXX").string();
  if (mkdtemp(Pattern.data()) == nullptr)
    throw std::runtime_error("cannot make a temporary folder");
  FPath = Pattern;
}

TTempFolder::~TTempFolder() {
  std::error_code Ec;
  // The error_code overload reports a failed removal without throwing out of the destructor.
  fs::remove_all(FPath, Ec);
}

void TTempFolder::Write(const std::string& RelativeName, const std::string& Bytes) const {
  const fs::path Full = fs::path(FPath) / RelativeName;
  fs::create_directories(Full.parent_path());
  std::ofstream Out(Full, std::ios::binary | std::ios::trunc);
  Out << Bytes;
  if (!Out) throw std::runtime_error("cannot write " + Full.string());
}
