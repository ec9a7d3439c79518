// INI files as the program reads them from its data folder or from the
// controller. The first byte picks the ANSI code page; the rest is the file.
// A parsed file must serialise to its own bytes, and a key written into it
// must be found again after the file is read back.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/IniFile.h"
#include "platform/TextCodec.h"

using namespace platform;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const char* const kPages[] = {"UTF-8", "CP936", "CP1252"};
  SetAnsiCodePage(kPages[data[0] % 3]);
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  IniDocument doc = IniDocument::Parse(bytes);
  if (doc.Serialize() != bytes) __builtin_trap();
  for (const std::wstring& section : doc.SectionNames()) {
    if (auto value = doc.Find(section, L"ZoomRatio")) ParseIniInt(*value);
    doc.Find(section, L"");
  }

  if (doc.Set(L"Fuzz Section", L"FuzzKey", L"value 1")) {
    const std::string written = doc.Serialize();
    IniDocument again = IniDocument::Parse(written);
    if (again.Find(L"fuzz section", L"fuzzkey") != L"value 1") __builtin_trap();
    if (again.Serialize() != written) __builtin_trap();
    again.RemoveKey(L"Fuzz Section", L"FuzzKey");
    again.RemoveSection(L"Fuzz Section");
    again.Serialize();
  }
  return 0;
}
