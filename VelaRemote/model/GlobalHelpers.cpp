/*
 * Stateless helpers for text, ports, camera identifiers and IPv4 addresses, except that the port
 * functions share two input counts. SetFrameInputCounts has to run before FormatPortName and
 * OutputCardSlot give meaningful results, because both work out their numbering from those counts.
 * For the local address, GetLocalIp chains ListInterfaceAddresses, PickLocalIp and FormatDottedIp,
 * passing host-order values between them. Failures are reported through return values: a flag, -1,
 * 0 or an empty result.
 */
#include "GlobalHelpers.h"

#include <arpa/inet.h>
#include <climits>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "Md5Digest.h"
#include "NameTables.h"
#include "platform/FileIo.h"
#include "platform/TextCodec.h"
#include "resources/StringTable.h"

namespace {

// Written by SetFrameInputCounts alone. While both are 0, ports 0-15 all count as outputs, so port
// 8 is named O8.
int g_inputsA = 0;
int g_inputsB = 0;

}  // namespace

// The language is asked for on each call, so a change of interface language shows in the next text
// loaded.
std::wstring LoadResString(unsigned id) {
  return std::wstring(resources::FindString(id, resources::InterfaceLanguage()));
}

int WideToMultiByte(std::wstring_view text, char* buffer, int bufferSize, unsigned codePage) {
  if (codePage != CP_ACP && codePage != CP_UTF8) return 0;
  // Cut at the first NUL so that the size check and the copy cover the same text a C string reader
  // would see.
  text = text.substr(0, text.find(L'\0'));
  const std::string converted = codePage == CP_UTF8 ? platform::WideToUtf8(text) : platform::WideToAnsi(text);
  // The negative size is ruled out before the cast, which would turn it into a huge unsigned
  // value. "abc" needs a bufferSize of at least 4 because of its NUL.
  if (!buffer || bufferSize < 0 || converted.size() + 1 > static_cast<std::size_t>(bufferSize)) return 0;
  std::memcpy(buffer, converted.c_str(), converted.size() + 1);
  return 1;
}

int Utf8ToWide(const char* utf8, std::wstring& out) {
  // A null pointer is replaced by an empty view, since building a string_view from a null char
  // pointer is undefined.
  out = platform::Utf8ToWide(utf8 ? std::string_view(utf8) : std::string_view());
  return 1;
}

std::wstring ToLowerString(std::wstring text) {
  // Maps one wchar_t to one wchar_t, so the length stays the same; the mapping follows the C
  // locale in force.
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(static_cast<std::wint_t>(c)));
  return text;
}

std::wstring GetFileExtension(std::wstring_view text) {
  auto dot = text.rfind(L'.');
  // A trailing dot gives an empty result, just as no dot does, so callers cannot tell the two
  // apart.
  return dot == std::wstring_view::npos ? std::wstring() : std::wstring(text.substr(dot + 1));
}

bool IsValidFileName(std::wstring_view name) {
  return !name.empty() && name.find_first_of(L"/\\*?<>|\"") == std::wstring_view::npos;
}

