/*
 * Translates interface texts by using the English text itself as the key. InLanguage() returns its
 * argument untouched unless the interface language is Chinese, and otherwise finds the matching
 * entry by binary search in a constant table. That search is right only while the table ascends,
 * so a compile-time check guards the order. A changed English text in a window needs the same
 * change here, or the window shows it in English.
 */
#include "resources/InterfaceTexts.h"

#include <algorithm>
#include <iterator>

#include "resources/StringTable.h"

namespace resources {
namespace {

// Sorted by the English text (code-unit order), which the look-up relies on.
constexpr InterfaceText kTexts[] = {
    {L"Add", L"添加"},
    {L"Add IP camera", L"添加网络摄像机"},
    {L"Add group", L"添加分组"},
    {L"Alternative DNS:", L"备用DNS："},
    {L"Apply to all", L"应用到全部"},
    {L"Apply to all cols", L"应用到所有列"},
    {L"Apply to all rows", L"应用到所有行"},
    {L"Authentication:", L"认证："},
    {L"Auto login", L"自动登录"},
    {L"Background color:", L"背景颜色："},
    {L"Background management", L"背景管理"},
    {L"Baud rate:", L"波特率："},
    {L"Browse", L"浏览"},
    {L"COM set", L"串口设置"},
    {L"Cancel", L"取消"},
    {L"Card type:", L"板卡类型："},
    {L"Clear", L"清除"},
    {L"Close", L"关闭"},
    {L"Close command:", L"关闭命令："},
    {L"Col width:", L"列宽："},
    {L"Command:", L"命令："},
    {L"Confirm new password:", L"确认新密码："},
    {L"Custom resolution set", L"自定义分辨率设置"},
    {L"DNS1:", L"DNS1："},
    {L"DNS2:", L"DNS2："},
    {L"Date", L"日期"},
    {L"Debugger", L"调试器"},
    {L"Decoder set", L"解码器设置"},
    {L"Delete", L"删除"},
    {L"Delete group", L"删除分组"},
    {L"Display type:", L"显示类型："},
    {L"Drag the left output port to the right screen, double click on the right screen cancel the set.",
     L"将左侧输出端口拖到右侧屏幕，双击右侧屏幕取消设置。"},
    {L"EDID set", L"EDID设置"},
    {L"Edit subtitle content", L"编辑字幕内容"},
    {L"Enable backdisplay screen", L"启用回显屏"},
    {L"Enable left independent screen", L"启用左独立屏"},
    {L"Enable right independent screen", L"启用右独立屏"},
    {L"Enable screen group", L"启用屏幕组"},
    {L"Encoder set", L"编码器设置"},
    {L"End play time:", L"结束播放时间："},
    {L"Everyday", L"每天"},
    {L"Font color:", L"字体颜色："},
    {L"Font:", L"字体："},
    {L"Friday", L"星期五"},
    {L"Gateway:", L"网关："},
    {L"Group name:", L"分组名称："},
    {L"Group:", L"分组："},
    {L"Height:", L"高度："},
    {L"Host IP:", L"主机IP："},
    {L"IP:", L"IP："},
    {L"IPCAM group edit", L"网络摄像机分组编辑"},
    {L"Input username and password", L"输入用户名和密码"},
    {L"Is existed", L"是否存在"},
    {L"Is need username and password", L"需要用户名和密码"},
    {L"Left right border adjust:", L"左右边框调整："},
    {L"Logical screen:", L"逻辑屏："},
    {L"Login", L"登录"},
    {L"Main stream:", L"主码流："},
    {L"Main width, height:", L"主码流宽、高："},
    {L"Manual", L"手动"},
    {L"Mask:", L"子网掩码："},
    {L"Modal group attribute", L"模式组属性"},
    {L"Modal group name:", L"模式组名称："},
    {L"Modal group:", L"模式组："},
    {L"Modal jurisdiction", L"模式权限"},
    {L"Modal management", L"模式管理"},
    {L"Modal name:", L"模式名称："},
    {L"Modify", L"修改"},
    {L"Modify password", L"修改密码"},
    {L"Monday", L"星期一"},
    {L"Name:", L"名称："},
    {L"New password:", L"新密码："},
    {L"No", L"否"},
    {L"OK", L"确定"},
    {L"Odd password", L"旧密码"},
    {L"Open command:", L"打开命令："},
    {L"Parity check:", L"校验位："},
    {L"Password:", L"密码："},
    {L"Physical screen:", L"物理屏："},
    {L"Play date:", L"播放日期："},
    {L"Play mode:", L"播放模式："},
    {L"Port set", L"端口设置"},
    {L"Port:", L"端口："},
    {L"Primary DNS:", L"首选DNS："},
    {L"Remember", L"记住密码"},
    {L"Remote power on", L"远程开机"},
    {L"Role:", L"角色："},
    {L"Roll direction:", L"滚动方向："},
    {L"Roll speed:", L"滚动速度："},
    {L"Row height:", L"行高："},
    {L"Run(&S)", L"运行(&S)"},
    {L"Saturday", L"星期六"},
    {L"Save", L"保存"},
    {L"Save modal", L"保存模式"},
    {L"Screen cols:", L"屏幕列数："},
    {L"Screen control command", L"屏幕控制命令"},
    {L"Screen group 1", L"屏幕组1"},
    {L"Screen group 2", L"屏幕组2"},
    {L"Screen group 3", L"屏幕组3"},
    {L"Screen group 4", L"屏幕组4"},
    {L"Screen port set", L"屏幕端口设置"},
    {L"Screen resolution:", L"屏幕分辨率："},
    {L"Screen rows:", L"屏幕行数："},
    {L"Screen set", L"屏幕设置"},
    {L"Select video source", L"选择视频源"},
    {L"Server ip set", L"服务器IP设置"},
    {L"Session id:", L"会话ID："},
    {L"Size:", L"字号："},
    {L"Start play time:", L"开始播放时间："},
    {L"Stop bit:", L"停止位："},
    {L"Sub frame set", L"子机箱设置"},
    {L"Sub stream:", L"子码流："},
    {L"Sub width, height:", L"子码流宽、高："},
    {L"Subtitle management", L"字幕管理"},
    {L"Sunday", L"星期日"},
    {L"Switch modal time:", L"模式切换时间："},
    {L"Thursday", L"星期四"},
    {L"Top postion:", L"顶部位置："},
    {L"Transport:", L"传输方式："},
    {L"Tuesday", L"星期二"},
    {L"Up down border adjust:", L"上下边框调整："},
    {L"Use DHCP:  ", L"使用DHCP：  "},
    {L"Use internal port:", L"使用内部端口："},
    {L"User management", L"用户管理"},
    {L"User name:", L"用户名："},
    {L"Username:", L"用户名："},
    {L"Video format:", L"视频格式："},
    {L"Video source jurisdiction", L"视频源权限"},
    {L"Video source management", L"视频源管理"},
    {L"WEB all control", L"WEB全部控制"},
    {L"WEB modal switch", L"WEB模式切换"},
    {L"Wednesday", L"星期三"},
    {L"Weekday", L"按星期"},
    {L"Weekdays:", L"星期："},
    {L"Width:", L"宽度："},
    {L"Yes", L"是"},
    {L"seconds", L"秒"},
};

// Compares neighbouring entries by the numeric value of their characters, not by dictionary rules.
// So "COM set" stands before "Cancel" ('O' is 79, 'a' is 97), "Font color:" before "Font:" (space
// is 32, ':' is 58), and "seconds" comes last, after the capitals. A text that begins another
// stands first, as "Close" before "Close command:".
constexpr bool Ascending() {
  for (std::size_t i = 1; i < std::size(kTexts); ++i) {
    // Written as "not less" so that equal neighbours fail too: with a repeated key the look-up
    // would reach just the first of the two.
    if (!(kTexts[i - 1].english < kTexts[i].english)) return false;
  }
  return true;
}
// A misplaced entry stops the build here instead of leaving a text untranslated at run time.
static_assert(Ascending(), "interface texts must ascend by their English text without repeats");

}  // namespace

std::span<const InterfaceText> InterfaceTexts() { return kTexts; }

// The result views either static text or the caller's own characters, so it must not outlive what
// the argument points to. The match is exact: "Use DHCP:  " is found only with its two trailing
// spaces.
std::wstring_view InLanguage(std::wstring_view english) {
  if (InterfaceLanguage() != Language::Chinese) return english;
  // Finds the first entry not less than the wanted text, which need not be equal to it.
  const auto it =
      std::lower_bound(std::begin(kTexts), std::end(kTexts), english,
                       [](const InterfaceText& entry, std::wstring_view wanted) { return entry.english < wanted; });
  // The end test comes first because the end must not be read. For "Zoom" the search stops at
  // "seconds", which differs, so "Zoom" itself is returned; "zoom" lies past the last entry and
  // comes back the same way.
  return it != std::end(kTexts) && it->english == english ? it->chinese : english;
}

}  // namespace resources
