// Caption files as outside bytes (a controller's FTP service or HTTP download
// put them in the data folder): a ".cap", a ".txt" and a ".dat" cut from the
// input are read through LoadCaption and ReadCaptionText, with and without FTP
// device mode, rendered on a canvas of known measures where asked. Nothing
// may fault, the rendered caption stays inside the buffer, and its header
// counts at most 499 lines.
//
// Input: byte 0 the mode (bit 0 FTP device mode, bit 1 render anew, bits 2-3
// the code page), bytes 1-2 and 3-4 the lengths of the ".cap" and the ".txt"
// (little-endian, cut to what is there), the rest in that order and the ".dat".
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include "AppState.h"
#include "CWindowManager.h"
#include "CaptionRender.h"
#include "DataFolder.h"
#include "FakeTextCanvas.h"
#include "platform/TextCodec.h"

namespace {

// A page wide enough for any wall would take 94 MB; wider captions get no canvas.
constexpr int kWidestFuzzedPage = 2000;

void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::size_t Length(const std::uint8_t* at) { return at[0] | (at[1] << 8); }

struct Setup {
  Setup() {
    char made[] = "/tmp/vela-fuzz-caption-XXXXXX";
    if (!::mkdtemp(made)) std::abort();
    folder = made;
    ::setenv("VELA_DATA_DIR", made, 1);
    CreateDataFolders();
    InstallTextCanvasFactory([](int width, int height) -> std::unique_ptr<TextCanvas> {
      if (width > kWidestFuzzedPage) return nullptr;
      return std::make_unique<FakeTextCanvas>(width, height, 7, 13);
    });
    bits.resize(kCaptionBufferSize);
  }
  ~Setup() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
  std::vector<std::uint8_t> bits;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  static CWindowManager manager;
  if (size < 5) return 0;
  static const char* const kPages[] = {"UTF-8", "CP936", "CP1252", "UTF-8"};
  platform::SetAnsiCodePage(kPages[(data[0] >> 2) & 3]);
  TheAppState().FTP_TRANSFER_FLAG = data[0] & 1;
  const int reRender = (data[0] >> 1) & 1;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 5, size - 5);
  const std::size_t capLength = std::min(Length(data + 1), rest.size());
  const std::size_t txtLength = std::min(Length(data + 3), rest.size() - capLength);
  const std::filesystem::path folder = DataRoot() / "Caption";
  Write(folder / "f.cap", rest.substr(0, capLength));
  Write(folder / "f.txt", rest.substr(capLength, txtLength));
  Write(folder / "f.dat", rest.substr(capLength + txtLength));

  manager.ReadCaptionText(L"f");
  S_CAPTION_INFO info;
  info.Bits = setup.bits.data();
  manager.LoadCaption(0, L"f", &info, reRender);
  if (info.BitsLength < 0 || static_cast<std::size_t>(info.BitsLength) > kCaptionBufferSize) __builtin_trap();
  const bool rendered = info.BitsLength > 0 && (reRender || std::filesystem::file_size(folder / "f.dat") !=
                                                                rest.size() - capLength - txtLength);
  if (rendered && (setup.bits[0] | (setup.bits[1] << 8)) > kCaptionHeaderLines) __builtin_trap();
  return 0;
}
