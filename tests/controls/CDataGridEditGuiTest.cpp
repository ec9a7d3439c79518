// The grid window's editing, clipboard, drag and drop, title tip, buffered
// painting and printing, driven with real input under Xvfb and checked
// against programs of the desktop: xclip reads and fills the clipboard,
// ghostscript reads the printed PostScript file.
#include <wx/dcps.h>
#include <wx/frame.h>
#include <wx/log.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include <array>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>

#include "CGridPrintout.h"
#include "CGridWindowFixture.h"
#include "CMyMemDC.h"
#include "ClipboardOwner.h"
#include "TempFolder.h"

using namespace grid_window;

namespace {

// The in-place editor open over the grid, or null.
wxTextCtrl* OpenEditor(CDataGrid* grid) {
  wxWindow* editor = grid->FindWindow(CDataGridCore::kEditControlId);
  if (!editor || !editor->IsShown() || !editor->IsKindOf(wxCLASSINFO(wxTextCtrl))) return nullptr;
  return static_cast<wxTextCtrl*>(editor);
}

// Runs a command of the desktop while the event loop goes on (the clipboard
// is served from it); its standard output.
std::string RunPumping(const std::string& command) {
  auto output = std::async(std::launch::async, [command] {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::array<char, 4096> buffer;
      std::size_t read;
      while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) text.append(buffer.data(), read);
      pclose(pipe);
    }
    return text;
  });
  PumpUntil([&] { return output.wait_for(std::chrono::milliseconds(0)) == std::future_status::ready; },
            std::chrono::seconds(10));
  return output.get();
}

// Steps of real input run by a timer, so that they go on inside a loop the
// test does not control (a drag runs its own), once that loop runs: a step
// that started the loop itself would hold the timer, and no later step would
// come to end it.
class InputScript : public wxTimer {
 public:
  void Add(std::function<void()> step) { steps_.push_back(std::move(step)); }
  void Run(int periodMs, std::function<bool()> loopRuns) {
    loopRuns_ = std::move(loopRuns);
    Start(periodMs);
  }
  bool Done() const { return steps_.empty(); }
  void Notify() override {
    if (steps_.empty()) {
      Stop();
      return;
    }
    if (!loopRuns_()) return;
    auto step = std::move(steps_.front());
    steps_.pop_front();
    step();
  }

 private:
  std::deque<std::function<void()>> steps_;
  std::function<bool()> loopRuns_;
};

class GridEditWindow : public GridWindow {
 protected:
  void OpenSimple(int rows, int cols) {
    Open(rows, cols);
    for (int row = 1; row <= rows; ++row)
      for (int col = 1; col <= cols; ++col)
        grid->SetItemText(row, col, L"r" + std::to_wstring(row) + L"c" + std::to_wstring(col));
    grid->SetModified(false);
    grid->Refresh();
    Settle();
  }
  void ClickCell(int row, int col) {
    MoveTo(Middle(row, col));
    input.Click();
    ASSERT_TRUE(PumpUntil([&] { return grid->GetFocusCell() == CCellID(row, col); })) << row << "," << col;
    ASSERT_TRUE(PumpUntil([&] { return wxWindow::FindFocus() == grid; }));
    Settle(400);  // the next click is not a double click
  }
  wxTextCtrl* WaitForEditor() {
    wxTextCtrl* editor = nullptr;
    PumpUntil([&] { return (editor = OpenEditor(grid)) && wxWindow::FindFocus() == editor; });
    return editor;
  }
};

}  // namespace

