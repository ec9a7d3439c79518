// Free functions used throughout the client: string-table texts, code-page
// conversions, small text checks, the program version, IPv4 text, port and
// colour texts, the local address, and UTF-8 detection. None keeps state
// except the two input counts that port names are numbered by.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Code pages of WideToMultiByte.
inline constexpr unsigned CP_ACP = 0;      // the ANSI code page
inline constexpr unsigned CP_UTF8 = 65001;

// --- text and code pages ---------------------------------------------------------

// The string-table text of `id` in the interface language; empty for an unknown id.
std::wstring LoadResString(unsigned id);

// Converts `text` (up to a NUL, if it holds one) with its terminating NUL into
// `buffer`. Returns 1; or 0 when the converted text and its NUL do not fit in
// `bufferSize` bytes or the code page is neither CP_ACP nor CP_UTF8, and then
// the buffer is left as it was.
int WideToMultiByte(std::wstring_view text, char* buffer, int bufferSize, unsigned codePage);

// Converts NUL-terminated UTF-8 into `out`; returns 1.
int Utf8ToWide(const char* utf8, std::wstring& out);

// Every character lower-cased by the C library's wide mapping.
std::wstring ToLowerString(std::wstring text);

// The part after the last "."; empty without a dot.
std::wstring GetFileExtension(std::wstring_view text);

// False for an empty name or one holding / \ * ? < > | or the double quote:
// the name becomes part of a local path, where a backslash is a separator too.
bool IsValidFileName(std::wstring_view name);

// The decimal value of the text's digits in order, others dropped ("12a34"
// gives 1234); -1 without a digit; INT_MAX when the digits exceed an int.
int ParseDigits(std::wstring_view text);

// "RRGGBB" in upper-case hex of a colour 0x00BBGGRR.
std::wstring FormatColorHex(std::uint32_t colour);

// --- version, video modes, ports, cameras --------------------------------------------

// "V%d.%d.%d.%d" of the program's version.
std::wstring GetProgramVersion();

// The width of a video mode 0-43; 0 for every other code.
int GetVideoModeWidth(int mode);

// The input ports of each half of an eight-port card pair (the output list's
// MatrixMode values of frame 0); the card manager sets them when it loads the
// output list. Both are 0 until then.
void SetFrameInputCounts(int inputsA, int inputsB);

// The short name of a card slot: "I%d" for an input, "O%d" for an output,
// each numbered from 0 across both halves. Every frame uses frame 0's counts,
// the only ones the client holds.
std::wstring FormatPortName(int frame, int port);

// The card slot that FormatPortName names "O<output>": the slot of the output
// card numbered `output` from 0. -1 for a number below 0.
int OutputCardSlot(int output);

// A camera's 31-bit identifier: the RS hash of the UTF-16LE form of the MD5
// hex text of the name's UTF-16LE bytes.
std::uint32_t MakeIpCamId(std::wstring_view name);

// --- IPv4 addresses -----------------------------------------------------------------

// True when the text splits at dots into exactly four non-empty parts, each
// only of the digits 0-9 and at most 255.
bool IsValidIpAddress(std::wstring_view text);

// Reads "%d.%d.%d.%d" and returns a.b.c.d as a host-order value, a in the top
// byte (parts combined by shift and OR, unmasked). Parts that cannot be read
// count as 0; callers check the text with IsValidIpAddress first.
std::uint32_t ParseDottedIp(std::wstring text);

// "%d.%d.%d.%d" of a host-order address.
std::wstring FormatDottedIp(std::uint32_t address);

// One IPv4 address of a network interface.
struct InterfaceAddress {
  std::uint32_t address;  // host order
  bool up;
  bool loopback;
};

// The interfaces' IPv4 addresses, in the system's order.
std::vector<InterfaceAddress> ListInterfaceAddresses();

// This PC's address as others on the network reach it: the first address of
// an interface that is up and not the loopback, else the first loopback one.
std::optional<std::uint32_t> PickLocalIp(const std::vector<InterfaceAddress>& addresses);

// The dotted text of PickLocalIp over this PC's interfaces; false when it has none.
bool GetLocalIp(std::wstring& out);

// --- UTF-8 detection -------------------------------------------------------------------

// True for ASCII and for well-formed two- and three-byte sequences; a
// sequence cut off by the end of the buffer counts as UTF-8; four-byte lead
// bytes and stray continuation bytes do not.
bool IsUtf8Buffer(const void* bytes, std::size_t length);

// IsUtf8Buffer of the whole file; false when it cannot be read.
bool IsUtf8File(const std::filesystem::path& file);
