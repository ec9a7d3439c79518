/*
 * Joins two halves of one object: wx events bound in BindEvents are translated into the core's
 * points, keys and scroll codes and passed to its On... methods, and the core reaches the window
 * through the Window... overrides, which turn its requests into wx calls. Notices leave through
 * Send, which runs the owner's handler before it returns, except for the command that
 * WindowPostCommand queues. Create has to succeed before the window is usable, since it sets
 * created_, binds the events and attaches the drop target; the destructor clears created_ first.
 * The title tip, the sizing overlay and the scroll timer keep their state between these calls.
 */
#include "CDataGrid.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dialog.h>
#include <wx/msgdlg.h>
#include <wx/settings.h>
#include <wx/utils.h>

#include "CDataGridDropTarget.h"
#include "CGridInPlaceEdit.h"
#include "CGridKeysWx.h"
#include "CGridPlatformWx.h"
#include "CMyMemDC.h"

wxIMPLEMENT_DYNAMIC_CLASS(CDataGrid, wxWindow);

namespace {

// wxWANTS_CHARS lets Tab, Enter and the arrow keys reach the grid inside a dialog, where they
// would otherwise drive the dialog's own navigation.
constexpr long kGridStyle = wxHSCROLL | wxVSCROLL | wxBORDER_SUNKEN | wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE;

// Whether a grid of this program has put text on the clipboard, which then
// stays there after the grid (and the program) are gone.
bool clipboardUsed = false;

}  // namespace

// No window exists yet, so Create must follow. The timer already carries the id under which
// BindEvents listens for its ticks.
CDataGrid::CDataGrid() : CDataGridCore(TheGridPlatformWx()), autoScrollTimer_(this, kAutoScrollTimer) {}

// The core gets its counts before the window is made, so the scroll bars set up at the end of
// Create fit the real table. A failed Create shows in WindowExists staying false.
CDataGrid::CDataGrid(wxWindow* parent, wxWindowID id, int rows, int cols, int fixedRows, int fixedCols,
                     const wxPoint& pos, const wxSize& size)
    : CDataGridCore(TheGridPlatformWx(), rows, cols, fixedRows, fixedCols), autoScrollTimer_(this, kAutoScrollTimer) {
  Create(parent, id, pos, size);
}

CDataGrid::~CDataGrid() {
  // The grid's own teardown must not reach a window that is going.
  created_ = false;
  autoScrollTimer_.Stop();
  // An open editor ends without telling the grid, whose cells go first.
  for (wxWindow* child : GetChildren()) {
    if (child->IsKindOf(wxCLASSINFO(wxTextCtrl)))
      if (auto* editor = dynamic_cast<CGridInPlaceEdit*>(child)) editor->Abandon();
  }
  if (titleTip_) titleTip_->Hide();
  // The children go now, while this is still a whole CDataGrid, and not later in the base window's
  // destructor, when the grid's members and overrides are gone. The title tip is one of them, so
  // its pointer is cleared straight after.
  DestroyChildren();
  titleTip_ = nullptr;
  if (clipboardUsed) wxTheClipboard->Flush();
}

bool CDataGrid::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size) {
  if (!wxScrolled<wxWindow>::Create(parent, id, pos, size, kGridStyle, "CDataGrid")) return false;
  // The grid moves its own cells (the fixed rows and columns stay where they
  // are, steps are whole rows), so the helper that scrolls the whole window
  // stands aside; the scroll bars are the grid's.
  DeleteEvtHandler();
  // With this style wx erases nothing before a paint, so OnPaint has to cover the whole update
  // region itself. It goes with the false given to Refresh, and avoids flicker.
  SetBackgroundStyle(wxBG_STYLE_PAINT);
  // WindowExists answers true from here on, so this stands after the window is really there and
  // before the core works out its scroll bars.
  created_ = true;
  // The window owns the drop target and deletes it; the target keeps a reference to this grid.
  SetDropTarget(new CDataGridDropTarget(*this));
  BindEvents();
  ResetScrollBars();
  return true;
}

