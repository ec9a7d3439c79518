/*
 * Turns mouse, timer and key events into selection and caret changes on a host tree. A press moves
 * the mode from Idle to Waiting or Band; moves, ticks and the release then act by that mode and
 * lead back to Idle. Selection changes go through SetItemState, whose notices run handlers that
 * may delete items or end the mode in the middle of an operation. Code that goes on after such a
 * change therefore compares the deletion count, or looks at the mode again, before it uses a
 * handle.
 */
#include "MultiTreeCore.h"

#include <cstdlib>

template <class Visit>
void MultiTreeCore::WalkVisible(Visit visit) {
  const unsigned long deletionsBefore = deletions_;
  for (TreeItemHandle item = host_.FirstRoot(); item != nullptr;) {
    // The count is checked before stepping on, because NextVisible would start from a handle that
    // may be gone.
    if (!visit(item) || deletions_ != deletionsBefore) return;
    item = NextVisible(host_, item);
  }
}

bool MultiTreeCore::SetItemState(TreeItemHandle item, unsigned state, unsigned mask) {
  if (item == nullptr) return false;
  if ((mask & kTreeItemSelected) != 0) {
    const bool select = (state & kTreeItemSelected) != 0;
    // A bit that already has the wanted value raises no notice.
    if (host_.IsSelected(item) != select) {
      // A plain tree sets the bit without asking anyone.
      if (multiSelect_ && host_.NotifySelChanging(item, select)) return false;
      host_.SetSelected(item, select);
      if (multiSelect_) host_.NotifySelChanged(item, select);
    }
  }
  if ((mask & kTreeItemFocused) != 0) {
    if ((state & kTreeItemFocused) != 0) {
      if (host_.Caret() != item && !host_.SetCaret(item)) return false;
    } else if (host_.Caret() == item) {
      host_.SetCaret(nullptr);
    }
  }
  return true;
}

unsigned MultiTreeCore::GetItemState(TreeItemHandle item, unsigned mask) const {
  if (item == nullptr) return 0;
  unsigned state = 0;
  if (host_.IsSelected(item)) state |= kTreeItemSelected;
  if (host_.IsExpanded(item)) state |= kTreeItemExpanded;
  if (host_.Caret() == item) state |= kTreeItemFocused;
  return state & mask;
}

TreeItemHandle MultiTreeCore::GetFirstSelectedItem() const {
  for (TreeItemHandle item = host_.FirstRoot(); item != nullptr; item = NextVisible(host_, item)) {
    if (host_.IsSelected(item)) return item;
  }
  return nullptr;
}

TreeItemHandle MultiTreeCore::GetNextSelectedItem(TreeItemHandle item) const {
  // Steps on before testing, so the item passed in is never its own successor.
  for (item = NextVisible(host_, item); item != nullptr; item = NextVisible(host_, item)) {
    if (host_.IsSelected(item)) return item;
  }
  return nullptr;
}

std::vector<TreeItemHandle> MultiTreeCore::GetSelectedList() const {
  std::vector<TreeItemHandle> list;
  for (TreeItemHandle item = GetFirstSelectedItem(); item != nullptr; item = GetNextSelectedItem(item)) {
    list.push_back(item);
  }
  return list;
}

void MultiTreeCore::SelectAllExcept(bool select, TreeItemHandle except) {
  WalkVisible([&](TreeItemHandle item) {
    // A refused change does not stop the walk; that item keeps its bit and the next one is tried.
    if (item != except && host_.IsSelected(item) != select) Select(item, select);
    return true;
  });
}

void MultiTreeCore::SelectRange(TreeItemHandle first, TreeItemHandle last, bool clearOthers) {
  // An end that is hidden (or none) gives way to the other one, so that a
  // range never runs on to the end of the tree looking for it.
  if (!IsVisibleItem(host_, first)) first = last;
  // From here on both ends are visible or neither is, so testing the first is enough. With only
  // one visible end the range is that single item.
  if (!IsVisibleItem(host_, last)) last = first;
  if (!IsVisibleItem(host_, first)) {
    if (clearOthers) SelectAll(false);
    return;
  }
  enum { kBefore, kInside, kAfter } phase = kBefore;
  TreeItemHandle closingEnd = nullptr;
  WalkVisible([&](TreeItemHandle item) {
    // The ends may come in either order: with first on row 5 and last on row 2, row 2 opens the
    // range and row 5 closes it. When both are the same item, it opens and closes in one visit.
    if (phase == kBefore && (item == first || item == last)) {
      phase = kInside;
      closingEnd = item == first ? last : first;
    }
    if (phase == kInside) {
      if (!host_.IsSelected(item)) Select(item, true);
      if (item == closingEnd) phase = kAfter;
    } else if (clearOthers && host_.IsSelected(item)) {
      Select(item, false);
    }
    return true;
  });
}

