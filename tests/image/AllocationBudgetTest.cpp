// The budget that libpng and libwmf allocate through: what would pass its
// total or its largest block is refused, and the refusal is remembered.
#include "AllocationBudget.h"

#include <gtest/gtest.h>

namespace {

TEST(AllocationBudget, RefusesWhatWouldPassItsLimitsAndGivesBackWhatIsReleased) {
  AllocationBudget budget(1000, 600);
  void* first = budget.Allocate(500);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(budget.Allocate(601), nullptr) << "larger than a block may be";
  EXPECT_TRUE(budget.RefusedAny());
  void* second = budget.Allocate(500);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(budget.Allocate(1), nullptr) << "past the total";
  EXPECT_EQ(budget.Reallocate(second, 501), nullptr) << "growing past the total";
  second = budget.Reallocate(second, 400);
  ASSERT_NE(second, nullptr) << "shrinking gives room back";
  void* third = budget.Allocate(100);
  ASSERT_NE(third, nullptr);
  budget.Release(first);
  first = budget.Allocate(500);
  ASSERT_NE(first, nullptr) << "a released block's room is free again";
  budget.Raise(2000, 2000);
  void* large = budget.Allocate(1500);
  ASSERT_NE(large, nullptr) << "raised once the picture's size is known";
  for (void* block : {first, second, third, large}) budget.Release(block);
  budget.Release(nullptr);
}

}  // namespace
