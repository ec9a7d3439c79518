// One of a grid's four default cells (normal, fixed column, fixed row, fixed
// row and column): the format, colours, font and margin that cells without
// their own take, and the size new rows and columns get. Giving it a font
// measures that font on the screen to set its margin, width and height.
// Default cells are read-only and keep neither a state nor a data word.
#pragma once

#include "CDataGridCell.h"

class CDataGridDefaultCell : public CDataGridCell {
 public:
  CDataGridDefaultCell();
  using CDataGridCell::operator=;

  void SetData(std::uint32_t data) override {}
  void SetState(std::uint32_t state) override {}
  std::uint32_t GetState() const override { return CDataGridCell::GetState() | kCellReadOnly; }
  const GridFont* GetFont() const override { return &font_; }
  bool IsDefaultFont() const override { return false; }
  // Copies the description and sizes the cell from it.
  void SetFont(const GridFont* font) override;

  std::uint32_t GetExtraWord() const { return extraWord_; }
  void SetExtraWord(std::uint32_t word) { extraWord_ = word; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  void SetWidth(int width) { width_ = width; }
  void SetHeight(int height) { height_ = height; }

 private:
  int width_ = 30;
  int height_ = 10;
  GridFont font_;
  std::uint32_t extraWord_ = 0;
};