void CDataGrid::BindEvents() {
  wxWindow::Bind(wxEVT_PAINT, &CDataGrid::OnPaint, this);
  wxWindow::Bind(wxEVT_SIZE, &CDataGrid::OnSize, this);
  for (const wxEventType type :
       {wxEVT_SCROLLWIN_TOP, wxEVT_SCROLLWIN_BOTTOM, wxEVT_SCROLLWIN_LINEUP, wxEVT_SCROLLWIN_LINEDOWN,
        wxEVT_SCROLLWIN_PAGEUP, wxEVT_SCROLLWIN_PAGEDOWN, wxEVT_SCROLLWIN_THUMBTRACK, wxEVT_SCROLLWIN_THUMBRELEASE}) {
    // wxEventTypeTag gives a plain event type its event class back, which the typed Bind needs
    // when the types come from a loop.
    wxWindow::Bind(wxEventTypeTag<wxScrollWinEvent>(type), &CDataGrid::OnScroll, this);
  }
  for (const wxEventType type :
       {wxEVT_MOTION, wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_LEFT_DCLICK, wxEVT_RIGHT_UP, wxEVT_MOUSEWHEEL}) {
    wxWindow::Bind(wxEventTypeTag<wxMouseEvent>(type), &CDataGrid::OnMouse, this);
  }
  wxWindow::Bind(wxEVT_SET_CURSOR, &CDataGrid::OnSetCursorEvent, this);
  wxWindow::Bind(wxEVT_MOUSE_CAPTURE_LOST, &CDataGrid::OnCaptureLost, this);
  wxWindow::Bind(
      wxEVT_TIMER, [this](wxTimerEvent& event) { OnTimer(event.GetId()); }, kAutoScrollTimer);
  wxWindow::Bind(wxEVT_KEY_DOWN, &CDataGrid::OnKeyDownEvent, this);
  wxWindow::Bind(wxEVT_CHAR, &CDataGrid::OnCharEvent, this);
  wxWindow::Bind(wxEVT_SYS_COLOUR_CHANGED, [this](wxSysColourChangedEvent& event) {
    OnSysColorChange();
    Refresh(false);
    event.Skip();
  });
  for (const int command : {wxID_SELECTALL, wxID_COPY, wxID_CUT, wxID_PASTE}) {
    wxWindow::Bind(wxEVT_MENU, &CDataGrid::OnEditCommand, this, command);
    wxWindow::Bind(wxEVT_UPDATE_UI, &CDataGrid::OnUpdateEditCommand, this, command);
  }
}

// wx returns false when the font is the one already set; the core then keeps its cell fonts and
// sizes untouched.
bool CDataGrid::SetFont(const wxFont& font) {
  if (!wxScrolled<wxWindow>::SetFont(font)) return false;
  SetGridFont(WxToGridFont(font));
  return true;
}

// The core draws through the adapter kept in images_, which must live as long as the core holds
// its pointer. A null list drops the adapter and gives the core null.
void CDataGrid::SetImageList(wxImageList* images) {
  images_ = images ? std::make_unique<CGridImageListWx>(images) : nullptr;
  CDataGridCore::SetImageList(images_.get());
}

// --- the window's side ---------------------------------------------------------------

GridSize CDataGrid::WindowClientSize() const {
  const wxSize size = GetClientSize();
  return {size.x, size.y};
}

// A null rectangle means the whole client area, while an empty one means nothing to repaint; the
// two must not be confused.
void CDataGrid::WindowInvalidate(const GridRect* rect) {
  if (!rect) {
    Refresh(false);
  } else if (!rect->IsEmpty()) {
    RefreshRect(wxRect(rect->left, rect->top, rect->Width(), rect->Height()), false);
  }
}

void CDataGrid::WindowUpdateNow() { Update(); }

// A range of 0 makes wx remove the bar, which is how a bar that is not shown is expressed.
void CDataGrid::WindowSetScrollBars(const GridScrollBar& horizontal, const GridScrollBar& vertical) {
  const auto show = [this](int orientation, const GridScrollBar& bar) {
    if (bar.shown)
      SetScrollbar(orientation, bar.pos, bar.page, bar.range);
    else
      SetScrollbar(orientation, 0, 0, 0);
  };
  show(wxHORIZONTAL, horizontal);
  show(wxVERTICAL, vertical);
}

// Compares the client area with the space inside the border. If that space is 300 wide and the
// client is still 300 with a bar shown beside it, the bar floats and takes no room; a client of
// 285 would mean a bar 15 wide. Once found, the answer is kept, since it cannot be measured while
// no bar is shown.
GridSize CDataGrid::WindowScrollBarSize() const {
  const wxSize inside = GetSize() - GetWindowBorderSize();
  const wxSize client = GetClientSize();
  if ((GetScrollBar(true).shown && client.x == inside.x) || (GetScrollBar(false).shown && client.y == inside.y))
    barsOverlay_ = true;
  return barsOverlay_ ? GridSize{} : CDataGridCore::WindowScrollBarSize();
}