TEST_F(GridEditWindow, TypingOpensTheEditorEnterCommitsEscapeRestoresTabGoesOn) {
  OpenSimple(4, 4);
  ClickCell(2, 2);
  dialog->notices.clear();

  Key('x');
  wxTextCtrl* editor = WaitForEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetValue(), "x") << "the typed character replaces the text";
  const GridRect cell = Rect(2, 2);
  EXPECT_EQ(editor->GetPosition(), wxPoint(cell.left, cell.top));
  Key('y');
  Capture(dialog, "grid-editor-open.png");
  Key(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return grid->GetItemText(2, 2) == L"xy"; })) << grid->GetItemText(2, 2);
  EXPECT_EQ(OpenEditor(grid), nullptr);
  EXPECT_EQ(wxWindow::FindFocus(), grid) << "the grid has the keys again";
  EXPECT_EQ(dialog->editedTexts, std::vector<std::wstring>{L"xy"});
  EXPECT_EQ(dialog->notices.front(), (MapDialog::Notice{LVN_BEGINLABELEDIT, 2, 2}));
  EXPECT_TRUE(grid->GetItemState(2, 2) & kCellModified);

  Key('q');
  ASSERT_NE(WaitForEditor(), nullptr);
  Key(WXK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return OpenEditor(grid) == nullptr; }));
  EXPECT_EQ(grid->GetItemText(2, 2), L"xy") << "Escape gives the old text back";
  EXPECT_TRUE(dialog->IsShown()) << "and leaves the dialog open";

  Key('t');
  ASSERT_NE(WaitForEditor(), nullptr);
  Key(WXK_TAB);
  ASSERT_TRUE(PumpUntil([&] { return grid->GetFocusCell() == CCellID(2, 3); }));
  EXPECT_EQ(grid->GetItemText(2, 2), L"t");
  editor = WaitForEditor();
  ASSERT_NE(editor, nullptr) << "the edit goes on in the next cell";
  EXPECT_EQ(editor->GetValue(), "r2c3");
  EXPECT_EQ(editor->GetStringSelection(), "r2c3") << "its text selected";
  Key(WXK_ESCAPE);
  ASSERT_TRUE(PumpUntil([&] { return OpenEditor(grid) == nullptr; }));

  Key(WXK_F2);
  editor = WaitForEditor();
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(editor->GetInsertionPoint(), 4) << "F2 puts the caret at the end";
  Key(WXK_LEFT);
  Key(WXK_LEFT);
  EXPECT_EQ(OpenEditor(grid), editor) << "the arrows move the caret";
  EXPECT_EQ(editor->GetInsertionPoint(), 2);
  Key('-');
  Key(WXK_RETURN);
  ASSERT_TRUE(PumpUntil([&] { return grid->GetItemText(2, 3) == L"r2-c3"; })) << grid->GetItemText(2, 3);
}

TEST_F(GridEditWindow, CtrlCPutsUtf8TextOnTheClipboardThatXclipReads) {
  OpenSimple(4, 4);
  grid->SetItemText(1, 2, L"b,c");
  grid->SetItemText(2, 3, L"输出一");
  ClickCell(1, 1);
  grid->SetSelectedRange(1, 1, 2, 3);
  Key('c', wxMOD_CONTROL);
  const std::string copied = RunPumping("xclip -selection clipboard -o");
  EXPECT_EQ(copied, "r1c1\tb,c\tr1c3\r\nr2c1\tr2c2\t\xE8\xBE\x93\xE5\x87\xBA\xE4\xB8\x80");
}

TEST_F(GridEditWindow, TextFromXclipPastesWithCtrlV) {
  OpenSimple(4, 4);
  ClickCell(2, 2);
  const std::string text = "1\t\xE7\xAB\xAF\xE5\x8F\xA3\r\n3, 4\r\n";
  vela_test::ClipboardOwner owner(text);
  ASSERT_TRUE(owner.Started());
  // Until xclip owns the clipboard, reading it gives something else.
  ASSERT_TRUE(PumpUntil([&] { return RunPumping("xclip -selection clipboard -o") == text; }));
  Key('v', wxMOD_CONTROL);
  ASSERT_TRUE(PumpUntil([&] { return grid->GetItemText(2, 2) == L"1"; })) << grid->GetItemText(2, 2);
  EXPECT_EQ(grid->GetItemText(2, 3), L"端口");
  EXPECT_EQ(grid->GetItemText(3, 2), L"3");
  EXPECT_EQ(grid->GetItemText(3, 3), L"4");
  EXPECT_EQ(grid->GetItemText(4, 2), L"r4c2") << "the last line break starts no row";
  EXPECT_EQ(grid->GetSelectedCellRange(), CCellRange(2, 2, 3, 3));
}

