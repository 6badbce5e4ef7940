// The libFuzzer entry of one fuzz_<target> program; MEVRANO_FUZZ_FUNCTION names its target.
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  return MEVRANO_FUZZ_FUNCTION(Data, Size);
}