int ParseDigits(std::wstring_view text) {
  // -1 marks "no digit yet", which keeps a text without digits apart from "0". A minus sign is
  // dropped like any other character, so "-5" gives 5.
  long long value = -1;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') continue;
    value = (value < 0 ? 0 : value) * 10 + (c - L'0');
    // Leaving here as soon as the value passes INT_MAX also keeps the long long from overflowing
    // on long digit runs.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

std::wstring FormatColorHex(std::uint32_t colour) {
  wchar_t text[8];
  // The low byte is red and is printed first: 0x00112233 gives "332211". Six digits and the NUL
  // fit in the eight characters.
  std::swprintf(text, std::size(text), L"%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
  return text;
}

std::wstring GetProgramVersion() {
  wchar_t text[64];
  std::swprintf(text, std::size(text), L"V%d.%d.%d.%d", VELA_VERSION_MAJOR, VELA_VERSION_MINOR, VELA_VERSION_PATCH,
                VELA_VERSION_TWEAK);
  return text;
}

// The range test comes first, so VideoModeWidth is called only with modes from 0 to kVideoModeNone
// - 1.
int GetVideoModeWidth(int mode) { return mode >= 0 && mode < kVideoModeNone ? VideoModeWidth(mode) : 0; }

void SetFrameInputCounts(int inputsA, int inputsB) {
  g_inputsA = inputsA;
  g_inputsB = inputsB;
}

// Ports 0-7 are the first half and ports from 8 the second, each with its inputs first. With
// counts 2 and 4, port 5 is O3, port 8 is I2 and port 12 is O6.
std::wstring FormatPortName(int frame, int port) {
  (void)frame;
  bool input;
  int number;
  if (port < 8) {
    input = port < g_inputsA;
    number = input ? port : port - g_inputsA;
  } else {
    input = port < 8 + g_inputsB;
    // Second-half inputs continue after the first half's g_inputsA. Its outputs continue after the
    // first half's 8 - g_inputsA, and the 8 cancels out of the formula.
    number = input ? g_inputsA + port - 8 : port - g_inputsA - g_inputsB;
  }
  wchar_t text[24];
  std::swprintf(text, std::size(text), input ? L"I%d" : L"O%d", number);
  return text;
}

// The inverse of FormatPortName for outputs, so the two must change together. With counts 2 and 4,
// output 3 is slot 5, and output 6, the first of the second half, is slot 12.
int OutputCardSlot(int output) {
  if (output < 0) return -1;
  // The first half holds its inputs before its outputs, the second half its inputs too.
  return output < 8 - g_inputsA ? g_inputsA + output : g_inputsA + g_inputsB + output;
}

std::uint32_t MakeIpCamId(std::wstring_view name) {
  name = name.substr(0, name.find(L'\0'));
  const std::string bytes = platform::WideToUtf16Le(name);
  const std::string hex = CMd5Digest::HashToHex(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  // The hash runs over the hex text as UTF-16LE: each digit, then a zero byte.
  std::uint32_t hash = 0, a = 63689;
  const std::uint32_t b = 378551;
  for (char digit : hex) {
    for (unsigned char byte : {static_cast<unsigned char>(digit), static_cast<unsigned char>(0)}) {
      // Unsigned arithmetic wraps modulo 2^32, and the identifier depends on that. The zero bytes
      // matter too: they add nothing, but still multiply the hash and advance the multiplier.
      hash = hash * a + byte;
      a *= b;
    }
  }
  // Clearing the top bit keeps the identifier non-negative when it is held in a signed 32-bit
  // integer.
  return hash & 0x7FFFFFFF;
}

bool IsValidIpAddress(std::wstring_view text) {
  int parts = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = text.find(L'.', start);
    std::wstring_view part = text.substr(start, dot == std::wstring_view::npos ? std::wstring_view::npos : dot - start);
    // Catches an empty text, a leading or trailing dot and two dots in a row.
    if (part.empty()) return false;
    int value = 0;
    for (wchar_t c : part) {
      if (c < L'0' || c > L'9') return false;
      value = value * 10 + (c - L'0');
      // Checked after each digit, so a long part is refused before the int can overflow. Leading
      // zeros pass: "007" counts as 7.
      if (value > 255) return false;
    }
    if (++parts > 4) return false;
    if (dot == std::wstring_view::npos) break;
    start = dot + 1;
  }
  return parts == 4;
}

namespace {

// One "%d" of the scanf family: blanks, a sign, digits; false when no digit follows.
bool ScanInt(const wchar_t*& p, int& value) {
  // Works on a copy of the pointer, so that on failure both `p` and `value` stay as they were.
  const wchar_t* q = p;
  while (std::iswspace(static_cast<std::wint_t>(*q))) ++q;
  bool negative = false;
  if (*q == L'-' || *q == L'+') negative = *q++ == L'-';
  if (*q < L'0' || *q > L'9') return false;
  long long number = 0;
  for (; *q >= L'0' && *q <= L'9'; ++q) {
    // Once the number exceeds INT_MAX, further digits are skipped but not added, which prevents
    // overflow while still moving past the whole run.
    if (number <= INT_MAX) number = number * 10 + (*q - L'0');
  }
  if (number > INT_MAX) number = INT_MAX;
  value = static_cast<int>(negative ? -number : number);
  p = q;
  return true;
}

}  // namespace

std::uint32_t ParseDottedIp(std::wstring text) {
  int parts[4] = {0, 0, 0, 0};
  const wchar_t* p = text.c_str();
  for (int i = 0; i < 4; ++i) {
    if (i > 0) {
      // The dot must follow the digits directly. Reading stops at the first mismatch and the
      // remaining parts stay 0, so "1.2" gives 0x01020000.
      if (*p != L'.') break;
      ++p;
    }
    if (!ScanInt(p, parts[i])) break;
  }
  // Converted to unsigned before shifting, because a first part of 128 or more would reach the
  // sign bit of an int.
  auto u = [](int v) { return static_cast<std::uint32_t>(v); };
  return (u(parts[0]) << 24) | (u(parts[1]) << 16) | (u(parts[2]) << 8) | u(parts[3]);
}

// 0x01020304 gives the parts 1, 2, 3 and 4. The longest result has 15 characters, which fits the
// buffer with its NUL.
std::wstring FormatDottedIp(std::uint32_t address) {
  wchar_t text[20];
  std::swprintf(text, std::size(text), L"%d.%d.%d.%d", static_cast<int>(address >> 24),
                static_cast<int>((address >> 16) & 0xFF), static_cast<int>((address >> 8) & 0xFF),
                static_cast<int>(address & 0xFF));
  return text;
}

std::vector<InterfaceAddress> ListInterfaceAddresses() {
  std::vector<InterfaceAddress> list;
  ifaddrs* all = nullptr;
  if (::getifaddrs(&all) != 0) return list;
  for (const ifaddrs* entry = all; entry; entry = entry->ifa_next) {
    // An entry can come without an address, so the null test has to precede the family test. An
    // interface with several IPv4 addresses yields several entries.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
    const auto* in = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    // The socket address is in network order; ntohl gives the host order that FormatDottedIp takes
    // apart by shifting.
    list.push_back({ntohl(in->sin_addr.s_addr), (entry->ifa_flags & IFF_UP) != 0,
                    (entry->ifa_flags & IFF_LOOPBACK) != 0});
  }
  ::freeifaddrs(all);
  return list;
}

// The first usable non-loopback entry ends the search at once; a loopback is only remembered, as a
// later entry may still be better. Empty when no interface is up.
std::optional<std::uint32_t> PickLocalIp(const std::vector<InterfaceAddress>& addresses) {
  std::optional<std::uint32_t> loopback;
  for (const InterfaceAddress& entry : addresses) {
    if (!entry.up) continue;
    if (!entry.loopback) return entry.address;
    if (!loopback) loopback = entry.address;
  }
  return loopback;
}

bool GetLocalIp(std::wstring& out) {
  auto address = PickLocalIp(ListInterfaceAddresses());
  // `out` keeps its previous text when there is no address.
  if (!address) return false;
  out = FormatDottedIp(*address);
  return true;
}

// Steps from lead byte to lead byte: E4 B8 AD is taken as one three-byte sequence and moves `i` by
// 3. An empty buffer counts as UTF-8.
bool IsUtf8Buffer(const void* bytes, std::size_t length) {
  const auto* p = static_cast<const unsigned char*>(bytes);
  auto continuation = [](unsigned char c) { return (c & 0xC0) == 0x80; };
  std::size_t i = 0;
  while (i < length) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
    } else if (c < 0xC0) {
      return false;
    } else if (c < 0xE0) {
      // The remaining length is tested before p[i + 1] is read, so a sequence cut off at the end
      // never causes a read past the buffer.
      if (length - i < 2) return true;
      if (!continuation(p[i + 1])) return false;
      i += 2;
    } else if (c < 0xF0) {
      if (length - i < 3) return true;
      if (!continuation(p[i + 1]) || !continuation(p[i + 2])) return false;
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

bool IsUtf8File(const std::filesystem::path& file) {
  std::string bytes;
  // Loads the whole file into memory; an empty file that reads successfully counts as UTF-8.
  if (platform::ReadFileBytes(file, bytes) != 0) return false;
  return IsUtf8Buffer(bytes.data(), bytes.size());
}
