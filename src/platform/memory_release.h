#pragma once

// Keeps the memory a video leaves behind from staying with the process.
//
// Every player that opens allocates large buffers (demuxed packets, decoded frames) on its own
// threads. glibc raises its mmap threshold each time such a block is freed, so the next players'
// buffers come from the per-thread heaps instead, where they fragment and are never returned:
// the app grew by about 10 MB with every video opened and closed. A fixed threshold keeps large
// blocks in their own mappings, which go back to the system when freed.
void keepLargeBlocksOutOfTheHeap();

// Hands the heaps' free pages back to the system (after a player has been torn down).
void releaseFreeMemory();
