/*
 * Defines the context menus as constant arrays linked by spans: a menu's top array has one entry
 * per popup, and an entry with sub-items points at a further array. An array must stand above the
 * one that refers to it. The accessors return views of this static storage, which stay valid for
 * the whole run.
 */
#include "resources/ContextMenus.h"

namespace resources {
namespace {

// 32847 and 32856 also stand in other popups below, so a handler cannot tell from the id alone
// which popup was used.
constexpr MenuItem kWindowPopup[] = {
    {32841, L"Move up", L"上移", {}},
    {32842, L"Move down", L"下移", {}},
    {32843, L"Front", L"置顶", {}},
    {32844, L"Back", L"置底", {}},
    {32845, L"Window attribute", L"窗口属性", {}},
    {32856, L"Image attribute", L"图像属性", {}},
    {32909, L"Change video source", L"更换视频源", {}},
    {32847, L"Clear screen", L"清屏", {}},
};

constexpr MenuItem kVideoSourcePopup[] = {
    {32856, L"Image attribute", L"图像属性", {}},
    {32848, L"Image preview", L"图像预览", {}},
};

// The ids do not follow the screen counts (32943 is forty eight, 32942 sixty), so a count cannot
// be computed from an id.
constexpr MenuItem kQuickTemplate[] = {
    {32849, L"One screen", L"一画面", {}},
    {32850, L"Four screens", L"四画面", {}},
    {32851, L"Nine screens", L"九画面", {}},
    {32853, L"Sixteen screens", L"十六画面", {}},
    {32943, L"Forty eight screes", L"四十八画面", {}},
    {32942, L"Sixty screens", L"六十画面", {}},
};

constexpr MenuItem kScreenPopup[] = {
    {0, L"Quick template", L"快速模板", kQuickTemplate},
    {32854, L"Adjust brightness", L"调节亮度", {}},
    {32847, L"Clear screen", L"清屏", {}},
};

// 357 and 361 are command ids here; FindString() gives "Location" and "Screen type" for the same
// numbers.
constexpr MenuItem kIpCameraPopup[] = {
    {361, L"Edit", L"编辑", {}},
    {357, L"Delete", L"删除", {}},
    {32926, L"Preview", L"预览", {}},
};

constexpr MenuItem kCombinedVideoPopup[] = {
    {32901, L"Edit", L"编辑", {}},
    {32902, L"Delete", L"删除", {}},
};

constexpr MenuItem kModalGroupPopup[] = {
    {32908, L"Edit", L"编辑", {}},
    {32914, L"Add new group", L"添加新分组", {}},
    {32916, L"Delete", L"删除", {}},
};

// The popups are known by their position, so a new one belongs at the end.
constexpr MenuItem kMenu339[] = {
    {0, L"Window popup menu", L"窗口弹出菜单", kWindowPopup},
    {0, L"Video source popup menu", L"视频源弹出菜单", kVideoSourcePopup},
    {0, L"Screen popup menu", L"屏幕弹出菜单", kScreenPopup},
    {0, L"IPCAM_POPUP", L"IPCAM_POPUP", kIpCameraPopup},
    {0, L"COMBVI_POPUP", L"COMBVI_POPUP", kCombinedVideoPopup},
    {0, L"MODAL_GROUP", L"MODAL_GROUP", kModalGroupPopup},
};

// The framework's edit commands.
constexpr MenuItem kEditPopup[] = {
    {57635, L"Cu&t", L"剪切(&T)", {}},
    {57634, L"&Copy", L"复制(&C)", {}},
    {57637, L"&Paste", L"粘贴(&P)", {}},
};

constexpr MenuItem kMenu119[] = {
    {0, L"Edit", L"编辑", kEditPopup},
};

// The output pane's lists; the pane takes their keys from the texts.
constexpr MenuItem kOutputListPopup[] = {
    {57634, L"Copy select rows(&C)\tCtrl+C", L"复制选中行(&C)\tCtrl+C", {}},
    {32911, L"Copy all(&A)\tCtrl+A", L"复制全部(&A)\tCtrl+A", {}},
    {57632, L"Clear(&R)", L"清除(&R)", {}},
    {0, L"", L"", {}},
    {149, L"Hide(&H)", L"隐藏(&H)", {}},
};

constexpr MenuItem kOutputListMenu[] = {
    {0, L"Output", L"输出", kOutputListPopup},
};

}  // namespace

std::span<const MenuItem> ContextMenu339() { return kMenu339; }

std::span<const MenuItem> ContextMenu119() { return kMenu119; }

std::span<const MenuItem> OutputListMenu() { return kOutputListMenu; }

}  // namespace resources