// Gives 0 when there is no owner, -1 when the handler vetoed the event, and otherwise the
// handler's result. The handler has finished on return, so events on the stack, and pointers
// inside them, are enough.
long CDataGrid::Send(CDataGridNotifyEvent& event) {
  wxWindow* owner = GetOwner();
  if (!owner) return 0;
  event.SetEventObject(this);
  owner->GetEventHandler()->SafelyProcessEvent(event);
  return event.IsAllowed() ? event.GetResult() : -1;
}

long CDataGrid::WindowNotify(int code, int row, int col) {
  CDataGridNotifyEvent event(EVT_DATAGRID_NOTIFY, GetId(), code, row, col);
  return Send(event);
}

void CDataGrid::WindowGetDispInfo(GV_DISPINFO& info) {
  CDataGridNotifyEvent event(EVT_DATAGRID_NOTIFY, GetId(), info.code, info.item.row, info.item.col);
  // The handler fills in the caller's own structure through this pointer, which works because Send
  // is synchronous.
  event.SetDispInfo(&info);
  Send(event);
}

void CDataGrid::WindowCacheHint(const CCellRange& range) {
  CDataGridNotifyEvent event(EVT_DATAGRID_NOTIFY, GetId(), LVN_ODCACHEHINT, range.minRow, range.minCol);
  event.SetCacheRange(range);
  Send(event);
}

// Queued rather than sent, so the owner handles it after the current event has been dealt with and
// no result comes back. The event is on the heap because the queue takes ownership of it.
void CDataGrid::WindowPostCommand() {
  wxWindow* owner = GetOwner();
  if (!owner) return;
  auto* event = new CDataGridNotifyEvent(EVT_DATAGRID_NOTIFY, GetId(), GVN_COMMAND);
  event->SetEventObject(this);
  wxQueueEvent(owner->GetEventHandler(), event);
}

void CDataGrid::WindowSetTimer(int id, int periodMs) {
  if (id == kAutoScrollTimer) autoScrollTimer_.Start(periodMs);
}

void CDataGrid::WindowKillTimer(int id) {
  if (id == kAutoScrollTimer) autoScrollTimer_.Stop();
}

// wx stacks captures, so a second capture by the same window would need a second release. The
// checks here and in WindowReleaseMouse keep the two in balance.
void CDataGrid::WindowCaptureMouse() {
  if (!HasCapture()) CaptureMouse();
}

void CDataGrid::WindowReleaseMouse() {
  if (HasCapture()) ReleaseMouse();
}

void CDataGrid::WindowSetCursor(GridCursor cursor) {
  switch (cursor) {
    case GridCursor::kSizeNS: SetCursor(wxCursor(wxCURSOR_SIZENS)); break;
    case GridCursor::kSizeWE: SetCursor(wxCursor(wxCURSOR_SIZEWE)); break;
    case GridCursor::kWait: SetCursor(wxCursor(wxCURSOR_WAIT)); break;
    // The null cursor takes the grid's own cursor away and brings back the default one.
    case GridCursor::kArrow: SetCursor(wxNullCursor); break;
  }
}

void CDataGrid::WindowTakeFocus() {
  if (FindFocus() != this) SetFocus();
}

GridPoint CDataGrid::WindowCursorPos() const {
  const wxPoint point = ScreenToClient(wxGetMousePosition());
  return {point.x, point.y};
}

void CDataGrid::WindowShowSizingLine(bool vertical, int pos) {
  wxClientDC dc(this);
  wxDCOverlay overlay(sizingOverlay_, &dc);
  // Restores what lay under the line drawn last, so a line that moves leaves no trail. For pos 100
  // the new vertical line then covers columns 99 and 100.
  overlay.Clear();
  const wxSize client = GetClientSize();
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOWTEXT)));
  // Two pixels wide across the client area, as the inverted line it stands for.
  if (vertical)
    dc.DrawRectangle(pos - 1, 0, 2, client.y);
  else
    dc.DrawRectangle(0, pos - 1, client.x, 2);
}

void CDataGrid::WindowHideSizingLine() {
  {
    // The block ends the drawing objects before the overlay is reset, as they still use it. The
    // reset drops the saved picture, so the next sizing drag starts from the cells as they are
    // then.
    wxClientDC dc(this);
    wxDCOverlay overlay(sizingOverlay_, &dc);
    overlay.Clear();
  }
  sizingOverlay_.Reset();
}

