// The one source drag of the program: where its picture goes, and how it ends.
#include <gtest/gtest.h>

#include "SourceDragState.h"

namespace {

TEST(SourceDragState, ThePictureFollowsWithItsHotSpotUnderThePointerAndTheReleaseDrops) {
  SourceDragState drag;
  EXPECT_FALSE(drag.IsDragging());
  EXPECT_FALSE(drag.Move({10, 10}));
  EXPECT_FALSE(drag.Release({10, 10})) << "a release without a drag drops nothing";

  EXPECT_EQ(drag.Begin({100, 200}), (ShapePoint{100, 184}));
  EXPECT_TRUE(drag.IsDragging());
  EXPECT_EQ(drag.Move({150, 260}), (ShapePoint{150, 244}));
  EXPECT_EQ(drag.Release({151, 261}), (ShapePoint{151, 261}));
  EXPECT_FALSE(drag.IsDragging());
  EXPECT_FALSE(drag.Release({151, 261})) << "only the first release ends it";

  // A new drag with a hot spot of its own.
  EXPECT_EQ(drag.Begin({50, 50}, {8, 8}), (ShapePoint{42, 42}));
  EXPECT_EQ(drag.HotSpot(), (ShapePoint{8, 8}));
}

TEST(SourceDragState, ALostCaptureEndsTheDragWithoutADrop) {
  SourceDragState drag;
  drag.Begin({100, 200});
  drag.Cancel();
  EXPECT_FALSE(drag.IsDragging());
  EXPECT_FALSE(drag.Release({100, 200}));
  // A drag begun over a running one replaces it.
  drag.Begin({1, 20});
  EXPECT_EQ(drag.Begin({5, 30}), (ShapePoint{5, 14}));
  EXPECT_TRUE(drag.IsDragging());
}

}  // namespace
