// The entry point of a fuzz target that is a program of its own: the target's entry (which its build
// renames cw_fuzz_input), then the release of the sanitizer's frames that its exceptions unwound.
#include <cstddef>
#include <cstdint>

#include "tests/support/FakeStackFrames.h"

extern "C" int cw_fuzz_input(const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    int result = cw_fuzz_input(data, size);
    Tests::ReleaseUnwoundFrames();
    return result;
}