void CDataGrid::WindowBeginWaitCursor() { wxBeginBusyCursor(); }

void CDataGrid::WindowEndWaitCursor() { wxEndBusyCursor(); }

void CDataGrid::WindowNextDialogControl() { Navigate(wxNavigationKeyEvent::IsForward); }

// Owned by the grid's own window: the toolkit raises a box's owner, and the
// active window may be one the grid's dialog stands over.
void CDataGrid::WindowReportOutOfMemory() {
  wxMessageBox("Out of memory.", wxTheApp->GetAppDisplayName(), wxOK | wxCENTRE, wxGetTopLevelParent(this));
}

long CDataGrid::WindowNotifyEndEdit(int row, int col, std::wstring_view text) {
  CDataGridNotifyEvent event(EVT_DATAGRID_NOTIFY, GetId(), LVN_ENDLABELEDIT, row, col);
  event.SetText(std::wstring(text));
  return Send(event);
}

void CDataGrid::WindowShowTitleTip(const GridRect& textRect, const std::wstring& text, const GridRect& hoverRect,
                                   const GridFont& font) {
  if (!titleTip_) titleTip_ = new CGridTitleTip(this);
  titleTip_->Show(textRect, text, 0, &hoverRect, &font, GetTitleTipTextClr(), GetTitleTipBackClr());
}

void CDataGrid::WindowHideTitleTip() {
  if (titleTip_) titleTip_->Hide();
}

CGridEditWindow* CDataGrid::WindowCreateEditor(int row, int col, const GridRect& rect, std::uint32_t alignment, int id,
                                               const std::wstring& text, unsigned character) {
  // The editor is a child window of the grid, so the returned pointer carries no ownership; an
  // editor still open when the grid goes is abandoned and destroyed in the destructor.
  return new CGridInPlaceEdit(this, *this, rect, alignment, id, row, col, text, character);
}

void CDataGrid::WindowSetClipboardText(const std::wstring& text) {
  wxClipboardLocker locker;
  if (!locker) return;
  // The desktop's clipboard carries UTF-8 text, which wx offers from this.
  wxTheClipboard->SetData(new wxTextDataObject(wxString(text)));
  clipboardUsed = true;
}

// Having no text to give, or failing to open the clipboard, is reported as nullopt, which differs
// from text that is present but empty.
std::optional<std::wstring> CDataGrid::WindowGetClipboardText() {
  wxClipboardLocker locker;
  if (!locker || !(wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)))
    return std::nullopt;
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return std::nullopt;
  return data.GetText().ToStdWstring();
}

// Blocks until the drag ends. The drop source does not own the data, so the pointer here keeps it
// alive meanwhile. The last effect is reset first, or the result of an earlier drop could be taken
// for this one; wxDrag_AllowMove is needed for a move to be offered besides a copy.
int CDataGrid::WindowDoDragDrop(const std::wstring& text, bool column) {
  std::unique_ptr<wxDataObject> data(CDataGridDropTarget::MakeData(text, column));
  wxDropSource source(*data, this);
  CDataGridDropTarget::ResetLastDropEffect();
  const wxDragResult result = source.DoDragDrop(wxDrag_AllowMove);
  // Dropped on a grid of this program, the grid says what it took.
  if (CDataGridDropTarget::LastDropEffect() >= 0) return CDataGridDropTarget::LastDropEffect();
  switch (result) {
    case wxDragCopy: return kDropCopy;
    case wxDragMove: return kDropMove;
    default: return kDropNone;
  }
}

// Climbs from the parent upwards and takes the first label that is not empty, so a grid inside an
// untitled panel still finds its dialog's title.
std::wstring CDataGrid::WindowParentTitle() const {
  for (const wxWindow* window = GetParent(); window; window = window->GetParent()) {
    const wxString title = window->GetLabel();
    if (!title.empty()) return title.ToStdWstring();
  }
  return {};
}

std::wstring CDataGrid::WindowAppTitle() const {
  return wxTheApp ? wxTheApp->GetAppDisplayName().ToStdWstring() : std::wstring();
}

