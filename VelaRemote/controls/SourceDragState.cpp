/*
 * Keeps one drag's state between Begin and Release; the picture position is the pointer minus the
 * hot spot, so pointer (100, 50) with hot spot (0, 16) gives (100, 34).
 */
#include "SourceDragState.h"

ShapePoint SourceDragState::Begin(ShapePoint pointer, ShapePoint hotSpot) {
  dragging_ = true;
  hotSpot_ = hotSpot;
  return {pointer.x - hotSpot_.x, pointer.y - hotSpot_.y};
}

std::optional<ShapePoint> SourceDragState::Move(ShapePoint pointer) const {
  if (!dragging_) return std::nullopt;
  return ShapePoint{pointer.x - hotSpot_.x, pointer.y - hotSpot_.y};
}

std::optional<ShapePoint> SourceDragState::Release(ShapePoint pointer) {
  if (!dragging_) return std::nullopt;
  dragging_ = false;
  return pointer;
}