bool MultiTreeCore::SelectOnly(TreeItemHandle item) {
  // The count stands in for asking whether the item still exists, which a bare handle cannot tell.
  // A refusal by the parent does not make the result false.
  const unsigned long deletionsBefore = deletions_;
  SelectAllExcept(false, item);
  if (deletions_ != deletionsBefore) return false;
  SelectAndFocus(item);
  return deletions_ == deletionsBefore;
}

void MultiTreeCore::MoveCaretTo(TreeItemHandle item) {
  if (item == nullptr) return;
  // Forgetting the anchor lets the next Shift action start its range from the new caret.
  anchor_ = nullptr;
  if (SelectOnly(item)) host_.EnsureVisible(item);
}

bool MultiTreeCore::OnButtonDown(TreeButton button, TreeHitZone zone, TreeItemHandle item, ShapePoint point,
                                 TreeModifiers modifiers) {
  if (!multiSelect_) return false;
  // A second button while one is held belongs to the press already running.
  if (mode_ != Mode::Idle) return true;
  if (zone == TreeHitZone::ExpandButton) return false;
  // Stored before either path starts, as the later moves and the release read the button,
  // modifiers and point from here.
  pressButton_ = button;
  pressModifiers_ = modifiers;
  pressPoint_ = point;
  if (zone != TreeHitZone::Item || item == nullptr) {
    BeginBand(button, modifiers, point);
    return true;
  }
  const unsigned long deletionsBefore = deletions_;
  if (button == TreeButton::Left) {
    PressLeft(item, modifiers);
  } else {
    PressRight(item, modifiers);
  }
  if (deletions_ != deletionsBefore) return true;  // a notice handler deleted items: nothing left to wait for
  // Set only after the press has changed the selection. OnItemDeleted cannot end a wait that has
  // not begun, hence the count check above.
  pressItem_ = item;
  mode_ = Mode::Waiting;
  host_.CaptureMouse();
  return true;
}

void MultiTreeCore::PressLeft(TreeItemHandle item, TreeModifiers modifiers) {
  if (!modifiers.shift) {
    anchor_ = nullptr;
    // A selected item keeps the whole selection on the press, so that a drag can carry all of it;
    // EndWait narrows it to this item if the button is released without a drag. With Ctrl the
    // toggle also waits for the release.
    if (!modifiers.ctrl && !host_.IsSelected(item)) SelectOnly(item);
    return;
  }
  // The anchor stays for further Shift presses, so the range pivots on the same item while its
  // other end moves.
  if (anchor_ == nullptr) anchor_ = host_.Caret();
  const unsigned long deletionsBefore = deletions_;
  SelectRange(anchor_ ? anchor_ : item, item, !modifiers.ctrl);
  if (deletions_ == deletionsBefore) SetItemState(item, kTreeItemFocused, kTreeItemFocused);
}

void MultiTreeCore::PressRight(TreeItemHandle item, TreeModifiers modifiers) {
  if (!modifiers.ctrl && !modifiers.shift) {
    if (!host_.IsSelected(item)) SelectOnly(item);
  } else if (modifiers.ctrl && !modifiers.shift) {
    // Ctrl with the right button only marks where a later Shift range begins; the selection stays
    // as it is.
    anchor_ = item;
  }
}

void MultiTreeCore::EndWait(bool dragged) {
  // Idle comes before the release of the capture, so that an OnCaptureLost arriving from it finds
  // no press to end a second time.
  mode_ = Mode::Idle;
  host_.ReleaseMouse();
  TreeItemHandle item = pressItem_;
  pressItem_ = nullptr;
  // A notice handler may delete items; the parent then hears of no item that is gone.
  const unsigned long deletionsBefore = deletions_;
  if (dragged) {
    // An item pressed with Ctrl may still be unselected here; it joins the selection before the
    // drag is announced.
    SelectAndFocus(item);
    if (deletions_ == deletionsBefore) host_.NotifyBeginDrag(item, pressButton_, pressPoint_);
    return;
  }
  if (pressButton_ == TreeButton::Left && !pressModifiers_.shift) {
    if (pressModifiers_.ctrl) {
      const unsigned toggled = host_.IsSelected(item) ? 0 : kTreeItemSelected;
      // Both bits go in one call, so a refused toggle leaves the caret where it was.
      SetItemState(item, toggled | kTreeItemFocused, kTreeItemSelected | kTreeItemFocused);
    } else {
      SelectOnly(item);
    }
  }
  host_.TakeFocus();
  host_.NotifyClick(pressButton_, deletions_ == deletionsBefore ? item : nullptr, pressPoint_);
}

