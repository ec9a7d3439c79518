/*
 * Counts the bytes handed out against a limit by keeping each block's size in a header before the
 * memory the caller sees. Admits decides on growth, and the other methods keep the total in step.
 * Memory from here must therefore come back through Reallocate or Release, not plain free.
 */
#include "AllocationBudget.h"

#include <cstdlib>

namespace {

// Each block carries its size in front, so a release knows what it gives back.
struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
};

}  // namespace

bool AllocationBudget::Admits(std::size_t blockSize, std::size_t more) {
  // Since used_ stays within limit_, the subtraction cannot wrap, whereas used_ + more could.
  // Growing a block from 100 to 150 bytes tests 150 against the block limit but only 50 against
  // the remainder.
  if (blockSize <= largestBlock_ && more <= limit_ - used_) return true;
  refused_ = true;
  return false;
}

void* AllocationBudget::Allocate(std::size_t size) {
  if (!Admits(size, size)) return nullptr;
  auto* block = static_cast<BlockHeader*>(std::malloc(sizeof(BlockHeader) + size));
  if (block == nullptr) return nullptr;
  block->size = size;
  used_ += size;
  return block + 1;
}

void* AllocationBudget::Reallocate(void* memory, std::size_t size) {
  if (memory == nullptr) return Allocate(size);
  auto* block = static_cast<BlockHeader*>(memory) - 1;
  const std::size_t old = block->size;
  if (size > old && !Admits(size, size - old)) return nullptr;
  auto* grown = static_cast<BlockHeader*>(std::realloc(block, sizeof(BlockHeader) + size));
  // The old block is still valid and still counted.
  if (grown == nullptr) return nullptr;
  grown->size = size;
  used_ = used_ - old + size;
  return grown + 1;
}

void AllocationBudget::Release(void* memory) {
  if (memory == nullptr) return;
  auto* block = static_cast<BlockHeader*>(memory) - 1;
  used_ -= block->size;
  std::free(block);
}

void AllocationBudget::Raise(std::size_t more, std::size_t largestBlock) {
  limit_ = more <= static_cast<std::size_t>(-1) - limit_ ? limit_ + more : static_cast<std::size_t>(-1);
  if (largestBlock > largestBlock_) largestBlock_ = largestBlock;
}
