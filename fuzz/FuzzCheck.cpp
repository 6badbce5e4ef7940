/*
 * Returns at once when Rule holds, otherwise prints Why and aborts.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

void FuzzCheck(bool Rule, const char* Why) {
  if (Rule) return;
  std::fprintf(stderr, "fuzz rule broken: %s\n", Why);
  std::abort();
}
