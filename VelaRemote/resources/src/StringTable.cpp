/*
 * Serves numbered texts in two languages from a constant table and keeps the process-wide choice
 * between them. FindString() searches the table by halves, which works only while the ids ascend,
 * so the order is checked at compile time. The choice lives in one atomic integer that starts as
 * "not chosen"; until SetInterfaceLanguage() or ApplyLanguageSetting() stores a language,
 * InterfaceLanguage() works it out from the environment. FindString() does not consult that
 * choice: the caller passes the language, usually what InterfaceLanguage() returned.
 */
#include "resources/StringTable.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <iterator>
#include <string_view>

namespace resources {
namespace {

// Sorted by id; the static_assert below keeps it so.
constexpr StringEntry kStrings[] = {
    {99, L"OLE initialize failed. Please ensure the OLE library version is correct.",
     L"OLE初始化失败，请确认OLE库的版本正确。"},
    {100, L"Status bar", L"状态栏"},
    {101, L"Screen group", L"屏幕组"},
    {103, L"Video input source", L"视频输入源"},
    {104, L"Windows socket initiate failed.", L"Windows套接字初始化失败。"},
    {105, L"Group management", L"分组管理"},
    {107, L"Port", L"端口"},
    {108, L"(No card)", L"(无板卡)"},
    {109, L"Frame", L"机箱"},
    {110, L"Card", L"板卡"},
    {115, L"Port number", L"端口号"},
    {117, L"Product series:", L"产品系列："},
    {122, L"Pane 1", L"窗格 1"},
    {123, L"Pane 2", L"窗格 2"},
    {124, L"Card number", L"卡号"},
    // The document template's string: title, document name, new-file name, filter, extension, type id, type name.
    {130,
     L"\nVelaConfig\nVelaConfig\nVela Config Files (*.vcg)\n.vcg\nVelaController.Document\nVelaController.Document",
     L"\nVelaConfig\nVelaConfig\nVela 配置文件 (*.vcg)\n.vcg\nVelaController.Document\nVelaController.Document"},
    {147, L"Administrator", L"管理员"},
    {148, L"Operator", L"操作员"},
    {149, L"Web control", L"Web切换"},
    {150, L"Subtitle control", L"字幕调度"},
    {151, L"Main screen", L"主屏"},
    {152, L"The parameter sort by alphabetical.", L"参数按字母顺序排序。"},
    {153, L"Display back screen", L"回显屏"},
    {154, L"Restore all parameters to the original value.", L"将所有参数恢复为原始值。"},
    {155, L"Save the changes of current parameters.", L"保存当前参数的修改。"},
    {156, L"Expand all items of the parameters.", L"展开所有参数项。"},
    {157, L"Preview", L"预览"},
    {159, L"Output", L"输出"},
    {160, L"Attribute", L"属性"},
    {161, L"Left independent screen", L"左独立屏"},
    {162, L"Right independent screen", L"右独立屏"},
    {165, L"Group", L"组"},
    // The Chinese text is the controller's own name of its default modal group.
    {166, L"Default group", L"默认分组"},
    {169, L"Can't close screen view when edit background or subtitle, please end eidt.",
     L"编辑背景或字幕时不能关闭屏幕视图，请先结束编辑。"},
    {188, L"Login failed!", L"登录失败！"},
    {189, L"Delete user failed!", L"删除用户资料失败！"},
    {201, L"Connect host error!", L"连接主机错误！"},
    {210, L"Anonymous access", L"匿名访问"},
    {211, L"Identity authentication", L"身份认证"},
    {212, L"Name can't empty!", L"名称不能为空！"},
    {213, L"Name have special character!", L"名称含有特殊字符！"},
    {216, L"Frame number", L"机箱号"},
    {218, L"Left scroll on top", L"顶部左滚"},
    {219, L"Left scroll on bottom", L"底部左滚"},
    {220, L"Roll up", L"向上滚动"},
    {221, L"Static", L"静止"},
    {222, L"Slower", L"较慢"},
    {223, L"Slow", L"慢"},
    {224, L"Fast", L"快"},
    {225, L"Faster", L"较快"},
    {226, L"Subtitle content can't empty!", L"字幕内容不能为空！"},
    {227, L"Subtitle name have special character!", L"字幕名称含有特殊字符！"},
    {229, L"Sure delete combine signal: ", L"确定删除组合信号："},
    {230, L"Decoder IP", L"解码器IP"},
    {231, L"Please enter the legal IPV4 address.", L"请输入合法的IPV4地址。"},
    {232, L"The selected content has been copied to the clipboard!", L"选中的内容已复制到剪贴板！"},
    {233, L"All contents have been copied to the clipboard!", L"全部内容已复制到剪贴板！"},
    {234, L"Username", L"用户名"},
    {235, L"Role", L"角色"},
    {236, L"Please input username", L"请输入用户名"},
    {237, L"This user already exists, please modify the user name!", L"该用户已存在，请修改用户名！"},
    {238, L"Tree", L"树形"},
    {239, L"List", L"列表"},
    {240, L"Add user success!", L"添加用户成功！"},
    {241, L"Add user failed!", L"添加用户失败！"},
    {242, L"Sure delete current user?", L"确定删除当前用户？"},
    {243, L"Can't find the user in the system, please make sure the username entered correctly!",
     L"系统中找不到该用户，请确认输入的用户名正确！"},
    {244, L"Delete user success!", L"删除用户成功！"},
    {245, L"Delete user failed!", L"删除用户失败！"},
    {246, L"Sure change the current user's permissions?", L"确定修改当前用户的权限？"},
    {247, L"Modify user success!", L"修改用户成功！"},
    {248, L"Modify user failed!", L"修改用户失败！"},
    {252, L"Shortcut", L"快捷方式"},
    {255, L"New password and confirm password are inconsistent, please enter again!",
     L"新密码与确认密码不一致，请重新输入！"},
    {256, L"New group", L"新建分组"},
    {258, L"Outlook bar", L"导航栏"},
    {277, L"Output", L"输出"},
    {280, L"Can't delete ", L"不能删除"},
    {281, L"Sure delete camera group ", L"确定删除摄像机分组"},
    {282, L"Sure delete camera ", L"确定删除摄像机"},
    {283, L"Move to group", L"移动到分组"},
    {284, L"Remote desktop", L"远程桌面"},
    {285, L"Sure delete the modals selected?", L"确定删除选中的模式？"},
    {286, L"Sure delete modal groups?", L"确定删除模式分组？"},
    {287, L"Net video source", L"网络视频源"},
    {288, L"No operation permissions!", L"没有操作权限！"},
    {289, L"Old password error!", L"旧密码错误！"},
    {292,
     L"Restore factory Settings will delete all configuration parameters outside of user Settings, whether to "
     L"continue?",
     L"恢复出厂设置将删除用户设置以外的所有配置参数，是否继续？"},
    {293,
     L"Restore factory settings success, please restart the software to make the factory configuration to take effect!",
     L"恢复出厂设置成功，请重启软件使出厂配置生效！"},
    {294, L"Save success!", L"保存成功！"},
    {297, L"New window and existed Window overlap, please select subtitles window position again.",
     L"新窗口与已有窗口重叠，请重新选择字幕窗口位置。"},
    {300, L"Error", L"错误"},
    {301, L"Debug", L"调试"},
    {302, L"Run", L"运行"},
    {306, L"Edit", L"编辑"},
    {308, L"Close", L"关闭"},
    {309, L"Enlarge", L"扩大"},
    {310, L"Full screen", L"全屏"},
    {311, L"Undo", L"还原"},
    {330, L"Image attributes", L"图像属性"},
    {331, L"Window attributes", L"窗口属性"},
    {332, L"Screen attributes", L"屏幕属性"},
    {333, L"Card attributes", L"板卡属性"},
    {334, L"Matrix attritbutes", L"矩阵属性"},
    {336, L"Bridge card attribute", L"桥接卡属性"},
    {337, L"number", L"编号"},
    {350, L"Card number", L"板卡号"},
    {351, L"Child card number", L"子卡号"},
    {352, L"Video signal location ", L"视频信号位置"},
    {357, L"Location", L"位置"},
    {361, L"Screen type", L"屏幕类型"},
    {366, L"Base info", L"基本信息"},
    {367, L"Screen group", L"屏幕组"},
    {368, L"Belong screen group", L"所属屏幕组"},
    {369, L"Type of the screen", L"屏幕的类型"},
    {370, L"Display mode of the screen", L"屏幕的显示模式"},
    {371, L"Custom width(px)", L"自定义宽度(像素)"},
    {372, L"Custom height(px)", L"自定义高度(像素)"},
    {373, L"Screen number", L"屏幕编号"},
    {374, L"Display mode", L"显示模式"},
    {375, L"Custom width", L"自定义宽度"},
    {376, L"Custom height", L"自定义高度"},
    {377, L"Row", L"行"},
    {378, L"Col", L"列"},
    {379, L"Row of the display in the screen", L"显示单元在屏幕中的行"},
    {380, L"Column of the display in the screen", L"显示单元在屏幕中的列"},
    {381, L"Screen adjust", L"屏幕调节"},
    {382, L"Modify red gain of screen", L"修改屏幕的红色增益"},
    {383, L"Modify green gain of screen", L"修改屏幕的绿色增益"},
    {384, L"Modify gblue gain of screen", L"修改屏幕的蓝色增益"},
    {385, L"Red gain", L"红色增益"},
    {386, L"Green gain", L"绿色增益"},
    {387, L"Blue gain", L"蓝色增益"},
    {388, L"Window number of window list", L"窗口列表中的窗口编号"},
    {389, L"Window location", L"窗口位置"},
    {390, L"coord", L"坐标"},
    {391, L"Horizontal position of the window", L"窗口的水平位置"},
    {392, L"Vertical position of the window", L"窗口的垂直位置"},
    {393, L"Size", L"大小"},
    {394, L"Width", L"宽度"},
    {395, L"Height", L"高度"},
    {396, L"Width of the window", L"窗口的宽度"},
    {397, L"Height of the window", L"窗口的高度"},
    {398, L"Video source", L"视频源"},
    {399, L"Video source id", L"视频源编号"},
    {400, L"Identifier of the window's video source", L"窗口视频源的编号"},
    {401, L"Video source name", L"视频源名称"},
    {402, L"Name of the window's video source", L"窗口视频源的名称"},
    {403, L"Video source type", L"视频源类型"},
    {404, L"Card type of the window's video source", L"窗口视频源的板卡类型"},
    {405, L"Name", L"名称"},
    {406, L"Name of the IP camera", L"网络摄像机的名称"},
    {407, L"Group of the IP camera", L"网络摄像机所属的分组"},
    {408, L"Identifier of the IP camera", L"网络摄像机的编号"},
    {409, L"Main stream", L"主码流"},
    {410, L"Child Stream", L"子码流"},
    {411, L"Address of the main stream", L"主码流的地址"},
    {412, L"Picture width", L"图像宽度"},
    {413, L"Picture height", L"图像高度"},
    {414, L"Picture width of the main stream", L"主码流的图像宽度"},
    {415, L"Picture height of the main stream", L"主码流的图像高度"},
    {416, L"Address of the child stream", L"子码流的地址"},
    {417, L"Picture width of the child stream", L"子码流的图像宽度"},
    {418, L"Picture height of the child stream", L"子码流的图像高度"},
    {419, L"Specified video signal name", L"指定视频信号名称"},
    {420, L"Signal type", L"信号类型"},
    {421, L"Type of the video signal", L"视频信号的类型"},
    {422, L"Video format", L"视频格式"},
    {423, L"Specified video format", L"指定视频格式"},
    {424, L"Whether the video format is set by hand", L"是否手动指定视频格式"},
    {425, L"Video format of the input", L"输入的视频格式"},
    {426, L"Picture cut", L"图像裁剪"},
    {427, L"Top", L"上"},
    {428, L"Buttom", L"下"},
    {429, L"left", L"左"},
    {430, L"Right", L"右"},
    {431, L"Lines cut off at the top of the picture", L"图像顶部裁去的行数"},
    {432, L"Lines cut off at the bottom of the picture", L"图像底部裁去的行数"},
    {433, L"Pixels cut off at the left of the picture", L"图像左侧裁去的像素数"},
    {434, L"Pixels cut off at the right of the picture", L"图像右侧裁去的像素数"},
    {435, L"Picture adjust", L"图像调节"},
    {436, L"Brightness", L"亮度"},
    {437, L"Brightness of the picture", L"图像的亮度"},
    {438, L"Sample phase", L"采样相位"},
    {439, L"Sample phase of the input", L"输入的采样相位"},
    {440, L"Horizontal offset", L"水平偏移"},
    {441, L"Horizontal offset of the picture", L"图像的水平偏移"},
    {442, L"Vertical offset", L"垂直偏移"},
    {443, L"Vertical offset of the picture", L"图像的垂直偏移"},
    {444, L"Contrast", L"对比度"},
    {445, L"Contrast of the picture", L"图像的对比度"},
    {446, L"Hue", L"色调"},
    {447, L"Hue of the picture", L"图像的色调"},
    {448, L"Saturation", L"饱和度"},
    {449, L"Saturation of the picture", L"图像的饱和度"},
    {450, L"Decode status", L"解码状态"},
    {451, L"Ip address", L"IP地址"},
    {452, L"IP address of the decoder", L"解码器的IP地址"},
    {453, L"Used channel number", L"已用通道数"},
    {454, L"Number of decoding channels in use", L"正在使用的解码通道数"},
    {455, L"Split screen mode", L"分屏模式"},
    {456, L"Split screen mode of the decoder", L"解码器的分屏模式"},
    {457, L"Frame count", L"帧数"},
    {458, L"Frame count of the decoder", L"解码器的帧数"},
    {459, L"Decode channel", L"解码通道"},
    {460, L"Sprite", L"子画面"},
    {461, L"Free", L"空闲"},
    {462, L"Position of the sprite", L"子画面的位置"},
    {473, L"About ", L"关于"},
    {500, L"Custom resolution", L"自定义分辨率"},
    {503, L"Disconnect from the server, please log in again!", L"与服务器断开连接，请重新登录！"},
    {505, L"Caption name is longer than 512 characters or 511 bytes, please input again!",
     L"字幕名称长度超过512个字符或511字节，请重新输入！"},
    {506, L"Caption content is longer than 10240 characters or 10239 bytes, please input again!",
     L"字幕内容长度超过10240个字符或10239字节，请重新输入！"},
    {507, L"The modal already exists, do you want to replace it?", L"该模式已存在，是否替换？"},
    {508, L"You must connect to the host to get the MAC address before using the remote boot!",
     L"使用远程开机前，必须先连接主机获取MAC地址！"},
    {509, L"The decoder set the duplicate IP address!", L"解码器设置了重复的IP地址！"},
    {510, L"Display back", L"回显"},
    {511, L"Cloud screen", L"云屏"},
    {512, L"Signal preview", L"信号预监"},
    {513, L"Disable", L"禁用"},
    {514, L"Modify IPCamera", L"修改网络摄像机"},
    {515, L"Save", L"保存"},
    {516, L"Decode size", L"解码尺寸"},
    {517, L"The port is set to group ", L"该端口已设置到组"},
    {518, L"Picture size of the decoding", L"解码的图像尺寸"},
    {519, L"The mode of selected sub ccard are inconsistent!", L"所选子卡的模式不一致！"},
    {520, L"set the same port", L"设置了相同的端口"},
    {522, L"Server version: ", L"服务器版本："},
    {523,
     L"Restore factory settings success,  do you restart the processor to make the factory configuration effective?",
     L"恢复出厂设置成功，是否重启处理器使出厂配置生效？"},
    {524, L"Modifying ip will take effect affer restart, do you restart the processor?",
     L"修改IP将在重启后生效，是否重启处理器？"},
    {525, L"Mask does not conform to specifications!", L"子网掩码不符合规范！"},
    {526, L"Existing procedures are in progress!\n\n", L"已有程序正在执行!\n\n"},
    {527, L"Successful setup, do you restart the server to take effect?", L"设置成功，是否重启服务器使其生效？"},
    {528, L"The window counts of one screen: ", L"单个屏幕的窗口数："},
    {530, L"2K board cannot be set to 4K resolution!", L"2K板卡不能设置为4K分辨率！"},
    {531, L"4K board cannot be set to 2K resolution!", L"4K板卡不能设置为2K分辨率！"},
    // Log lines of the caption files.
    {560, L"Caption name from the controller cannot be a file name: ", L"控制器的字幕名称不能用作文件名："},
    {561, L"Caption not sent, its name or text is too long: ", L"字幕未发送，名称或内容过长："},
    // Log lines of the modal and background files.
    {570, L"Modal name cannot be a file name: ", L"模式名称不能用作文件名："},
    {571, L"Background picture name from the controller cannot be a file name: ",
     L"控制器的背景图片名称不能用作文件名："},
    {572, L"A file from the controller did not read as one, the local file was kept: ",
     L"控制器的文件无法读取，已保留本地文件："},
    {573,
     L"A file from the controller was larger than any of its kind, its transfer was stopped and the local file kept: ",
     L"控制器的文件超过同类文件的大小上限，已停止传输并保留本地文件："},
    {576, L"Not sent to the controller, a file outside the data folder that was not chosen here: ",
     L"未发送到控制器，该文件既不在数据文件夹中，也不是在此处选择的："},
    {577, L"A picture's name or path holds a line break or a character the code page lacks, and was not stored whole: ",
     L"图片的名称或路径含有换行符或代码页中没有的字符，未能完整保存："},
    {578, L"A picture with more pixels than the wall can show (over 8192 x 8192 in all) was not taken: ",
     L"图片的像素超出电视墙可显示的范围（总数超过8192 x 8192），未采用："},
    // Messages of the configuration dialogs; "{field}" and "{bytes}" are filled in.
    {580, L"The text of \"{field}\" is too long: at most {bytes} bytes, please shorten it.",
     L"“{field}”的内容过长：最多{bytes}字节，请缩短。"},
    {581, L"The caption could not be saved: ", L"字幕保存失败："},
    {582, L"The controller did not take the camera.", L"控制器未接受该摄像机。"},
    // Messages of the screen settings dialogs; "{displays}" and "{most}" are filled in.
    {583, L"The main screen has {displays} displays; an output map holds at most {most}.",
     L"主屏有{displays}个显示单元，一个输出映射最多容纳{most}个。"},
    {584, L"The screen group settings could not be read from the controller.", L"无法从控制器读取屏幕组设置。"},
    {585, L"The controller did not take the screen group settings.", L"控制器未接受屏幕组设置。"},
    {586, L"The controller did not take the EDID resolution.", L"控制器未接受EDID分辨率。"},
    // The preview pane's word when a source cannot be previewed.
    {590, L"The preview could not be played: ", L"无法播放预览："},
    // What the camera search of the camera viewer tells; "{count}" is filled in.
    {591, L"The camera search failed: ", L"搜索摄像机失败："},
    {592, L"The camera search is done: {count} new cameras listed.", L"摄像机搜索完成：新列出{count}台摄像机。"},
    // The drawing view's word when its back picture (the wall's live picture) cannot be played.
    {593, L"The back picture could not be played: ", L"无法播放背景画面："},
    // Why live video could not be played, after the address or the source's name.
    {594, L"Connection refused", L"连接被拒绝"},
    {595, L"No answer in time", L"连接超时，没有应答"},
    {596, L"The address cannot be reached", L"无法到达该地址"},
    {597, L"No such stream at the address", L"该地址上没有此视频流"},
    {598, L"User name or password refused", L"用户名或密码被拒绝"},
    {599, L"Access refused by the server", L"服务器拒绝访问"},
    // Messages of the maintenance dialogs (serial port, screen power, users, addresses, debug console).
    {600, L"Please choose an item in every list.", L"请在每个列表中选择一项。"},
    {601, L"The controller did not take the settings.", L"控制器未接受该设置。"},
    {602, L"The account \"admin\" cannot be changed or deleted.", L"不能修改或删除账户“admin”。"},
    {603, L"The command is longer than 1023 bytes and was not sent.", L"命令超过1023字节，未发送。"},
    // While a call waits for the controller: the status bar, and the line of a command not sent meanwhile.
    {620, L"The controller is not answering.", L"控制器没有应答。"},
    {621, L"Waiting for the controller to answer an earlier command: this command was not sent.",
     L"正在等待控制器应答先前的命令：本命令未发送。"},
    // Why a call failed when the controller gave no reason of its own.
    {622, L"The controller is not answering: this command was not sent.", L"控制器没有应答：本命令未发送。"},
    {623, L"The controller did not answer in time.", L"控制器未能及时应答。"},
    {624, L"The controller refused it without giving a reason.", L"控制器拒绝了该请求，未说明原因。"},
    // Why a file did not travel, when no call was made or the transfer says no more.
    {625, L"Its name or path is too long, or holds a character the code page lacks: it was not sent.",
     L"其名称或路径过长，或含有代码页中没有的字符：未发送。"},
    {626, L"The local file could not be read.", L"无法读取本地文件。"},
    {627, L"The local file could not be written.", L"无法写入本地文件。"},
    // More causes of live video not played, and the preview pane's word until the first picture.
    {640, L"The stream holds no video", L"该视频流中没有视频"},
    {641, L"The stream could not be read", L"无法读取该视频流"},
    {642, L"The stream ended before its first picture", L"视频流在第一幅画面之前就结束了"},
    {643, L"Connecting: ", L"正在连接："},
    // Labels of the modal viewer's toolbar buttons, under their command ids.
    {32835, L"Select all", L"全选"},
    {32836, L"Delete", L"删除"},
    {32837, L"Round time", L"轮巡时间"},
    {32838, L"Round", L"轮巡"},
    // The application title that printed grids carry in their header.
    {57344, L"VLRemote", L"VLRemote"},
};

// Walks the table once during compilation and compares each id with the one before it. Being
// constexpr, it costs nothing at run time, and it can be used in the assertion below because the
// table is constexpr as well.
constexpr bool IdsAscend() {
  // Starts at the second entry, since the first has no predecessor to compare with.
  for (std::size_t i = 1; i < std::size(kStrings); ++i) {
    // "Greater or equal" turns down repeats as well as wrong order: 100 after 99 passes, a second
    // 100 after 100 does not. With two entries of one id the search would find the first, and the
    // other's texts could never be shown.
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  }
  return true;
}
// A new text must be inserted at the place of its id, not simply added at the end. Gaps are
// allowed, as between 101 and 103, so an id can be dropped without renumbering the rest.
static_assert(IdsAscend(), "string table ids must ascend without repeats");

// The one place where the chosen language is stored. It hands out a reference, so that the load in
// InterfaceLanguage() and the store in SetInterfaceLanguage() act on the same object. As a static
// inside a function it is initialised at the latest on first use, so code that asks for a text
// while other global objects are still being constructed finds it ready.
std::atomic<int>& LanguageChoice() {
  // -1 means that no language has been chosen. The enumerators count up from 0 (English 0, Chinese
  // 1), so a negative number cannot be mistaken for a choice. The integer is atomic because it may
  // be read in one thread while another sets it.
  static std::atomic<int> choice{-1};
  return choice;
}

// Looks at the first two characters only, so "zh", "zh_CN.UTF-8" and "zh_TW" all count as Chinese.
// The test is case-sensitive, and in a list such as "en:zh" just the first name matters, which
// makes it not Chinese. A null pointer gives false. For a one-letter "z" the second comparison
// reads the terminating zero, and an empty string fails at the first, so nothing past the end is
// read.
bool NamesChinese(const char* locale) { return locale && locale[0] == 'z' && locale[1] == 'h'; }

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and holds both
// languages, whatever the interface language is.
std::span<const StringEntry> StringTable() { return kStrings; }

// Returns a view into the constant table: nothing is copied, and the text outlives every caller. A
// found text comes from a string literal, so a zero follows its last character. The result for an
// unknown id is a default view whose data() is null, so test for empty before passing data() to a
// function that expects a C string.
std::wstring_view FindString(unsigned id, Language language) {
  // Finds the first entry whose id is not below the wanted one. For 103 that is the entry 103
  // itself. For 102, which the table lacks, the search passes 99, 100 and 101 and also stops at
  // 103, which is why the id has to be compared afterwards.
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringEntry& entry, unsigned wanted) { return entry.id < wanted; });
  // The end must be ruled out before the entry is read. An id above the last one, such as 60000
  // against 57344, puts the iterator at the end, where there is no entry to compare.
  if (it == std::end(kStrings) || it->id != id) return {};
  // The stored text is returned as it is. There is no falling back to the other language here, so
  // an entry needs both of its texts filled in.
  return language == Language::Chinese ? it->chinese : it->english;
}