void MultiTreeCore::BeginBand(TreeButton button, TreeModifiers modifiers, ShapePoint point) {
  mode_ = Mode::Band;
  host_.TakeFocus();
  host_.CaptureMouse();
  startSelection_.clear();
  if (modifiers.ctrl || modifiers.shift) {
    for (TreeItemHandle item : GetSelectedList()) startSelection_.insert(item);
  }
  host_.StartBandTimer();
  const ShapePoint offset = host_.ScrollOffset();
  // Kept in contents pixels so that the start stays on its row while the tree scrolls. A press at
  // y 40 with the contents scrolled by 100 is stored as 140; once scrolled by 120, MoveBand draws
  // it from 20.
  bandStart_ = {point.x + offset.x, point.y + offset.y};
  bandStarted_ = false;
  band_.reset();
}

void MultiTreeCore::MoveBand(ShapePoint point) {
  ShapePoint offset = host_.ScrollOffset();
  if (!bandStarted_) {
    const ShapePoint threshold = host_.DragThreshold();
    // Passing the threshold on one axis is enough, and since contents pixels are compared,
    // scrolling counts as movement too.
    if (std::abs(point.x + offset.x - bandStart_.x) <= threshold.x &&
        std::abs(point.y + offset.y - bandStart_.y) <= threshold.y) {
      return;
    }
    bandStarted_ = true;
    // Done once as the band starts; from then on Reselect decides item by item.
    if (!pressModifiers_.ctrl && !pressModifiers_.shift) SelectAll(false);
  }
  if (band_) {
    // The old band is taken away before scrolling and selection changes alter what lies under it.
    band_.reset();
    host_.ShowBand(nullptr);
  }
  const ShapeRect client = host_.ClientRect();
  const int dx = point.x < client.left ? -1 : (point.x >= client.right ? 1 : 0);
  const int dy = point.y < client.top ? -1 : (point.y >= client.bottom ? 1 : 0);
  if (dx != 0 || dy != 0) {
    host_.ScrollOneLine(dx, dy);
    // Read again because the scroll has moved the band's start in client pixels.
    offset = host_.ScrollOffset();
  }
  // The pixel under the pointer belongs to the band, so a straight stroke
  // down the rows still touches them.
  ShapeRect band = ShapeRect{bandStart_.x - offset.x, bandStart_.y - offset.y, point.x, point.y}.Normalized();
  // Right and bottom edges are exclusive: a stroke straight down at x 50 would span 50 to 50 and
  // touch nothing, while 50 to 51 does.
  ++band.right;
  ++band.bottom;
  Reselect(band);
  host_.UpdateWindow();
  if (mode_ != Mode::Band) return;  // a notice handler ended it
  band_ = band;
  host_.ShowBand(&band);
}

// Compares each visible item with the band and with the selection held at its start. Touched items
// become selected, except that with Ctrl those selected at the start are deselected. Items outside
// the band go back to their starting state, so shrinking the band undoes what growing it did.
void MultiTreeCore::Reselect(const ShapeRect& band) {
  WalkVisible([&](TreeItemHandle item) {
    ShapeRect rect;
    // Without a rectangle the item cannot be tested, so it keeps its state and the walk goes on.
    if (!host_.GetItemRect(item, bandTouchesLabels_, rect)) return true;
    const bool selected = host_.IsSelected(item);
    const auto kept = startSelection_.find(item);
    const bool inStart = kept != startSelection_.end();
    if (rect.Intersects(band)) {
      if (!selected && !inStart) {
        Select(item, true);
      } else if (pressModifiers_.ctrl && inStart) {
        if (selected) Select(item, false);
      } else if (pressModifiers_.shift && inStart) {
        startSelection_.erase(kept);  // now one of the band's own: it goes when the band leaves it
      }
    } else if (selected && !inStart) {
      Select(item, false);
    } else if (!selected && inStart) {
      Select(item, true);
    }
    return true;
  });
}

void MultiTreeCore::EndBand() {
  mode_ = Mode::Idle;
  host_.StopBandTimer();
  host_.ReleaseMouse();
  if (band_) {
    band_.reset();
    host_.ShowBand(nullptr);
  }
  startSelection_.clear();
  // A plain press on empty space that never became a band clears the selection here, since
  // MoveBand did not get to do it.
  if (!bandStarted_ && !pressModifiers_.ctrl && !pressModifiers_.shift) SelectAll(false);
  host_.NotifyClick(pressButton_, nullptr, pressPoint_);
}

