// A cell's address and a rectangle of cells. (-1, -1) is no cell; a range of
// all -1 is empty. Whether an address exists in a grid is the grid's question
// (CDataGridCore::IsValid); these only know their own numbers.
#pragma once

struct CCellID {
  int row = -1;
  int col = -1;

  CCellID() = default;
  CCellID(int r, int c) : row(r), col(c) {}
  // Both coordinates at 0 or above; the grid also checks its counts.
  bool IsValid() const { return row >= 0 && col >= 0; }
  friend bool operator==(const CCellID&, const CCellID&) = default;
};

struct CCellRange {
  int minRow = -1;
  int minCol = -1;
  int maxRow = -1;
  int maxCol = -1;

  CCellRange() = default;
  CCellRange(int r0, int c0, int r1, int c1) : minRow(r0), minCol(c0), maxRow(r1), maxCol(c1) {}

  bool IsValid() const {
    return minRow >= 0 && minCol >= 0 && maxRow >= 0 && maxCol >= 0 && minRow <= maxRow && minCol <= maxCol;
  }
  // Inclusive on both ends.
  bool InRange(int row, int col) const { return row >= minRow && row <= maxRow && col >= minCol && col <= maxCol; }
  bool InRange(const CCellID& cell) const { return InRange(cell.row, cell.col); }
  CCellID GetTopLeft() const { return {minRow, minCol}; }
  int Count() const { return IsValid() ? (maxRow - minRow + 1) * (maxCol - minCol + 1) : 0; }
  friend bool operator==(const CCellRange&, const CCellRange&) = default;
};
