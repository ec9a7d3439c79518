// The lines of one tab of the output pane, free of widgets: a list that
// starts afresh once it holds more than 500 lines, and the texts that its
// copy commands put on the clipboard.
#pragma once

#include <optional>
#include <string>
#include <vector>

class OutputLines {
 public:
  static constexpr std::size_t kMaxLines = 500;

  // Appends the line, after emptying the list when it already holds more than
  // 500 (so it holds at most 501). Returns the index of the new line.
  int AddLine(std::wstring text);
  void Clear() { lines_.clear(); }
  const std::vector<std::wstring>& Lines() const { return lines_; }

  // The line at `selected` followed by "\r\n"; nothing without a selection.
  std::optional<std::wstring> SelectedText(int selected) const;
  // Every line followed by "\r\n", in order; nothing when the list is empty.
  std::optional<std::wstring> AllText() const;

 private:
  std::vector<std::wstring> lines_;
};