bool MultiTreeCore::OnMouseMove(ShapePoint point) {
  switch (mode_) {
    case Mode::Idle: return false;
    case Mode::Waiting: {
      const ShapePoint threshold = host_.DragThreshold();
      // Either axis beyond the threshold turns the wait into a drag; a distance equal to it still
      // counts as a click.
      if (std::abs(point.x - pressPoint_.x) > threshold.x || std::abs(point.y - pressPoint_.y) > threshold.y) {
        EndWait(true);
      }
      return true;
    }
    case Mode::Band: MoveBand(point); return true;
  }
  return false;
}

bool MultiTreeCore::OnButtonUp() {
  switch (mode_) {
    case Mode::Idle: return false;
    case Mode::Waiting: EndWait(false); return true;
    case Mode::Band: EndBand(); return true;
  }
  return false;
}

void MultiTreeCore::OnCaptureLost() {
  // As if the button had been let go.
  OnButtonUp();
}

void MultiTreeCore::OnBandTimer(ShapePoint pointer) {
  if (mode_ != Mode::Band) return;
  // Inside the window the mouse moves carry the band; outside, the ticks keep it scrolling.
  if (!host_.ClientRect().Contains(pointer)) MoveBand(pointer);
}

bool MultiTreeCore::OnKeyDown(TreeKey key, TreeModifiers modifiers) {
  if (!multiSelect_) return false;
  if (key == TreeKey::Escape) {
    if (mode_ != Mode::Band) return false;
    // Escape drops the items selected before the band as well, then ends the band like a release,
    // click notice included.
    SelectAll(false);
    EndBand();
    return true;
  }
  if (key != TreeKey::Up && key != TreeKey::Down) return false;
  TreeItemHandle caret = host_.Caret();
  // Taken before the caret moves, so that a Shift range begins at the item the keyboard was on.
  // MoveCaretTo clears it again for plain keys.
  if (anchor_ == nullptr) anchor_ = caret;
  TreeItemHandle target = caret == nullptr
                              ? host_.FirstRoot()
                              : (key == TreeKey::Up ? PrevVisible(host_, caret) : NextVisible(host_, caret));
  // At the first or last visible item the caret stays put, yet a plain key still reduces the
  // selection to it.
  if (target == nullptr) target = caret;
  if (target == nullptr) return true;
  if (!modifiers.ctrl && !modifiers.shift) {
    MoveCaretTo(target);
    return true;
  }
  const unsigned long deletionsBefore = deletions_;
  // Ctrl without Shift skips this and moves the caret alone. A null anchor gives way to the target
  // inside SelectRange.
  if (modifiers.shift) SelectRange(anchor_, target, true);
  if (deletions_ != deletionsBefore) return true;
  SetItemState(target, kTreeItemFocused, kTreeItemFocused);
  host_.EnsureVisible(target);
  return true;
}

// The count comes from the caller, so that nested calls compare with the same starting value and
// all of them unwind after one deletion.
void MultiTreeCore::DeselectBranch(TreeItemHandle item, unsigned long deletionsBefore) {
  for (TreeItemHandle child = host_.FirstChild(item); child != nullptr; child = host_.NextSibling(child)) {
    if (host_.IsSelected(child)) Select(child, false);
    if (deletions_ != deletionsBefore) return;
    if (host_.IsExpanded(child)) DeselectBranch(child, deletionsBefore);
    if (deletions_ != deletionsBefore) return;
  }
}

void MultiTreeCore::OnCollapsing(TreeItemHandle item) {
  if (!multiSelect_ || item == nullptr) return;
  TreeItemHandle caret = host_.Caret();
  bool caretHidden = false;
  // The climb starts at the caret's parent, so a caret on the collapsing item itself does not
  // count as hidden.
  for (TreeItemHandle above = caret ? host_.Parent(caret) : nullptr; above != nullptr; above = host_.Parent(above)) {
    if (above == item) caretHidden = true;
  }
  const unsigned long deletionsBefore = deletions_;
  DeselectBranch(item, deletionsBefore);
  if (deletions_ != deletionsBefore || !caretHidden) return;
  // The caret may not stay on a hidden item: a selected branch takes it,
  // otherwise nothing has it (taking it would not select the branch).
  host_.SetCaret(host_.IsSelected(item) ? item : nullptr);
}

void MultiTreeCore::OnItemDeleted(TreeItemHandle item) {
  // Raised on each call, whichever item it is, so that running walks and waiting callers stop
  // using their handles.
  ++deletions_;
  if (anchor_ == item) anchor_ = nullptr;
  startSelection_.erase(item);
  if (mode_ == Mode::Waiting && pressItem_ == item) {
    // The item pressed on is gone: the press ends with neither click nor drag.
    mode_ = Mode::Idle;
    pressItem_ = nullptr;
    host_.ReleaseMouse();
  }
}
