/*
 * Turns a typed debug command into a request to the controller, and the answer into styled text
 * runs. Run leads the way: it splits the line, lets the first word decide the action, converts the
 * whole line to bytes, echoes it and appends the answer as text or as a hex dump. The tokens only
 * steer this; the request is made from the line as typed. Text style is state shared between
 * calls, so a run without its own style continues the last one. Run also fills the history that Up
 * and Down walk through.
 */
#include "DebugConsoleLogic.h"

#include <algorithm>
#include <array>
#include <cwchar>
#include <limits>

#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "LittleEndian.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr unsigned kCommandTooLongText = 603;
constexpr std::size_t kMaxTokens = 32;
constexpr std::size_t kMaxTokenLength = 31;
constexpr std::uint64_t kBytesPerLine = 32;
constexpr std::uint64_t kBytesPerWord = 4;

// The action decides both whether Run sends the line and how it shows the answer. None is also
// what an unlisted word gets: such a line is echoed and remembered, but no request is made.
struct Keyword {
  const wchar_t* word;
  ConsoleAction action;
};
// In the order they are compared; the first that matches decides.
constexpr Keyword kKeywords[] = {
    {L"read", ConsoleAction::Dump},
    {L"write", ConsoleAction::Text},
    {L"test", ConsoleAction::None},
    {L"reboot", ConsoleAction::None},
    {L"link", ConsoleAction::Text},
    {L"link_display", ConsoleAction::Text},
    {L"link_cloud", ConsoleAction::Text},
    {L"link_preview", ConsoleAction::Text},
    {L"link_lvdst", ConsoleAction::Text},
    {L"link_all_lvdst", ConsoleAction::Text},
    {L"detail", ConsoleAction::None},
    {L"setfps", ConsoleAction::Text},
    {L"testmemmgr", ConsoleAction::Text},
    {L"get", ConsoleAction::Text},
    {L"adw", ConsoleAction::Text},
    {L"adr", ConsoleAction::Text},
    {L"getvgapll", ConsoleAction::Text},
    {L"setvgapll", ConsoleAction::Text},
    {L"getallcardstatus6", ConsoleAction::Text},
    {L"setallcardstatus6", ConsoleAction::Text},
    {L"getfps", ConsoleAction::Text},
    {L"getcheck", ConsoleAction::Text},
    {L"setcheck", ConsoleAction::Text},
    {L"write_IIC", ConsoleAction::Text},
};

int HexDigit(wchar_t c) {
  if (c >= L'0' && c <= L'9') return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

// The leading hexadecimal number of the text, "0x" allowed before it; nothing
// without a digit or beyond 64 bits.
std::optional<std::uint64_t> ParseHex(const std::wstring& text) {
  std::size_t at = 0;
  // The prefix is skipped only when a hex digit follows it. "0x1F" gives 31, while "0x" alone is
  // read as the number 0 that ends at the x.
  if (text.size() > 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X') && HexDigit(text[2]) >= 0) at = 2;
  std::uint64_t value = 0;
  std::size_t digits = 0;
  for (; at < text.size() && HexDigit(text[at]) >= 0; ++at, ++digits) {
    // Shifting would lose the top four bits of a value above this bound. Leading zeros do no harm,
    // as the value and not the digit count is tested.
    if (value > (std::numeric_limits<std::uint64_t>::max() >> 4)) return std::nullopt;
    value = (value << 4) | static_cast<std::uint64_t>(HexDigit(text[at]));
  }
  if (digits == 0) return std::nullopt;
  return value;
}

// The leading decimal number of the text, a sign allowed before it; nothing
// without a digit. A number beyond 64 bits counts as the largest one.
std::optional<std::int64_t> ParseDecimal(const std::wstring& text) {
  std::size_t at = 0;
  const bool negative = !text.empty() && text[0] == L'-';
  if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) at = 1;
  std::int64_t value = 0;
  std::size_t digits = 0;
  for (; at < text.size() && text[at] >= L'0' && text[at] <= L'9'; ++at, ++digits) {
    const int digit = text[at] - L'0';
    // Tested before multiplying, so the signed value cannot overflow. Once at the largest value,
    // each further digit fails the test again and the value stays there.
    if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) {
      value = std::numeric_limits<std::int64_t>::max();
    } else {
      value = value * 10 + digit;
    }
  }
  if (digits == 0) return std::nullopt;
  // Negating cannot overflow, since the value is never above the largest positive number.
  return negative ? -value : value;
}

std::wstring Hex8(std::uint32_t value, const wchar_t* format) {
  std::array<wchar_t, 16> text{};
  // The longest format used here gives 8 digits, a colon and two spaces: 11 characters and the
  // NUL, within the 16 of the buffer.
  std::swprintf(text.data(), text.size(), format, static_cast<unsigned>(value));
  return text.data();
}

