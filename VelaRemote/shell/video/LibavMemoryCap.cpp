/*
 * Applies the cap once per process, however many threads ask.
 */
#include "LibavMemoryCap.h"

#include <mutex>

extern "C" {
#include <libavutil/mem.h>
}

void CapLibavAllocations() {
  static std::once_flag capped;
  std::call_once(capped, [] { av_max_alloc(kLibavAllocationCap); });
}
