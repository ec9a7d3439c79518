// Layout files and background set files as outside bytes (the controller's
// copies land in the data folder, and older clients wrote them in other code
// pages): a layout file and a set file cut from the input are read through
// LoadLayoutFile and LoadBackgroundSet, not connected, so nothing is fetched.
// Nothing may fault, every shape read stands on its two points inside the
// shapes' coordinate range, and a layout saved from what was read reads back
// to as many windows.
//
// Input: byte 0 the code page (bits 0-1), bytes 1-2 the length of the layout
// file (little-endian, cut to what is there), then the layout file and the set file.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "AppState.h"
#include "CWindowManager.h"
#include "DataFolder.h"
#include "platform/TextCodec.h"

namespace {

void Write(const std::filesystem::path& file, std::string_view bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool InRange(int value) { return value >= -kCoordinateLimit && value <= kCoordinateLimit; }

void CheckShapes(const ShapeList& shapes) {
  for (const auto& shape : shapes) {
    const ShapeRect& r = shape->m_rcReal;
    if (shape->m_points.size() != 2 || !InRange(r.left) || !InRange(r.top) || !InRange(r.right) || !InRange(r.bottom)) {
      __builtin_trap();
    }
  }
}

struct Setup {
  Setup() {
    char made[] = "/tmp/vela-fuzz-layout-XXXXXX";
    if (!::mkdtemp(made)) std::abort();
    folder = made;
    ::setenv("VELA_DATA_DIR", made, 1);
    CreateDataFolders();
  }
  ~Setup() {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path folder;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Setup setup;
  static CWindowManager manager;
  if (size < 3) return 0;
  static const char* const kPages[] = {"UTF-8", "CP936", "CP1252", "UTF-8"};
  platform::SetAnsiCodePage(kPages[data[0] & 3]);
  TheAppState().ConnectedFlag = 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 3, size - 3);
  const std::size_t layoutLength = std::min<std::size_t>(data[1] | (data[2] << 8), rest.size());
  Write(DataRoot() / "Modals" / "Group1" / "f.ziv", rest.substr(0, layoutLength));
  Write(DataRoot() / "BGPics" / "Background_1.ini", rest.substr(layoutLength));

  if (manager.LoadLayoutFile(0, 0, L"f")) {
    CheckShapes(*manager.GetScreenWindowShapes(0, 0));
    CheckShapes(*manager.GetCaptionShapes(0));
    const std::size_t windows = manager.GetScreenWindowShapes(0, 0)->size();
    manager.SaveLayoutFile(0, 0, L"again", L"");
    if (!manager.LoadLayoutFile(0, 0, L"again") || manager.GetScreenWindowShapes(0, 0)->size() != windows) {
      __builtin_trap();
    }
  }
  manager.LoadBackgroundSet();
  CheckShapes(*manager.GetBackgroundShapes(0));
  return 0;
}
