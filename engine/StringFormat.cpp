/*
 * Formats in two passes, one to measure and one to write.
 */
#include "engine/StringFormat.h"

#include <cstdarg>
#include <cstdio>

std::string Fmt(const char* Format, ...) {
  va_list Args;
  va_start(Args, Format);
  va_list Again;
  // The first pass uses up Args, so the second needs its own copy.
  va_copy(Again, Args);
  const int Size = vsnprintf(nullptr, 0, Format, Args);
  va_end(Args);
  std::string Out;
  if (Size > 0) {
    Out.resize(static_cast<size_t>(Size));
    vsnprintf(Out.data(), Out.size() + 1, Format, Again);
  }
  va_end(Again);
  return Out;
}
