// Memory that a third-party decoder (libpng, libwmf) may take for one picture.
// Its allocations come through here; one that would take it past the limit is
// refused with a null pointer, which the libraries handle as memory running
// out, and the refusal is remembered so the codec can say why it failed.
#pragma once

#include <cstddef>

class AllocationBudget {
 public:
  // At most `limit` bytes in all, and no block larger than `largestBlock`.
  explicit AllocationBudget(std::size_t limit, std::size_t largestBlock = static_cast<std::size_t>(-1))
      : limit_(limit), largestBlock_(largestBlock) {}
  AllocationBudget(const AllocationBudget&) = delete;
  AllocationBudget& operator=(const AllocationBudget&) = delete;

  void* Allocate(std::size_t size);
  void* Reallocate(void* memory, std::size_t size);
  void Release(void* memory);

  // Grows the limits once the picture's size is known and has been accepted.
  void Raise(std::size_t more, std::size_t largestBlock);
  bool RefusedAny() const { return refused_; }

 private:
  bool Admits(std::size_t blockSize, std::size_t more);

  std::size_t limit_;
  std::size_t largestBlock_;
  std::size_t used_ = 0;
  bool refused_ = false;
};
