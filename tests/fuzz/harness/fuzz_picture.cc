// libFuzzer entry point; the body is shared with the regression replay (FuzzTargets.h).
#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return fuzz::picture(data, size);
}