namespace {

// Two grids side by side in a frame, cells named "A r1c2", "B r1c2" and so on.
class TwoGrids : public ::testing::Test {
 protected:
  void SetUp() override {
    frame = new wxFrame(nullptr, wxID_ANY, "Two grids", wxPoint(40, 40), wxSize(900, 360));
    left = MakeGrid(L"A", wxPoint(10, 10));
    right = MakeGrid(L"B", wxPoint(450, 10));
    frame->Show();
    ASSERT_TRUE(PumpUntil([&] { return left->IsShownOnScreen() && right->IsShownOnScreen(); }));
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
  }
  void TearDown() override {
    frame->Destroy();
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
  }
  CDataGrid* MakeGrid(const std::wstring& name, wxPoint at) {
    auto* grid = new CDataGrid(frame, wxID_ANY, 6, 4, 1, 1, at, wxSize(420, 300));
    for (int row = 0; row < 6; ++row) {
      grid->SetRowHeight(row, 30);
      for (int col = 0; col < 4; ++col)
        grid->SetItemText(row, col, name + L" r" + std::to_wstring(row) + L"c" + std::to_wstring(col));
    }
    for (int col = 0; col < 4; ++col) grid->SetColumnWidth(col, 100);
    grid->EnableDragAndDrop(true);
    return grid;
  }
  static wxPoint Middle(CDataGrid* grid, int row, int col) {
    GridRect rect;
    EXPECT_TRUE(grid->GetCellRect(row, col, rect));
    return grid->ClientToScreen(wxPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
  }
  // Presses on the left grid's cell and lets go over the right grid's, in
  // small steps (with Ctrl held over the target when asked). The drag runs
  // its own loop; the steps after the first move come from a timer.
  void DragBetween(int fromRow, int fromCol, int toRow, int toCol, bool ctrl) {
    const wxPoint from = Middle(left, fromRow, fromCol);
    const wxPoint to = Middle(right, toRow, toCol);
    steps.MoveTo(from);
    steps.Down();
    InputScript script;
    for (int step = 2; step <= 10; ++step)
      script.Add([this, from, to, step] { sim.MouseMove(from + (to - from) * step / 10); });
    if (ctrl) script.Add([this] { sim.KeyDown(WXK_CONTROL); });
    script.Add([this, to] { sim.MouseMove(to + wxPoint(2, 0)); });
    script.Add([this, to] { sim.MouseMove(to); });
    script.Add([this] { sim.MouseUp(); });
    script.Run(60, [this] { return left->IsDragging(); });
    sim.MouseMove(from + (to - from) / 10);  // the drag starts here and runs until the button is up
    const bool ended = PumpUntil([&] { return script.Done() && !left->IsDragging(); }, std::chrono::seconds(10));
    // Ctrl is held until the drop is over: the grid reads the keys when the data arrives.
    if (ctrl) steps.KeyUp(WXK_CONTROL);
    ASSERT_TRUE(ended);
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
  }

  wxFrame* frame = nullptr;
  CDataGrid* left = nullptr;
  CDataGrid* right = nullptr;
  vela_test::InputSteps steps;
  // The drag's own loop runs the rest: those steps cannot wait for their delivery.
  wxUIActionSimulator sim;
};

}  // namespace

TEST_F(TwoGrids, ARealDragMovesCellsToTheOtherGridAndCtrlCopiesThem) {
  left->SetSelectedRange(1, 1, 2, 2);
  DragBetween(2, 2, 3, 2, false);
  EXPECT_EQ(right->GetItemText(3, 2), L"A r1c1");
  EXPECT_EQ(right->GetItemText(3, 3), L"A r1c2");
  EXPECT_EQ(right->GetItemText(4, 2), L"A r2c1");
  EXPECT_EQ(right->GetItemText(4, 3), L"A r2c2");
  EXPECT_EQ(left->GetItemText(1, 1), L"") << "moved away";
  EXPECT_EQ(left->GetItemText(2, 2), L"");
  EXPECT_EQ(left->GetItemText(3, 1), L"A r3c1");
  EXPECT_FALSE(right->GetItemState(3, 2) & kCellDropHighlighted);

  left->SetSelectedRange(3, 1, 3, 1);
  DragBetween(3, 1, 1, 1, true);
  EXPECT_EQ(right->GetItemText(1, 1), L"A r3c1");
  EXPECT_EQ(left->GetItemText(3, 1), L"A r3c1") << "copied, not moved";

  right->SetItemState(5, 1, right->GetItemState(5, 1) | kCellReadOnly);
  left->SetSelectedRange(4, 1, 4, 1);
  DragBetween(4, 1, 5, 1, false);
  EXPECT_EQ(right->GetItemText(5, 1), L"B r5c1") << "a read-only cell takes nothing";
  EXPECT_EQ(left->GetItemText(4, 1), L"A r4c1") << "and nothing is lost";
}

TEST_F(GridEditWindow, TheTitleTipShowsCutTextOnlyAndGoesWithTheMouseOrAKey) {
  OpenSimple(4, 4);
  grid->SetItemText(2, 2, L"A text far too long for its cell");
  ClickCell(3, 3);
  vela_test::FocusTopLevelUnderPointer();
  Settle(100);
  dialog->notices.clear();

  MoveTo(Middle(2, 3));
  EXPECT_TRUE(!grid->GetTitleTip() || !grid->GetTitleTip()->IsShown()) << "text that fits has no tip";
  MoveTo(Middle(2, 2));
  ASSERT_TRUE(PumpUntil([&] { return grid->GetTitleTip() && grid->GetTitleTip()->IsShown(); }));
  CGridTitleTip* tip = grid->GetTitleTip();
  const GridRect cell = Rect(2, 2);
  const wxRect onScreen = tip->GetScreenRect();
  EXPECT_EQ(onScreen.GetTopLeft(), grid->ClientToScreen(wxPoint(cell.left, cell.top)));
  EXPECT_GT(onScreen.GetRight(), grid->ClientToScreen(wxPoint(cell.right, 0)).x) << "wider than the cell";
  const wxImage image = Capture(tip, "grid-title-tip.png");
  const wxSize size = image.GetSize();
  EXPECT_EQ(Pixel(image, size.x - 3, size.y - 3), System(wxSYS_COLOUR_INFOBK)) << "the tooltip's background";
  EXPECT_TRUE(AnyPixel(image, wxRect(cell.right - cell.left, 0, size.x - (cell.right - cell.left), size.y),
                       System(wxSYS_COLOUR_INFOTEXT)))
      << "the text beyond the cell's edge";

  MoveTo(Middle(2, 3));
  ASSERT_TRUE(PumpUntil([&] { return !tip->IsShown(); })) << "moving off the cell hides it";
  MoveTo(Middle(2, 2));
  ASSERT_TRUE(PumpUntil([&] { return tip->IsShown(); }));
  Key(WXK_DOWN);
  EXPECT_FALSE(tip->IsShown()) << "a key hides it";
  EXPECT_EQ(grid->GetFocusCell(), CCellID(4, 3)) << "and reaches the grid";

  // Over the tip a double click is the cell's.
  MoveTo(Middle(2, 2) + wxPoint(1, 0));
  ASSERT_TRUE(PumpUntil([&] { return tip->IsShown(); }));
  // Two clicks as quick as a hand's, each one seen before the next. Each
  // goes to the X server whole: waiting for a press's delivery before its
  // release is sent stretched the pair past the double-click time under load.
  input.ClickAtOnce();
  input.ClickAtOnce();
  ASSERT_TRUE(PumpUntil([&] {
    return std::find(dialog->notices.begin(), dialog->notices.end(), MapDialog::Notice{NM_DBLCLK, 2, 2}) !=
           dialog->notices.end();
  }));
  EXPECT_NE(WaitForEditor(), nullptr) << "and opens the editor there";
}

namespace {

// The text ghostscript reads from each page of a PostScript file, in order.
std::vector<std::string> PagesOf(const std::filesystem::path& file, const TempFolder& folder) {
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=txtwrite -sOutputFile='" +
                              (folder / "page%d.txt").string() + "' '" + file.string() + "' 2>&1";
  RunPumping(command);
  std::vector<std::string> pages;
  for (int page = 1; std::filesystem::exists(folder / ("page" + std::to_string(page) + ".txt")); ++page)
    pages.push_back(TempFolder::Read(folder / ("page" + std::to_string(page) + ".txt")));
  return pages;
}

}  // namespace

TEST_F(GridEditWindow, AHundredRowsPrintToThreePostScriptPagesEachUnderTheHeadings) {
  Open(100, 4);
  for (int col = 1; col <= 4; ++col) grid->SetItemText(0, col, L"Head" + std::to_wstring(col));
  for (int row = 1; row <= 100; ++row) {
    grid->SetRowHeight(row, 20);
    for (int col = 1; col <= 4; ++col)
      grid->SetItemText(row, col, L"Row" + std::to_wstring(row) + L"Col" + std::to_wstring(col));
  }
  grid->SetRowHeight(0, 20);
  for (int col = 1; col <= 4; ++col) grid->SetColumnWidth(col, 160);
  TempFolder folder;
  const std::filesystem::path file = folder / "grid.ps";
  {
    wxLogNull quiet;  // the PostScript device tells of every font metrics file it lacks
    ASSERT_TRUE(PrintGridToPostScript(*grid, file.string(), false));
  }
  std::filesystem::copy_file(file, VELA_TEST_BINARY_DIR "/grid-printed.ps",
                             std::filesystem::copy_options::overwrite_existing);

  const std::vector<std::string> pages = PagesOf(file, folder);
  ASSERT_EQ(pages.size(), 3u);
  EXPECT_NE(pages[1].find("Page 2 of 3"), std::string::npos) << pages[1];
  int lastRow = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::string& page = pages[p];
    EXPECT_NE(page.find("Screen port set"), std::string::npos) << "the dialog's title heads page " << p + 1;
    const std::size_t heading = page.find("Head3");
    const std::size_t firstRow = page.find("Row" + std::to_string(lastRow + 1) + "Col3");
    ASSERT_NE(heading, std::string::npos) << "page " << p + 1 << ":\n" << page;
    ASSERT_NE(firstRow, std::string::npos) << "page " << p + 1 << " goes on from row " << lastRow + 1;
    EXPECT_LT(heading, firstRow) << "the fixed row atop page " << p + 1;
    while (page.find("Row" + std::to_string(lastRow + 1) + "Col4") != std::string::npos) ++lastRow;
  }
  EXPECT_EQ(lastRow, 100) << "every row printed once, in order";
}

