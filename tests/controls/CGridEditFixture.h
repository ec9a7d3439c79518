// A grid that edits, copies, pastes, drags and prints without a display: its
// in-place editor is a fake that types into a string and ends through the
// grid as the real one does, its clipboard is a string, a drag runs a script
// of where it is dropped, and a printer page records what is printed on it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CGridInPlaceEditCore.h"
#include "CGridTestFixture.h"

namespace grid_test {

class EditingGrid;

// An editor that holds its text as a string; the keys and characters sent to
// it go through the same decisions as the real editor's.
class FakeEditor : public CGridEditWindow {
 public:
  FakeEditor(EditingGrid& grid, int row, int col, const std::wstring& text, unsigned character)
      : owner(grid), core(row, col, text, character), shown(core.GetOpeningText()) {
    selection = {core.GetSelectionFrom(), core.GetSelectionTo()};
  }
  // Typing replaces the selection, as an edit control does.
  void Type(const std::wstring& text) {
    shown.replace(selection.first, selection.second - selection.first, text);
    selection.first = selection.second = selection.first + static_cast<long>(text.size());
  }
  // Tab, Enter or Escape, or another character typed.
  void Char(unsigned character, unsigned modifiers = kModNone) {
    if (core.OnChar(character, modifiers) == CGridInPlaceEditCore::Action::kEnd)
      EndEdit();
    else
      Type(std::wstring(1, static_cast<wchar_t>(character)));
  }
  // A page or arrow key: ends the edit or moves the caret.
  void Key(int key, unsigned modifiers = kModNone) {
    if (core.OnKeyDown(key, modifiers) == CGridInPlaceEditCore::Action::kEnd)
      EndEdit();
    else if (key == kKeyLeft && selection.first > 0)
      selection.first = selection.second = selection.first - 1;
  }
  void SendChar(unsigned character) override { Char(character); }
  void EndEdit() override;
  void Paste() override { ++pastes; }

  EditingGrid& owner;
  CGridInPlaceEditCore core;
  std::wstring shown;
  std::pair<long, long> selection;
  bool closed = false;
  int pastes = 0;
};

class EditingGrid : public TestGrid {
 public:
  using TestGrid::TestGrid;

  // The real edit start and drag start, still recorded.
  void OnEditCell(int row, int col, GridPoint point, unsigned character) override {
    TestGrid::OnEditCell(row, col, point, character);
    CDataGridCore::OnEditCell(row, col, point, character);
  }
  void OnBeginDrag() override {
    TestGrid::OnBeginDrag();
    CDataGridCore::OnBeginDrag();
  }

  CGridEditWindow* WindowCreateEditor(int row, int col, const GridRect& rect, std::uint32_t alignment, int id,
                                      const std::wstring& text, unsigned character) override {
    editors.push_back(std::make_unique<FakeEditor>(*this, row, col, text, character));
    editorRects.push_back(rect);
    return editors.back().get();
  }
  // The editor open now; null when none is.
  FakeEditor* Editor() { return !editors.empty() && !editors.back()->closed ? editors.back().get() : nullptr; }
  long WindowNotifyEndEdit(int row, int col, std::wstring_view text) override {
    editedTexts.emplace_back(text);
    return TestGrid::WindowNotifyEndEdit(row, col, text);
  }

  void WindowSetClipboardText(const std::wstring& text) override { clipboard = text; }
  std::optional<std::wstring> WindowGetClipboardText() override { return clipboard; }

  // The drag runs `dropScript` with the dragged text; its answer is the
  // effect the drag ends with.
  int WindowDoDragDrop(const std::wstring& text, bool column) override {
    draggedTexts.push_back(column ? L"<column>" : text);
    return dropScript ? dropScript(text) : kDropNone;
  }

  std::wstring WindowParentTitle() const override { return L"Screen port set"; }
  std::wstring WindowAppTitle() const override { return L"VelaRemote"; }

  // Numbers every cell "row,col" (fixed ones too) and makes every row and column one size.
  void Fill() {
    for (int row = 0; row < GetRowCount(); ++row)
      for (int col = 0; col < GetColumnCount(); ++col)
        SetItemText(row, col, std::to_wstring(row) + L"," + std::to_wstring(col));
    SetModified(false);
  }
  std::vector<std::wstring> RowTexts(int row) {
    std::vector<std::wstring> texts;
    for (int col = 0; col < GetColumnCount(); ++col) texts.push_back(GetItemText(row, col));
    return texts;
  }

  std::vector<std::unique_ptr<FakeEditor>> editors;
  std::vector<GridRect> editorRects;
  std::vector<std::wstring> editedTexts;
  std::optional<std::wstring> clipboard;
  std::vector<std::wstring> draggedTexts;
  std::function<int(const std::wstring&)> dropScript;
};

// A grid of 20-pixel rows and 50-pixel columns under one fixed row and
// column, its cells numbered "row,col" and nothing marked modified.
inline std::unique_ptr<EditingGrid> MakeEditingGrid(FakePlatform& platform, int rows, int cols) {
  auto grid = std::make_unique<EditingGrid>(platform, rows, cols, 1, 1);
  grid->SizeAll(20, 50);
  grid->Fill();
  return grid;
}

inline void FakeEditor::EndEdit() {
  if (!core.BeginEnd()) return;
  closed = true;
  owner.OnEditorEnded(core.GetRow(), core.GetCol(), core.ResultText(shown), core.GetLastKey(), core.GetLastModifiers());
}

// A printer page of a given size that records what is printed, and the
// mapping the grid asked for.
class RecordingPrintCanvas : public BasicRecordingCanvas<CGridPrintCanvas> {
 public:
  explicit RecordingPrintCanvas(GridSize page, int colours = -1) : page_(page), colours_(colours) {}
  GridSize PageSizePixels() const override { return page_; }
  GridSize PrinterDensity() const override { return {600, 600}; }
  GridSize ScreenDensity() const override { return {96, 96}; }
  int NumColours() const override { return colours_; }
  void SetMapping(GridSize logical) override { mapping = logical; }

  // The texts printed, top to bottom as they were drawn.
  std::vector<std::wstring> Texts() const {
    std::vector<std::wstring> all;
    for (const TextCall& call : texts) all.push_back(call.text);
    return all;
  }
  const TextCall* Find(const std::wstring& text) const {
    for (const TextCall& call : texts)
      if (call.text == text) return &call;
    return nullptr;
  }

  GridSize mapping;

 private:
  GridSize page_;
  int colours_;
};

}  // namespace grid_test
