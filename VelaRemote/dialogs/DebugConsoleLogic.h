// What the debug console ("Debugger") does without its window. A service
// engineer types one command line; the console echoes it, sends it to the
// controller as text when its first word is one of the controller's debug
// commands, and appends the answer (for "read", a hex dump of the answer's
// bytes). "?" lists the commands. The lines typed are kept for Up and Down.
//
// The output is a list of styled runs in a fixed-pitch face, each appended
// with the insertion format of the output: a step sets only what it names
// (the echo makes the text bold and leaves its colour, an answer makes it
// black and leaves its weight), as a rich edit control's format does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Colours as the system stores them: 0x00BBGGRR.
inline constexpr std::uint32_t kConsoleBlack = 0x000000;
inline constexpr std::uint32_t kConsoleRed = 0x0000FF;

struct ConsoleRun {
  std::wstring text;
  bool bold = false;
  std::uint32_t colour = kConsoleBlack;
  bool operator==(const ConsoleRun&) const = default;
};

// What the console does with a command line, by its first word.
enum class ConsoleAction {
  None,  // nothing is sent: "test", "reboot", "detail", and words that are no command
  Text,  // the line is sent and the answer appended
  Dump,  // "read": the line is sent and the answer dumped as 32-bit words
};

// The line's words: blanks separate them, at most 32 words of at most 31
// characters each (a longer word is cut), missing ones read as empty.
std::vector<std::wstring> SplitConsoleTokens(const std::wstring& line);
// Letter case counts: "READ" is no command.
ConsoleAction ClassifyConsoleCommand(const std::wstring& firstToken);

// The hex dump of a "read": from `start` (hexadecimal, "0x" allowed) for
// `length` bytes (decimal) of the answer, 8 little-endian words a line, each
// line under its address in bold red. A start or length missing or not a
// number, or a length below 1, prints nothing; the dump ends at the end of
// the answer's buffer; line addresses beyond 32 bits wrap.
std::vector<ConsoleRun> FormatConsoleDump(const std::vector<char>& reply, const std::wstring& startText,
                                          const std::wstring& lengthText);

// Where the console's controls go in a client area of that size, in pixels;
// nothing below 200 x 150, where they stay where they were.
struct ConsolePlace {
  int left, top, width, height;
  bool operator==(const ConsolePlace&) const = default;
};
struct ConsoleLayout {
  ConsolePlace label, command, run, clear, output;
};
std::optional<ConsoleLayout> LayOutConsole(int clientWidth, int clientHeight);

class DebugConsoleLogic {
 public:
  static constexpr std::size_t kReplyBytes = 102400;
  static constexpr std::size_t kCommandBytes = 1024;
  static constexpr std::size_t kHistoryLimit = 100;
  static const std::vector<std::wstring>& HelpLines();

  // Runs the command line in `command` and answers what to append to the
  // output. The line is emptied after it ran; one too long to be sent stays,
  // for the user to shorten. An empty line does nothing.
  std::vector<ConsoleRun> Run(std::wstring& command);

  // Up and Down in the command box: the history's entry to show, nothing
  // while the history is empty.
  std::optional<std::wstring> Up();
  std::optional<std::wstring> Down();

  const std::vector<std::wstring>& History() const { return history_; }

 private:
  // Appends `text` in the insertion format after the changes given.
  void Append(std::vector<ConsoleRun>& runs, std::wstring text, std::optional<bool> bold,
              std::optional<std::uint32_t> colour);

  std::vector<std::wstring> history_;
  int cursor_ = -1;
  bool bold_ = false;
  std::uint32_t colour_ = kConsoleBlack;
};
