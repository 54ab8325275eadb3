// The heap of the program's first moments on one huge page.
#pragma once

// Moves the heap's growth to a 2 MiB boundary and asks the system to back
// the next 2 MiB with one huge page. Building and painting the main window
// then touches one page where it would touch about 500 small ones, and each
// first touch of a small page costs about 10 us on a virtual machine: a few
// milliseconds of start-up. Costs at most the untouched rest of those 2 MiB
// in memory, and nothing where the system gives no huge pages on request.
//
// Call it once, early in main() and after any fork(): a fork() afterwards
// makes the page shared, and the first write to it splits it into small
// pages again. Does nothing under a sanitiser's allocator.
void BackHeapWithHugePage();
