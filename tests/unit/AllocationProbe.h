// Counts the heap allocations made while a probe is alive, so that tests can
// show that nothing grows with the size a picture claims. The unit test
// program replaces operator new for this (AllocationProbe.cpp).
#pragma once

#include <cstddef>

class AllocationProbe {
 public:
  AllocationProbe();
  ~AllocationProbe();
  AllocationProbe(const AllocationProbe&) = delete;
  AllocationProbe& operator=(const AllocationProbe&) = delete;

  // How many allocations, the largest one, and all of their bytes together.
  std::size_t Count() const;
  std::size_t Largest() const;
  std::size_t Total() const;
};