// The controller's words, low byte first.
std::uint32_t LittleEndianWord(const std::vector<char>& bytes, std::size_t at) {
  return raster::ReadLe32(reinterpret_cast<const std::uint8_t*>(bytes.data() + at));
}

}  // namespace

std::vector<std::wstring> SplitConsoleTokens(const std::wstring& line) {
  std::vector<std::wstring> tokens;
  std::size_t at = 0;
  while (tokens.size() < kMaxTokens) {
    at = line.find_first_not_of(L' ', at);
    if (at == std::wstring::npos) break;
    // A last token has no space after it; find then answers npos, which min turns into the end of
    // the line.
    const std::size_t end = std::min(line.find(L' ', at), line.size());
    tokens.push_back(line.substr(at, std::min(end - at, kMaxTokenLength)));
    // Goes on from the token's real end, so the part cut off beyond 31 characters is dropped and
    // does not become a token of its own.
    at = end;
  }
  // Pads with empty tokens, so callers may index up to 31 without a check. Run relies on this for
  // tokens 0, 3 and 4.
  tokens.resize(kMaxTokens);
  return tokens;
}

ConsoleAction ClassifyConsoleCommand(const std::wstring& firstToken) {
  for (const Keyword& keyword : kKeywords) {
    // Whole words are compared, case included, so "link_display" does not stop at "link".
    if (firstToken == keyword.word) return keyword.action;
  }
  return ConsoleAction::None;
}

std::vector<ConsoleRun> FormatConsoleDump(const std::vector<char>& reply, const std::wstring& startText,
                                          const std::wstring& lengthText) {
  std::vector<ConsoleRun> runs;
  const std::optional<std::uint64_t> start = ParseHex(startText);
  const std::optional<std::int64_t> length = ParseDecimal(lengthText);
  if (!start || !length || *length < 1) return runs;
  // Words are taken from the start of the answer; none beyond its buffer.
  const std::uint64_t bytes = std::min<std::uint64_t>(static_cast<std::uint64_t>(*length), reply.size());
  // Each line shows up to eight words after its address. Start "100" and length "40" give a line
  // at 00000100 with eight words and one at 00000120 with two.
  for (std::uint64_t line = 0; line < bytes; line += kBytesPerLine) {
    runs.push_back({Hex8(static_cast<std::uint32_t>(*start + line), L"%08X:  "), true, kConsoleRed});
    std::wstring words;
    for (std::uint64_t word = line; word < line + kBytesPerLine && word < bytes; word += kBytesPerWord) {
      // A length that is no multiple of 4 still shows its last word whole. A word that would reach
      // past the reply is shown as 0 and not read.
      words += Hex8(word + kBytesPerWord <= reply.size() ? LittleEndianWord(reply, word) : 0, L"%08X ");
    }
    runs.push_back({words + L"\n", false, kConsoleBlack});
  }
  return runs;
}

std::optional<ConsoleLayout> LayOutConsole(int clientWidth, int clientHeight) {
  if (clientWidth < 200 || clientHeight < 150) return std::nullopt;
  const int right = clientWidth;
  const int bottom = clientHeight;
  ConsoleLayout layout;
  layout.label = {7, bottom - 26, 70, 23};
  // At a width of 800 the command field spans 84 to 619, the run button 626 to 706 and the clear
  // button 713 to 793, which keeps gaps of 7.
  layout.command = {84, bottom - 30, right - 265, 23};
  layout.run = {right - 174, bottom - 30, 80, 23};
  layout.clear = {right - 87, bottom - 30, 80, 23};
  layout.output = {7, 7, right - 14, bottom - 54};
  return layout;
}

const std::vector<std::wstring>& DebugConsoleLogic::HelpLines() {
  // The controller's own syntax, the same in both interface languages.
  static const std::vector<std::wstring> lines = {
      L"read frame_no mem|cfg|card addr len [card sub] -- 读取桥接逻辑/板卡内存数据",
      L"write mem|cfg|card frame_no [card sub] addr data -- 读取桥接逻辑/板卡内存数据, 一次写四个字节",
      L"test frame_no mem|cfg|dma addr len count -- 测试内存，可指定起始地址、测试长度和测试次数, len必须是4的倍数. ",
      L"reboot mac_addr -- 网络启动主机，mac_addr是被启动主机的mac地址，xx:xx:xx:xx:xx:xx",
      L"link group -- 打印group屏幕分组所有窗口链路信息。group取值[0,3]",
      L"link_display group -- 打印group组所有编码卡回显窗口链路信息。group取值[0,3]",
      L"link_cloud group -- 打印云屏分组所有窗口链路信息。group取值[0,0]",
      L"link_preview -- 打印所有预监信号链路信息。",
      L"link_lvdst frame card sub port-- 打印输入链路信息。",
      L"link_all_lvdst -- 打印所有输入链路信息。",
      L"detail group 序号 -- 显示group屏幕分组中具体的一条链路信息",
      L"get pcie|lvds|mem [frame card sub]",
      L"setfps frame fps",
      L"adw frame card sub port reg1 val1 reg2 val2... --写指定端口的ad寄存器",
      L"adr frame card sub port reg len --读取指定端口reg起始地址的ad寄存器，长度为len",
      L"getvgapll frame card sub port -- 读取指定端口的vga缩放参数",
      L"setvgapll frame card sub port value -- 修改指定端口的vga缩放参数",
      L"getallcardstatus6 -- 查询所有板卡状态寄存器的值",
      L"setallcardstatus6 value -- 修改所有板卡状态寄存器的值",
      L"getfps -- 查询当前处理器的处理帧率",
      L"getcheck -- 查询当前处理器的调率调节方式",
      L"setcheck 0/1 -- 设置当前处理器的调率调节方式 0-硬件调帧 1-软件调帧",
      L"write_IIC frame card sub port device_addr reg_addr data -- 设置当前端口IIC值",
  };
  return lines;
}

