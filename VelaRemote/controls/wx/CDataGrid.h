// The grid control as a window: the toolkit-free grid (CDataGridCore) on a
// scrolled wx window. The window paints the grid's plan (through an
// off-screen bitmap while double buffering is on), hands the mouse, the
// keyboard, the scroll bars and the timer to the grid, shows the sizing line
// on an overlay, and sends the grid's notices to its owner (the parent unless
// another owner is set) as EVT_DATAGRID_NOTIFY events, handled at once. It
// opens the in-place editor and the title tip, keeps copied text on the
// system clipboard (UTF-8, as other programs on the desktop expect), drags
// and takes drops of cells and header columns, and prints (CGridPrintout).
// The edit commands wxID_SELECTALL, wxID_COPY, wxID_CUT and wxID_PASTE reach
// the grid's edit operations. In a dialog the grid takes Tab (unless it is
// told to pass it on) and the arrow keys.
#pragma once

#include <wx/imaglist.h>
#include <wx/overlay.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <memory>

#include "CDataGridCore.h"
#include "CGridCanvasWx.h"
#include "CGridNotifyEvent.h"
#include "CGridTitleTip.h"

class CDataGrid : public wxScrolled<wxWindow>, public CDataGridCore {
 public:
  // For two-step creation; the counts start at 0.
  CDataGrid();
  CDataGrid(wxWindow* parent, wxWindowID id, int rows = 0, int cols = 0, int fixedRows = 0, int fixedCols = 0,
            const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);
  ~CDataGrid() override;

  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize);

  // Where notices go; null: the parent.
  void SetOwner(wxWindow* owner) { owner_ = owner; }
  wxWindow* GetOwner() const { return owner_ ? owner_ : GetParent(); }

  // The font gives every default cell its description and sizes.
  bool SetFont(const wxFont& font) override;
  // Not owned.
  void SetImageList(wxImageList* images);
  using CDataGridCore::SetImageList;

  using CDataGridCore::OnDraw;

  // The window's side of the grid.
  bool WindowExists() const override { return created_; }
  GridSize WindowClientSize() const override;
  void WindowInvalidate(const GridRect* rect) override;
  void WindowUpdateNow() override;
  void WindowSetScrollBars(const GridScrollBar& horizontal, const GridScrollBar& vertical) override;
  GridSize WindowScrollBarSize() const override;
  long WindowNotify(int code, int row, int col) override;
  void WindowGetDispInfo(GV_DISPINFO& info) override;
  void WindowCacheHint(const CCellRange& range) override;
  void WindowPostCommand() override;
  void WindowSetTimer(int id, int periodMs) override;
  void WindowKillTimer(int id) override;
  void WindowCaptureMouse() override;
  void WindowReleaseMouse() override;
  void WindowSetCursor(GridCursor cursor) override;
  void WindowTakeFocus() override;
  GridPoint WindowCursorPos() const override;
  void WindowShowSizingLine(bool vertical, int pos) override;
  void WindowHideSizingLine() override;
  void WindowBeginWaitCursor() override;
  void WindowEndWaitCursor() override;
  void WindowNextDialogControl() override;
  void WindowReportOutOfMemory() override;
  long WindowNotifyEndEdit(int row, int col, std::wstring_view text) override;
  void WindowShowTitleTip(const GridRect& textRect, const std::wstring& text, const GridRect& hoverRect,
                          const GridFont& font) override;
  void WindowHideTitleTip() override;
  CGridEditWindow* WindowCreateEditor(int row, int col, const GridRect& rect, std::uint32_t alignment, int id,
                                      const std::wstring& text, unsigned character) override;
  void WindowSetClipboardText(const std::wstring& text) override;
  std::optional<std::wstring> WindowGetClipboardText() override;
  int WindowDoDragDrop(const std::wstring& text, bool column) override;
  std::wstring WindowParentTitle() const override;
  std::wstring WindowAppTitle() const override;

  // A picture of the focus cell, masked by the normal cell's background, and
  // in `topLeft` where the cell is; null when the focus cell is not in view.
  std::unique_ptr<wxImageList> CreateDragImage(wxPoint* topLeft);
  // The title tip while one has been shown; null before.
  CGridTitleTip* GetTitleTip() const { return titleTip_; }

 private:
  void BindEvents();
  long Send(CDataGridNotifyEvent& event);
  void OnPaint(wxPaintEvent& event);
  void OnSize(wxSizeEvent& event);
  void OnScroll(wxScrollWinEvent& event);
  void OnMouse(wxMouseEvent& event);
  void OnSetCursorEvent(wxSetCursorEvent& event);
  void OnCaptureLost(wxMouseCaptureLostEvent& event);
  void OnKeyDownEvent(wxKeyEvent& event);
  void OnCharEvent(wxKeyEvent& event);
  void OnEditCommand(wxCommandEvent& event);
  void OnUpdateEditCommand(wxUpdateUIEvent& event);

  wxWindow* owner_ = nullptr;
  bool created_ = false;
  wxTimer autoScrollTimer_;
  wxOverlay sizingOverlay_;
  std::unique_ptr<CGridImageListWx> images_;
  // Made on first use; a child window, destroyed with the grid.
  CGridTitleTip* titleTip_ = nullptr;
  // Learnt once a bar is shown: bars that float over the cells (GTK's overlay
  // scrolling) take no room.
  mutable bool barsOverlay_ = false;

  wxDECLARE_DYNAMIC_CLASS(CDataGrid);
};
