// Memory for the judge's large transposition table, asked of the system in
// large pages where it offers them: a probe lands anywhere in the table, and
// with small pages nearly every probe also misses the address translation
// cache.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

template <typename T>
struct LargePageAllocator {
  using value_type = T;
  LargePageAllocator() = default;
  template <typename U>
  LargePageAllocator(const LargePageAllocator<U>&) {}

  // Small tables start on a cache line too (a line holds whole buckets).
  static constexpr std::size_t kSmallAlignment = alignof(T) > 64 ? alignof(T) : 64;

  T* allocate(std::size_t n) {
    constexpr std::size_t kLargePage = std::size_t{2} << 20;
    const std::size_t bytes = n * sizeof(T);
    if (bytes < kLargePage)
      return static_cast<T*>(::operator new (bytes, std::align_val_t{kSmallAlignment}));
    // Whole large pages, aligned to one, so that every page of the table can
    // be large.
    void* p = std::aligned_alloc(kLargePage, (bytes + kLargePage - 1) / kLargePage * kLargePage);
    if (!p) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(p, bytes, MADV_HUGEPAGE);  // a hint: without large pages the table works the same
#endif
    return static_cast<T*>(p);
  }
  void deallocate(T* p, std::size_t n) {
    if (n * sizeof(T) < (std::size_t{2} << 20))
      ::operator delete (p, std::align_val_t{kSmallAlignment});
    else
      std::free(p);
  }
  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }
};
