#include "fuzz_support.h"

// Every target starts Qt the same way before its first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::startQt();
    return 0;
}
