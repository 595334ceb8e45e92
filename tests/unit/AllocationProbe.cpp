#include "tests/unit/AllocationProbe.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> gProbeActive{false};
std::atomic<std::size_t> gProbeCount{0};
std::atomic<std::size_t> gProbeLargest{0};
std::atomic<std::size_t> gProbeTotal{0};

void* Allocate(std::size_t n) {
  if (gProbeActive) {
    ++gProbeCount;
    gProbeTotal += n;
    std::size_t largest = gProbeLargest;
    while (n > largest && !gProbeLargest.compare_exchange_weak(largest, n)) {
    }
  }
  if (void* p = std::malloc(n != 0 ? n : 1)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

AllocationProbe::AllocationProbe() {
  gProbeCount = 0;
  gProbeLargest = 0;
  gProbeTotal = 0;
  gProbeActive = true;
}

AllocationProbe::~AllocationProbe() { gProbeActive = false; }

std::size_t AllocationProbe::Count() const { return gProbeCount; }
std::size_t AllocationProbe::Largest() const { return gProbeLargest; }
std::size_t AllocationProbe::Total() const { return gProbeTotal; }
