/*
 * Finds the wording of a ViewerText by searching a constant table that has one row per text and
 * one column per language. The returned view points into string literals, so it never dangles.
 */
#include "ViewerTexts.h"

namespace {

struct Label {
  ViewerText text;
  const wchar_t* english;
  const wchar_t* chinese;
};

constexpr Label kLabels[] = {
    {ViewerText::kExpand, L"Expand", L"展开"},
    {ViewerText::kSort, L"Sort", L"排序"},
    {ViewerText::kRefresh, L"Refresh", L"刷新"},
    {ViewerText::kTree, L"Tree", L"树形"},
    {ViewerText::kList, L"List", L"列表"},
    {ViewerText::kIcons, L"Icons", L"图标"},
    {ViewerText::kImageAttribute, L"Image attribute", L"图像属性"},
    {ViewerText::kImagePreview, L"Image preview", L"图像预览"},
    {ViewerText::kEdit, L"Edit", L"编辑"},
    {ViewerText::kDelete, L"Delete", L"删除"},
    {ViewerText::kAdd, L"Add", L"添加"},
    {ViewerText::kFind, L"Find", L"查找"},
    {ViewerText::kPreview, L"Preview", L"预览"},
    {ViewerText::kClearFilter, L"Del", L"清除"},
    {ViewerText::kAddGroup, L"Add new group", L"添加新分组"},
};

}  // namespace

std::wstring_view ViewerTextIn(ViewerText text, resources::Language language) {
  for (const Label& label : kLabels) {
    // Any language other than Chinese gets the English column.
    if (label.text == text) return language == resources::Language::Chinese ? label.chinese : label.english;
  }
  // A value without a row yields an empty view, so a new ViewerText needs a row above.
  return {};
}