TEST_F(GridEditWindow, ABufferedPaintLandsInItsClipBoxOnly) {
  OpenSimple(2, 2);
  wxBitmap bitmap(100, 100, 24);
  wxMemoryDC target(bitmap);
  target.SetBackground(*wxRED_BRUSH);
  target.Clear();
  target.SetBackground(*wxGREEN_BRUSH);
  {
    CMyMemDC buffer(target, wxRect(20, 30, 40, 20));
    ASSERT_TRUE(buffer.IsBuffered());
    wxDC& dc = buffer.GetDC();
    dc.SetPen(*wxTRANSPARENT_PEN);
    dc.SetBrush(*wxBLUE_BRUSH);
    dc.DrawRectangle(0, 0, 40, 100);  // in the target's coordinates, half over the box
  }
  target.SelectObject(wxNullBitmap);
  const wxImage image = bitmap.ConvertToImage();
  EXPECT_EQ(Pixel(image, 10, 40), *wxRED) << "outside the box nothing changed";
  EXPECT_EQ(Pixel(image, 50, 20), *wxRED);
  EXPECT_EQ(Pixel(image, 25, 35), *wxBLUE) << "drawn inside the box";
  EXPECT_EQ(Pixel(image, 45, 45), *wxGREEN) << "the rest of the box in the background colour";
  EXPECT_EQ(Pixel(image, 59, 49), *wxGREEN);
  EXPECT_EQ(Pixel(image, 60, 49), *wxRED);

  wxPrintData data;
  data.SetFilename((std::filesystem::temp_directory_path() / "vela-unused.ps").string());
  wxPostScriptDC printer(data);
  CMyMemDC direct(printer, wxRect(0, 0, 10, 10));
  EXPECT_FALSE(direct.IsBuffered()) << "a printer is drawn on directly";
  EXPECT_EQ(&direct.GetDC(), &printer);

  // The focus cell as a picture, for a drag image.
  ClickCell(2, 1);
  wxPoint at;
  const std::unique_ptr<wxImageList> picture = grid->CreateDragImage(&at);
  ASSERT_NE(picture, nullptr);
  const GridRect cell = Rect(2, 1);
  EXPECT_EQ(at, wxPoint(cell.left, cell.top));
  int width = 0, height = 0;
  picture->GetSize(0, width, height);
  EXPECT_EQ(wxSize(width, height), wxSize(cell.right - cell.left + 1, cell.bottom - cell.top + 1));
  const wxImage drawn = picture->GetBitmap(0).ConvertToImage();
  Capture(grid, "grid-drag-image-source.png");
  EXPECT_TRUE(AnyPixel(drawn, wxRect(0, 0, width, height), System(wxSYS_COLOUR_HIGHLIGHT))) << "the selected cell";
}