std::unique_ptr<wxImageList> CDataGrid::CreateDragImage(wxPoint* topLeft) {
  const CCellID focus = GetFocusCell();
  GridRect rect;
  CDataGridCellBase* cell = GetCell(focus.row, focus.col);
  if (!cell || !GetCellRect(focus, rect)) return nullptr;
  // The cell rectangle includes its right and bottom pixels: from 10 to 59 is 50 wide. The canvas
  // takes edges that lie just outside, hence the same + 1 there.
  const wxSize size(rect.right - rect.left + 1, rect.bottom - rect.top + 1);
  wxBitmap picture(size, 24);
  {
    // The block ends the memory DC, and so releases the bitmap, before the bitmap is added to the
    // image list.
    wxMemoryDC dc(picture);
    if (!dc.IsOk()) return nullptr;
    const GridColour mask = GetDefaultCell(false, false)->GetBackClr();
    dc.SetBackground(wxBrush(GridColourToWx(mask)));
    dc.Clear();
    // The cell draws at its place in the grid; shifting the origin brings its top-left corner to
    // 0, 0 of the bitmap.
    dc.SetDeviceOrigin(-rect.left, -rect.top);
    CGridCanvasWx canvas(dc, {rect.left, rect.top, rect.right + 1, rect.bottom + 1});
    cell->Draw(canvas, focus.row, focus.col, rect, true);
  }
  auto images = std::make_unique<wxImageList>(size.x, size.y, true, 1);
  images->Add(picture, GridColourToWx(GetDefaultCell(false, false)->GetBackClr()));
  if (topLeft) *topLeft = wxPoint(rect.left, rect.top);
  return images;
}

// --- events ----------------------------------------------------------------------------

void CDataGrid::OnPaint(wxPaintEvent&) {
  // A paint handler has to create a wxPaintDC even if it draws little, or some platforms keep
  // asking for the same paint. The buffer and canvas are declared after it because they build on
  // it, and so are destroyed before it.
  wxPaintDC paint(this);
  const wxRect box = GetUpdateRegion().GetBox();
  std::unique_ptr<CMyMemDC> buffer;
  if (GetDoubleBuffering()) buffer = std::make_unique<CMyMemDC>(paint, box);
  CGridCanvasWx canvas(buffer ? buffer->GetDC() : paint, {box.x, box.y, box.x + box.width, box.y + box.height});
  CDataGridCore::OnDraw(canvas);
}

void CDataGrid::OnSize(wxSizeEvent& event) {
  CDataGridCore::OnSize();
  Refresh(false);
  event.Skip();
}

void CDataGrid::OnScroll(wxScrollWinEvent& event) {
  const wxEventType type = event.GetEventType();
  GridScroll code = GridScroll::kEndScroll;
  if (type == wxEVT_SCROLLWIN_TOP)
    code = GridScroll::kTop;
  else if (type == wxEVT_SCROLLWIN_BOTTOM)
    code = GridScroll::kBottom;
  else if (type == wxEVT_SCROLLWIN_LINEUP)
    code = GridScroll::kLineUp;
  else if (type == wxEVT_SCROLLWIN_LINEDOWN)
    code = GridScroll::kLineDown;
  else if (type == wxEVT_SCROLLWIN_PAGEUP)
    code = GridScroll::kPageUp;
  else if (type == wxEVT_SCROLLWIN_PAGEDOWN)
    code = GridScroll::kPageDown;
  else if (type == wxEVT_SCROLLWIN_THUMBTRACK)
    code = GridScroll::kThumbTrack;
  else if (type == wxEVT_SCROLLWIN_THUMBRELEASE)
    code = GridScroll::kThumbPosition;
  if (event.GetOrientation() == wxVERTICAL)
    OnVScroll(code, event.GetPosition());
  else
    OnHScroll(code, event.GetPosition());
}

void CDataGrid::OnMouse(wxMouseEvent& event) {
  const wxEventType type = event.GetEventType();
  // Where the event happened: the pointer may be elsewhere by the time a
  // busy program reads it. Events of a press that began over the title tip
  // come relative to the tip.
  const std::optional<wxPoint> overTip = titleTip_ ? titleTip_->ScreenPointOfHeldPress(event) : std::nullopt;
  const wxPoint at = overTip ? ScreenToClient(*overTip) : event.GetPosition();
  const GridPoint point{at.x, at.y};
  if (type == wxEVT_MOTION) {
    // Done before the core sees the move, so a tip which that move opens is not closed again by
    // this check.
    if (titleTip_ && titleTip_->IsShown() && !titleTip_->KeepsTipAt(at)) titleTip_->Hide();
    OnMouseMove(point, event.LeftIsDown());
  } else if (type == wxEVT_LEFT_DOWN) {
    OnLButtonDown(point, ModifiersOf(event));
  } else if (type == wxEVT_LEFT_UP) {
    OnLButtonUp(point);
  } else if (type == wxEVT_LEFT_DCLICK) {
    OnLButtonDblClk(point);
  } else if (type == wxEVT_RIGHT_UP) {
    OnRButtonUp(point);
  } else if (type == wxEVT_MOUSEWHEEL) {
    // Rotation is scaled to 120 for a full notch whatever the device's delta: 30 with a delta of
    // 60 is half a notch and gives 60. The lower limit of 1 prevents a division by zero. Sideways
    // wheels are ignored.
    if (event.GetWheelAxis() == wxMOUSE_WHEEL_VERTICAL)
      OnMouseWheel(event.GetWheelRotation() * 120 / std::max(event.GetWheelDelta(), 1));
  }
}