void DebugConsoleLogic::Append(std::vector<ConsoleRun>& runs, std::wstring text, std::optional<bool> bold,
                               std::optional<std::uint32_t> colour) {
  // An empty option keeps the current style, also across calls of Run. The help lines, for
  // example, stay bold because the echo before them was.
  if (bold) bold_ = *bold;
  if (colour) colour_ = *colour;
  runs.push_back({std::move(text), bold_, colour_});
}

std::vector<ConsoleRun> DebugConsoleLogic::Run(std::wstring& command) {
  std::vector<ConsoleRun> runs;
  if (command.empty()) return runs;
  const std::vector<std::wstring> tokens = SplitConsoleTokens(command);
  const ConsoleAction action = ClassifyConsoleCommand(tokens[0]);
  char request[kCommandBytes] = {};
  // A line cut to fit would be another command: it is not sent, and stays to be shortened.
  if (action != ConsoleAction::None && !WideToMultiByte(command, request, sizeof request, CP_ACP)) {
    // Returns before the command is echoed, remembered or cleared.
    Append(runs, L"\n" + LoadResString(kCommandTooLongText) + L"\n", true, std::nullopt);
    return runs;
  }
  WaitCursor wait;
  Append(runs, L"\n->" + command + L"\n", true, std::nullopt);
  if (tokens[0] == L"?") {
    Append(runs, L"Command list:\n", std::nullopt, std::nullopt);
    for (const std::wstring& line : HelpLines()) Append(runs, line + L"\n", std::nullopt, std::nullopt);
  }
  if (action != ConsoleAction::None) {
    // A failed request leaves the answer empty: no text, words of 0.
    std::vector<char> reply(kReplyBytes, 0);
    Vela_GetDebugInfo(request, reply.data());
    if (action == ConsoleAction::Text) {
      std::wstring text = FieldText(reply.data(), reply.size());
      if (!text.empty()) Append(runs, std::move(text), std::nullopt, kConsoleBlack);
    } else {
      // In a read command token 3 is the address and token 4 the length. Missing ones are empty,
      // do not parse and so give no dump.
      std::vector<ConsoleRun> dump = FormatConsoleDump(reply, tokens[3], tokens[4]);
      if (!dump.empty()) {
        // The dump is built outside Append, so its last style is taken over by hand for the runs
        // that follow.
        bold_ = dump.back().bold;
        colour_ = dump.back().colour;
        runs.insert(runs.end(), dump.begin(), dump.end());
      }
    }
  }
  history_.push_back(command);
  if (history_.size() > kHistoryLimit) history_.erase(history_.begin());
  // Set after the oldest entry is dropped, so the cursor points at the newest command in the
  // trimmed list.
  cursor_ = static_cast<int>(history_.size()) - 1;
  command.clear();
  return runs;
}

std::optional<std::wstring> DebugConsoleLogic::Up() {
  const int count = static_cast<int>(history_.size());
  if (count == 0) return std::nullopt;
  // Wraps from the oldest entry to the newest: with three commands, 0 goes to 2. A cursor outside
  // the list also lands on the newest.
  if (cursor_ < 1 || cursor_ >= count) {
    cursor_ = count - 1;
  } else {
    --cursor_;
  }
  return history_[cursor_];
}

std::optional<std::wstring> DebugConsoleLogic::Down() {
  const int count = static_cast<int>(history_.size());
  if (count == 0) return std::nullopt;
  // The mirror of Up: from the newest entry, or from outside the list, it goes to the oldest.
  if (cursor_ < 0 || cursor_ >= count - 1) {
    cursor_ = 0;
  } else {
    ++cursor_;
  }
  return history_[cursor_];
}
