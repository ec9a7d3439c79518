// The ordinary grid cell: its own text, image, data word, format, colours,
// font and margin, each unset until given (format and margin all bits set,
// colours kClrDefault, no font), and the editor open over it while editing.
#pragma once

#include <memory>

#include "CDataGridCellBase.h"

class CDataGridCell : public CDataGridCellBase {
 public:
  CDataGridCell() = default;
  CDataGridCell& operator=(const CDataGridCell& other) {
    CDataGridCellBase::operator=(other);
    return *this;
  }
  using CDataGridCellBase::operator=;

  void SetText(std::wstring_view text) override { text_ = text; }
  void SetImage(int image) override { image_ = image; }
  void SetData(std::uint32_t data) override { data_ = data; }
  void SetFormat(std::uint32_t format) override { format_ = format; }
  void SetTextClr(GridColour colour) override { textColour_ = colour; }
  void SetBackClr(GridColour colour) override { backColour_ = colour; }
  void SetFont(const GridFont* font) override;
  void SetMargin(unsigned margin) override { margin_ = margin; }
  void SetGrid(CDataGridCore* grid) override { grid_ = grid; }

  const std::wstring& GetText() const override { return text_; }
  int GetImage() const override { return image_; }
  std::uint32_t GetData() const override { return data_; }
  std::uint32_t GetFormat() const override;
  GridColour GetTextClr() const override { return textColour_; }
  GridColour GetBackClr() const override { return backColour_; }
  const GridFont* GetFont() const override;
  CDataGridCore* GetGrid() const override { return grid_; }
  CGridEditWindow* GetEditWnd() const override { return editWindow_; }
  unsigned GetMargin() const override;
  bool IsDefaultFont() const override { return font_ == nullptr; }
  bool IsEditing() const override { return editing_; }

  void Reset() override;

  // Opens the grid's in-place editor over the cell, or hands a further
  // character to the one already open.
  bool Edit(int row, int col, const GridRect& rect, GridPoint point, int id, unsigned character) override;
  void EndEdit() override;
  void OnEndEdit() override;

  static constexpr std::uint32_t kUnset = 0xFFFFFFFF;

 private:
  // The default cell to take unset values from; null when that is this cell.
  const CDataGridCellBase* Fallback() const;

  std::wstring text_;
  std::uint32_t data_ = 0;
  int image_ = -1;
  std::uint32_t format_ = kUnset;
  GridColour textColour_ = kClrDefault;
  GridColour backColour_ = kClrDefault;
  std::unique_ptr<GridFont> font_;
  unsigned margin_ = kUnset;
  bool editing_ = false;
  CDataGridCore* grid_ = nullptr;
  CGridEditWindow* editWindow_ = nullptr;
};
