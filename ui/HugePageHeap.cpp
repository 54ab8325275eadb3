#include "ui/HugePageHeap.h"

#include <cstdint>
#include <cstdlib>

#if defined(__linux__) && defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#define RANVEL_HUGE_PAGE_HEAP 1
#endif

#ifdef RANVEL_HUGE_PAGE_HEAP
namespace {

// The block that moves the heap's growth to the boundary. It is never used
// and never freed: it costs address space and the one page of its header.
void* gapBlock = nullptr;

}  // namespace
#endif

void BackHeapWithHugePage() {
#ifdef RANVEL_HUGE_PAGE_HEAP
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  if (gapBlock) return;
  // A top of the heap freed again is given back to the system only beyond
  // 8 MiB, so that it is not cut back into the huge page.
  mallopt(M_TRIM_THRESHOLD, 8 << 20);
  // Grows the heap past the next boundary plus one huge page, in one step
  // and before the page is asked for: the growth writes only the block
  // headers at the old top and just above it, below the boundary. The
  // request is larger than all free space, so it can only come from growth.
  const size_t request = mallinfo2().fordblks + 64;
  mallopt(M_TOP_PAD, static_cast<int>(request + (4 << 20)));
  mallopt(M_MMAP_THRESHOLD, 8 << 20);
  const uintptr_t topBefore = reinterpret_cast<uintptr_t>(sbrk(0)) - mallinfo2().keepcost;
  void* volatile growth = std::malloc(request);
  std::free(growth);
  const uintptr_t boundary = (topBefore + request + 4096 + kHugePage - 1) & ~(kHugePage - 1);
  const auto end = reinterpret_cast<uintptr_t>(sbrk(0));
  if (end >= boundary + kHugePage &&
      madvise(reinterpret_cast<void*>(boundary), kHugePage, MADV_HUGEPAGE) == 0) {
    // The free top of the heap starts keepcost below the end. A block from
    // there up to the boundary makes every later block start above it.
    const uintptr_t top = end - mallinfo2().keepcost;
    if (top < boundary) {
      void* gap = std::malloc(boundary - top - 8);  // block size = request + 8
      if (reinterpret_cast<uintptr_t>(gap) == top + 16)
        gapBlock = gap;
      else
        std::free(gap);  // not where it was meant to go: of no use
    }
  }
  // The default growth step again. Setting any of these also fixes the
  // size above which a block gets pages of its own, which would otherwise
  // rise to the largest such block freed so far: it is left at 4 MiB, so
  // that a large block freed and asked for again (an image redrawn at a
  // large scale) reuses heap pages instead of faulting in new ones each
  // time, as that rise would have arranged.
  mallopt(M_MMAP_THRESHOLD, 4 << 20);
  mallopt(M_TOP_PAD, 128 << 10);
#endif
}
