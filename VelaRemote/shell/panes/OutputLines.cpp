/*
 * Keeps the tab's lines in a vector and builds the copy texts afresh on each call, so they reflect
 * the list as it then stands.
 */
#include "OutputLines.h"

int OutputLines::AddLine(std::wstring text) {
  // Emptying restarts the indexes at 0.
  if (lines_.size() > kMaxLines) lines_.clear();
  lines_.push_back(std::move(text));
  return static_cast<int>(lines_.size()) - 1;
}

std::optional<std::wstring> OutputLines::SelectedText(int selected) const {
  if (selected < 0 || static_cast<std::size_t>(selected) >= lines_.size()) return std::nullopt;
  return lines_[selected] + L"\r\n";
}

std::optional<std::wstring> OutputLines::AllText() const {
  if (lines_.empty()) return std::nullopt;
  std::wstring text;
  for (const std::wstring& line : lines_) text += line + L"\r\n";
  return text;
}
