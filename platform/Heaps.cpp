// The allocator's heaps, where the C library lets the program choose how many.
#include "platform/Heaps.h"

#include <malloc.h>

namespace morcel {

void KeepFewHeaps() {
#ifdef M_ARENA_MAX
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace morcel
