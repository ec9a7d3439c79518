/*
 * Builds the tree of property rows, finds rows in it and turns their values into text. The Add
 * helpers create a row, fill it and hand it to Add, which gives the parent ownership and returns a
 * reference for further nesting. Text and search both descend through the children by recursion.
 */
#include "PropertyPage.h"

#include <utility>

std::wstring PropertyRow::ValueText() const {
  switch (kind) {
    case Kind::Number: return std::to_wstring(number);
    case Kind::Flag: return number ? L"True" : L"False";
    case Kind::Text:
    case Kind::Choice: return text;
    case Kind::Group: return {};
    case Kind::ValueListGroup: {
      std::wstring joined;
      // The separator depends on the text so far: children 3 and 5 give "3", then "3, 5".
      for (const auto& child : children) joined += (joined.empty() ? L"" : L", ") + child->ValueText();
      return joined;
    }
  }
  return {};
}

// The reference outlives later additions, because growing the vector moves only the pointers.
PropertyRow& PropertyRow::Add(std::unique_ptr<PropertyRow> row) { return *children.emplace_back(std::move(row)); }

PropertyRow& PropertyRow::AddGroup(std::wstring groupName, bool valueList) {
  auto row = std::make_unique<PropertyRow>();
  row->kind = valueList ? Kind::ValueListGroup : Kind::Group;
  row->name = std::move(groupName);
  return Add(std::move(row));
}

PropertyRow& PropertyRow::AddNumber(std::wstring rowName, long long value, std::wstring rowDescription) {
  auto row = std::make_unique<PropertyRow>();
  row->kind = Kind::Number;
  row->name = std::move(rowName);
  row->number = value;
  row->description = std::move(rowDescription);
  return Add(std::move(row));
}

PropertyRow& PropertyRow::AddText(std::wstring rowName, std::wstring value, std::wstring rowDescription) {
  auto row = std::make_unique<PropertyRow>();
  row->kind = Kind::Text;
  row->name = std::move(rowName);
  row->text = std::move(value);
  row->description = std::move(rowDescription);
  return Add(std::move(row));
}

PropertyRow& PropertyRow::AddSpin(std::wstring rowName, long long value, std::wstring rowDescription, int rowId,
                                  long long min, long long max) {
  // Starts as a read-only number row; the identifier set next lets FindPropertyRow locate it for
  // edits.
  PropertyRow& row = AddNumber(std::move(rowName), value, std::move(rowDescription));
  row.id = rowId;
  row.editable = true;
  row.spin = true;
  row.spinMin = min;
  row.spinMax = max;
  return row;
}

PropertyRow* FindPropertyRow(const PropertyPageRows& rows, int id) {
  for (const auto& row : rows) {
    // Groups are skipped even when they carry the identifier, as read-only screen groups do, but
    // their children are still searched.
    if (row->id == id && !row->IsGroup()) return row.get();
    if (PropertyRow* found = FindPropertyRow(row->children, id)) return found;
  }
  return nullptr;
}