// Reads the environment anew on each call and stores nothing, so it has no effect on the interface
// language by itself. InterfaceLanguage() relies on it for as long as no choice has been made.
Language SystemLanguage() {
  // The order is the precedence, and the first variable with a value decides alone. With LANGUAGE
  // empty, LC_ALL unset, LC_MESSAGES at "en_US.UTF-8" and LANG at "zh_CN.UTF-8", the loop stops at
  // LC_MESSAGES and the answer is English; LANG is not looked at.
  for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    // getenv returns null for an unset variable. The string belongs to the environment and may
    // change with it, so it is used at once and not kept.
    const char* value = std::getenv(name);
    // An empty value counts as unset and lets the next variable speak. Any other value ends the
    // search, even one that names no language known here: "C" or "fr_FR" gives English instead of
    // passing on to the variables after it.
    if (value && *value) return NamesChinese(value) ? Language::Chinese : Language::English;
  }
  // Reached only when all four variables are unset or empty.
  return Language::English;
}

// Before a choice has been stored, each call reads the environment again, so a change to those
// variables shows in the next text fetched. After a choice the environment no longer matters.
Language InterfaceLanguage() {
  // The value is loaded once into a local, so that the test and the conversion below work on the
  // same number even if another thread stores a language in between.
  int choice = LanguageChoice().load();
  // The sign is tested before the cast, because -1 is not the value of any enumerator. A stored 0
  // becomes English and a stored 1 Chinese, the reverse of the cast made when storing.
  return choice < 0 ? SystemLanguage() : static_cast<Language>(choice);
}

// Takes effect for texts fetched from now on. A view that was fetched earlier still points at the
// text in the old language, so a window that is already labelled must fetch its texts again to
// change. The stored number is 0 or 1 for the two enumerators, and no function here sets it back
// to -1, so the session's language cannot be restored by undoing a choice, only by passing
// SystemLanguage().
void SetInterfaceLanguage(Language language) { LanguageChoice().store(static_cast<int>(language)); }

// Other numbers store nothing, which leaves whatever held before. At start-up, with no choice made
// yet, that is the session's language. After an earlier choice it is that choice: a call with 1
// followed by a call with 7 leaves the interface Chinese.
void ApplyLanguageSetting(int setting) {
  // The setting's numbers are spelled out here instead of being cast to Language, so the meaning
  // of a saved setting does not depend on the order of the enumerators, and a number out of range
  // cannot become a language.
  if (setting == 0) SetInterfaceLanguage(Language::English);
  if (setting == 1) SetInterfaceLanguage(Language::Chinese);
}

}  // namespace resources
