#pragma once
// How the program's heap treats large blocks. By default the C library maps every block above
// 128 KiB on its own and, as blocks are freed, moves that limit and gives the top of the heap
// back to the system, depending on the order of earlier requests. An exercise of a long text
// writes several such blocks at every request (the exercise text, its key, the preview's
// paragraphs), so each request could fault every page in afresh, or not, from run to run: up to
// twice the time of the request itself on a virtual machine.
//
// Fixed limits keep freed large blocks in the heap for the next request to reuse; blocks above
// them (texts far beyond any exercise) are still mapped on their own, and a heap top of more than
// the trim limit is still given back.

namespace platform {

// Call once at the start of main, before the first large allocation.
void keepLargeBlocksForReuse();

}  // namespace platform
