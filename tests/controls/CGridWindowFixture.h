// The grid window in a dialog shaped like the output-to-screen map dialog,
// and what its tests need: real input through the X server, screenshots
// read through the window's own device (kept beside the test program) and
// their pixels.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/settings.h>

#include <vector>

#include "CDataGrid.h"
#include "WxTestSupport.h"

using vela_test::PumpUntil;

namespace grid_window {

constexpr int kGridId = 1040;

// One fixed row numbering the columns, one fixed column numbering the rows,
// and an output's label in each cell, as the map dialog fills its grid.
class MapDialog : public wxDialog {
 public:
  MapDialog(int rows, int cols) : wxDialog(nullptr, wxID_ANY, "Screen port set", wxPoint(40, 40), wxSize(640, 420)) {
    grid = new CDataGrid(this, kGridId, rows + 1, cols + 1, 1, 1, wxPoint(10, 10), wxSize(600, 300));
    for (int col = 1; col <= cols; ++col) grid->SetItemText(0, col, std::to_wstring(col));
    for (int row = 1; row <= rows; ++row) {
      grid->SetItemText(row, 0, std::to_wstring(row));
      for (int col = 1; col <= cols; ++col) {
        const int port = (row * 7 + col * 3) % 16;
        grid->SetItemText(row, col, L"Card number:O" + std::to_wstring(col) + L"\nPort:" + std::to_wstring(port));
      }
    }
    grid->SetRowHeight(0, 24);
    for (int row = 1; row <= rows; ++row) grid->SetRowHeight(row, 44);
    grid->SetColumnWidth(0, 36);
    for (int col = 1; col <= cols; ++col) grid->SetColumnWidth(col, 110);
    new wxButton(this, wxID_OK, "OK", wxPoint(10, 330));
    Bind(EVT_DATAGRID_NOTIFY, [this](CDataGridNotifyEvent& event) {
      if (event.GetCode() == LVN_GETDISPINFO || event.GetCode() == LVN_ODCACHEHINT) return;
      notices.push_back({event.GetCode(), event.GetRow(), event.GetColumn()});
      if (event.GetCode() == LVN_ENDLABELEDIT) editedTexts.push_back(event.GetText());
    });
  }

  struct Notice {
    int code, row, col;
    friend bool operator==(const Notice&, const Notice&) = default;
  };
  CDataGrid* grid;
  std::vector<Notice> notices;
  std::vector<std::wstring> editedTexts;
};

// The client area of a window as it is on the screen, kept as `file` beside
// the test program. Read through the window's own device: a screen device
// kept giving back the picture of its first capture.
inline wxImage Capture(wxWindow* window, const char* file) {
  PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  vela_test::PaintNow(window);
  const wxSize size = window->GetClientSize();
  wxBitmap bitmap(size.x, size.y, 24);
  {
    wxClientDC screen(window);
    wxMemoryDC memory(bitmap);
    memory.Blit(0, 0, size.x, size.y, &screen, 0, 0);
  }
  wxImage image = bitmap.ConvertToImage();
  image.SaveFile(wxString(VELA_TEST_BINARY_DIR "/") + file, wxBITMAP_TYPE_PNG);
  return image;
}

inline wxColour Pixel(const wxImage& image, int x, int y) { return vela_test::PixelAt(image, {x, y}); }

inline wxColour System(wxSystemColour which) {
  const wxColour colour = wxSystemSettings::GetColour(which);
  return wxColour(colour.Red(), colour.Green(), colour.Blue());
}

// Whether any pixel of the rectangle has the colour.
inline bool AnyPixel(const wxImage& image, const wxRect& rect, const wxColour& colour) {
  for (int y = rect.GetTop(); y <= rect.GetBottom(); ++y)
    for (int x = rect.GetLeft(); x <= rect.GetRight(); ++x)
      if (Pixel(image, x, y) == colour) return true;
  return false;
}

class GridWindow : public ::testing::Test {
 protected:
  void Open(int rows, int cols) {
    dialog = new MapDialog(rows, cols);
    grid = dialog->grid;
    dialog->Show();
    ASSERT_TRUE(PumpUntil([&] { return grid->IsShownOnScreen(); }));
    Settle(300);
  }
  void TearDown() override {
    if (dialog) dialog->Destroy();
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  }
  static void Settle(int ms = 60) {
    PumpUntil([] { return false; }, std::chrono::milliseconds(ms));
  }

  GridRect Rect(int row, int col) {
    GridRect rect;
    EXPECT_TRUE(grid->GetCellRect(row, col, rect)) << row << "," << col;
    return rect;
  }
  wxPoint Middle(int row, int col) {
    const GridRect rect = Rect(row, col);
    return grid->ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  }
  wxPoint Screen(int x, int y) { return grid->ClientToScreen(wxPoint(x, y)); }
  void MoveTo(const wxPoint& to) { input.MoveTo(to); }
  // A press-drag-release in small steps, as a hand would.
  void Drag(const wxPoint& from, const wxPoint& to) {
    MoveTo(from);
    input.Down();
    for (int step = 1; step <= 4; ++step) MoveTo(from + (to - from) * step / 4);
    input.Up();
  }
  void Key(int key, int modifiers = wxMOD_NONE) { input.Char(key, modifiers); }

  MapDialog* dialog = nullptr;
  CDataGrid* grid = nullptr;
  vela_test::InputSteps input;
};

}  // namespace grid_window
