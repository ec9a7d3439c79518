// The rows of the properties pane as its logic builds them and its window
// shows them: groups (plain, or value-list groups whose sub-values are shown
// joined in their own value cell) and values (a number, a text, a yes/no or a
// choice among texts). An editable value carries its property identifier and,
// for a number, the range of its spin editor; the window writes edits into
// the row and the logic corrects them there before anything is sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

struct PropertyRow {
  enum class Kind { Group, ValueListGroup, Number, Text, Flag, Choice };

  Kind kind = Kind::Text;
  std::wstring name;
  std::wstring description;
  int id = 0;             // the property identifier; 0 for none
  bool editable = false;  // in-place editing allowed
  bool enabled = true;
  long long number = 0;               // Number; Flag as 0 or 1
  std::wstring text;                  // Text; Choice: the chosen option
  std::vector<std::wstring> options;  // Choice
  bool spin = false;                  // Number: edited with a spin between these
  long long spinMin = 0, spinMax = 0;
  std::vector<std::unique_ptr<PropertyRow>> children;  // groups

  bool IsGroup() const { return kind == Kind::Group || kind == Kind::ValueListGroup; }
  // The value as the grid shows it; a value-list group joins its children's with ", ".
  std::wstring ValueText() const;

  PropertyRow& Add(std::unique_ptr<PropertyRow> row);
  PropertyRow& AddGroup(std::wstring groupName, bool valueList = false);
  // Read-only rows.
  PropertyRow& AddNumber(std::wstring rowName, long long value, std::wstring rowDescription = {});
  PropertyRow& AddText(std::wstring rowName, std::wstring value, std::wstring rowDescription = {});
  // An editable number with a spin editor.
  PropertyRow& AddSpin(std::wstring rowName, long long value, std::wstring rowDescription, int rowId, long long min,
                       long long max);
};

// The page: top-level groups in the order the grid shows them.
using PropertyPageRows = std::vector<std::unique_ptr<PropertyRow>>;

// Depth first, the first row with that identifier; null when none.
PropertyRow* FindPropertyRow(const PropertyPageRows& rows, int id);
