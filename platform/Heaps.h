// How many heaps the allocator keeps for the program's threads.
#pragma once

namespace morcel {

// The threads that cut the pieces and read the chooser's pictures would each get a heap of
// their own, which keeps what they free: a few megabytes more at the peak for nothing. Two
// heaps serve them; call it first thing in main.
void KeepFewHeaps();

}  // namespace morcel