// The event itself is given no cursor; skipping it lets wx use the one set on the window by
// WindowSetCursor.
void CDataGrid::OnSetCursorEvent(wxSetCursorEvent& event) {
  OnSetCursor({event.GetX(), event.GetY()});
  event.Skip();
}

// wx requires a window that captures the mouse to handle its loss, which can come without a button
// release.
void CDataGrid::OnCaptureLost(wxMouseCaptureLostEvent&) { OnCaptureChanged(); }

void CDataGrid::OnKeyDownEvent(wxKeyEvent& event) {
  WindowHideTitleTip();
  const int key = GridKeyOf(event.GetKeyCode());
  const unsigned modifiers = ModifiersOf(event);
  if (key == kKeyTab && !WantsTabKey(event.ControlDown())) {
    Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
    return;
  }
  // Shortcut keys without their Ctrl (or Shift, for Insert) are typed characters.
  const bool shortcut = key == kKeyA || key == kKeyC || key == kKeyV || key == kKeyX || key == kKeyNumpadAdd;
  // A plain A is skipped here, so wx follows with a character event and OnCharEvent types it.
  // Ctrl+A goes to OnKeyDown instead, and since that path does not skip, no character follows.
  // Shift+Insert likewise counts as a shortcut, while Insert alone is skipped.
  const bool typed = (shortcut && !(modifiers & kModCtrl)) || (key == kKeyInsert && modifiers == kModNone);
  if (key == 0 || typed) {
    event.Skip();
    return;
  }
  OnKeyDown(key, modifiers);
}

void CDataGrid::OnCharEvent(wxKeyEvent& event) {
  const wxChar character = event.GetUnicodeKey();
  if (character == WXK_NONE) {
    event.Skip();
    return;
  }
  // In a dialog, Enter presses its default button, as Tab belongs to the grid.
  wxWindow* top = wxGetTopLevelParent(this);
  // Once the grid is in a dialog, Enter ends here even when there is no enabled default button, so
  // the core does not receive it as a character.
  if (character == WXK_RETURN && top && top->IsKindOf(wxCLASSINFO(wxDialog))) {
    wxWindow* item = static_cast<wxDialog*>(top)->GetDefaultItem();
    if (item && item->IsKindOf(wxCLASSINFO(wxButton)) && item->IsEnabled()) {
      // Names the button as the sender, so its handlers see what a real click would give them.
      wxCommandEvent click(wxEVT_BUTTON, item->GetId());
      click.SetEventObject(item);
      item->ProcessWindowEvent(click);
    }
    return;
  }
  OnChar(static_cast<unsigned>(character), ModifiersOf(event));
}

void CDataGrid::OnEditCommand(wxCommandEvent& event) {
  switch (event.GetId()) {
    case wxID_SELECTALL: OnEditSelectAll(); break;
    case wxID_COPY: OnEditCopy(); break;
    case wxID_CUT: OnEditCut(); break;
    case wxID_PASTE: OnEditPaste(); break;
    default: event.Skip(); break;
  }
}

void CDataGrid::OnUpdateEditCommand(wxUpdateUIEvent& event) {
  switch (event.GetId()) {
    case wxID_SELECTALL: event.Enable(CanSelectAll()); break;
    case wxID_COPY: event.Enable(CanCopy()); break;
    case wxID_CUT: event.Enable(CanCut()); break;
    case wxID_PASTE: {
      bool hasText = false;
      // The clipboard is held just long enough to ask for its formats, as other programs cannot
      // use it meanwhile. If it cannot be opened, the grid is told there is no text.
      if (wxTheClipboard->Open()) {
        hasText = wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT);
        wxTheClipboard->Close();
      }
      event.Enable(CanPaste(hasText));
      break;
    }
    default: event.Skip(); break;
  }
}
