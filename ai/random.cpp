#include "ai/random.h"

#include <cstdlib>
#include <ctime>

StdRandom::StdRandom() { std::srand(static_cast<unsigned>(std::time(nullptr))); }

// The C library's rand() may give up to 2^31 - 1 (glibc does): kept to the
// 15 bits that every source here promises.
int StdRandom::Next() { return std::rand() % 32768; }

std::uint64_t Mix64(std::uint64_t z) {
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

int SeededRandom::Next() {
  state_ += 0x9E3779B97F4A7C15ull;
  return static_cast<int>(Mix64(state_) >> 49);  // 15 bits, like rand() on the original platform
}
