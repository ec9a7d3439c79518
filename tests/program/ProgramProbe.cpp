#include "ProgramProbe.h"

#include <dlfcn.h>
#include <json/value.h>
#include <json/writer.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "CHDrawView.h"
#include "CommandIds.h"
#include "HStrokeWindow.h"

namespace {

// The bar keeps where it drew each page's tab to itself; a pointer to its
// member, taken in a class of its own kind, reaches it on any bar.
struct RibbonTabs : wxRibbonBar {
  static wxRect TabRect(const wxRibbonBar* bar, std::size_t page) {
    constexpr auto pages = &RibbonTabs::m_pages;
    return (bar->*pages).Item(page).rect;
  }
  static wxRect HelpButtonRect(const wxRibbonBar* bar) {
    constexpr auto help = &RibbonTabs::m_help_button_rect;
    return bar->*help;
  }
};

Json::Value ScreenRect(const wxWindow* window, const wxRect& rect) {
  const wxPoint origin = window->ClientToScreen(rect.GetPosition());
  Json::Value value(Json::arrayValue);
  for (int part : {origin.x, origin.y, rect.width, rect.height}) value.append(part);
  return value;
}

bool IsNumber(const std::string& word) {
  return !word.empty() && word.size() < 18 && word.find_first_not_of("0123456789") == std::string::npos;
}

// The word of a request line, after its number if it has one.
std::string RequestWord(const std::string& line) {
  std::istringstream words(line);
  std::string word;
  words >> word;
  if (IsNumber(word)) words >> word;
  return word;
}

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

void AddTreeItems(const wxTreeCtrl* tree, wxTreeItemId item, Json::Value& items, int depth) {
  if (!item.IsOk()) return;
  if (item != tree->GetRootItem() || !tree->HasFlag(wxTR_HIDE_ROOT)) {
    Json::Value entry(Json::objectValue);
    entry["text"] = Utf8(tree->GetItemText(item));
    entry["depth"] = depth;
    wxRect rect;
    if (tree->GetBoundingRect(item, rect, true)) entry["rect"] = ScreenRect(tree, rect);
    entry["selected"] = tree->IsSelected(item);
    items.append(entry);
  }
  wxTreeItemIdValue cookie;
  for (wxTreeItemId child = tree->GetFirstChild(item, cookie); child.IsOk(); child = tree->GetNextChild(item, cookie)) {
    AddTreeItems(tree, child, items, depth + 1);
  }
}

// A list's items in their order: text, where each lies on the screen (and its
// picture), and whether it is selected and, with check boxes, checked.
void AddListItems(const wxListCtrl* list, Json::Value& items) {
  for (long i = 0; i < list->GetItemCount(); ++i) {
    Json::Value entry(Json::objectValue);
    entry["text"] = Utf8(list->GetItemText(i));
    wxRect rect;
    if (list->GetItemRect(i, rect)) entry["rect"] = ScreenRect(list, rect);
    if (list->GetItemRect(i, rect, wxLIST_RECT_ICON)) entry["icon"] = ScreenRect(list, rect);
    entry["selected"] = list->GetItemState(i, wxLIST_STATE_SELECTED) != 0;
    // A report list's row: the text of every column.
    if (list->InReportView()) {
      entry["columns"] = Json::Value(Json::arrayValue);
      for (int column = 0; column < list->GetColumnCount(); ++column) {
        entry["columns"].append(Utf8(list->GetItemText(i, column)));
      }
    }
    if (list->HasCheckBoxes()) entry["checked"] = list->IsItemChecked(i);
    items.append(entry);
  }
}

// The shapes a drawing of the wall shows, bottom first: what each window is
// called and shows, where it is drawn, and the colour it is filled with.
void AddDrawnShapes(const CHDrawView* view, Json::Value& items) {
  const ShapeList* shapes = view->Core().Shapes();
  if (!shapes) return;
  for (const auto& shape : *shapes) {
    if (shape->m_points.size() < 2) continue;
    Json::Value entry(Json::objectValue);
    entry["text"] = Utf8(shape->m_strName);
    entry["window"] = shape->m_nWindowId;
    entry["source"] = shape->m_nSourceId;
    const ShapePoint a = shape->m_points[0], b = shape->m_points[1];
    entry["rect"] = ScreenRect(view, wxRect(wxPoint(std::min(a.x, b.x), std::min(a.y, b.y)),
                                            wxPoint(std::max(a.x, b.x) - 1, std::max(a.y, b.y) - 1)));
    entry["selected"] = shape->m_bSelected != 0;
    // Where the window stands on the wall, in the controller's units.
    entry["real"] = Json::Value(Json::arrayValue);
    const ShapeRect& real = shape->m_rcReal;
    for (int part : {real.left, real.top, real.right, real.bottom}) entry["real"].append(part);
    // Kept as blue, green, red from the low byte up.
    const std::uint32_t fill = shape->m_crPenColor;
    entry["colour"] = Json::Value(Json::arrayValue);
    for (int shift : {0, 8, 16}) entry["colour"].append(static_cast<int>((fill >> shift) & 0xFF));
    items.append(entry);
  }
}

// Where GTK's tool bar put each tool it keeps to itself, and wx does not ask.
// The probe is built without GTK's headers: its functions are looked up in
// the running program, which has GTK loaded.
struct GtkBox {
  int x, y, width, height;
};
template <class Function>
Function* GtkFunction(const char* name) {
  return reinterpret_cast<Function*>(dlsym(RTLD_DEFAULT, name));
}

// A tool bar's tools in their order; those shown with where they lie (a tool
// that does not fit is in the bar's overflow menu, not shown).
void AddTools(const wxToolBar* bar, Json::Value& entry) {
  static auto* const nthItem = GtkFunction<GtkWidget*(GtkToolbar*, int)>("gtk_toolbar_get_nth_item");
  static auto* const childVisible = GtkFunction<int(GtkWidget*)>("gtk_widget_get_child_visible");
  static auto* const allocation = GtkFunction<void(GtkWidget*, GtkBox*)>("gtk_widget_get_allocation");
  static auto* const translate =
      GtkFunction<int(GtkWidget*, GtkWidget*, int, int, int*, int*)>("gtk_widget_translate_coordinates");
  entry["tools"] = Json::Value(Json::arrayValue);
  for (std::size_t i = 0; i < bar->GetToolsCount(); ++i) {
    const wxToolBarToolBase* tool = bar->GetToolByPos(static_cast<int>(i));
    Json::Value item(Json::objectValue);
    item["id"] = CommandOfWxId(tool->GetId());
    item["label"] = Utf8(tool->GetLabel());
    item["toggled"] = tool->IsToggled();
    item["enabled"] = tool->IsEnabled();
    GtkWidget* widget = nthItem && childVisible && allocation && translate
                            ? nthItem(bar->GTKGetToolbar(), static_cast<int>(i))
                            : nullptr;
    GtkBox box{};
    int x = 0, y = 0;
    item["shown"] = widget && childVisible(widget) && bar->IsShownOnScreen();
    if (widget && childVisible(widget) &&
        translate(widget, reinterpret_cast<GtkWidget*>(bar->GTKGetToolbar()), 0, 0, &x, &y)) {
      allocation(widget, &box);
      const wxPoint origin = bar->GetScreenPosition();
      item["rect"] = Json::Value(Json::arrayValue);
      for (int part : {origin.x + x, origin.y + y, box.width, box.height}) item["rect"].append(part);
    }
    entry["tools"].append(item);
  }
}

// A menu's items as GTK shows them now: label, command, state and where each
// lies on the screen (GTK keeps that to itself, as with the tool bars).
Json::Value DescribeMenu(const wxMenu* menu) {
  static auto* const windowOf = GtkFunction<void*(GtkWidget*)>("gtk_widget_get_window");
  static auto* const mapped = GtkFunction<int(GtkWidget*)>("gtk_widget_get_mapped");
  static auto* const allocation = GtkFunction<void(GtkWidget*, GtkBox*)>("gtk_widget_get_allocation");
  static auto* const origin = GtkFunction<int(void*, int*, int*)>("gdk_window_get_origin");
  Json::Value entry(Json::objectValue);
  entry["items"] = Json::Value(Json::arrayValue);
  for (const wxMenuItem* item : menu->GetMenuItems()) {
    if (item->IsSeparator()) continue;
    Json::Value described(Json::objectValue);
    described["label"] = Utf8(item->GetItemLabelText());
    described["command"] = CommandOfWxId(item->GetId());
    described["enabled"] = item->IsEnabled();
    described["submenu"] = item->IsSubMenu();
    GtkWidget* widget = item->GetMenuItem();
    if (widget && windowOf && mapped && allocation && origin && mapped(widget)) {
      GtkBox box{};
      allocation(widget, &box);
      int x = 0, y = 0;
      origin(windowOf(widget), &x, &y);
      described["rect"] = Json::Value(Json::arrayValue);
      for (int part : {x + box.x, y + box.y, box.width, box.height}) described["rect"].append(part);
    }
    entry["items"].append(described);
  }
  return entry;
}

Json::Value Describe(const wxWindow* window) {
  Json::Value entry(Json::objectValue);
  entry["class"] = Utf8(window->GetClassInfo()->GetClassName());
  entry["id"] = window->GetId();
  entry["label"] = Utf8(window->GetLabel());
  entry["name"] = Utf8(window->GetName());
  const wxRect rect = window->GetScreenRect();
  entry["rect"] = Json::Value(Json::arrayValue);
  for (int value : {rect.x, rect.y, rect.width, rect.height}) entry["rect"].append(value);
  entry["shown"] = window->IsShownOnScreen();
  entry["enabled"] = window->IsEnabled();
  if (const auto* text = dynamic_cast<const wxTextCtrl*>(window)) entry["value"] = Utf8(text->GetValue());
  if (const auto* check = dynamic_cast<const wxCheckBox*>(window)) entry["checked"] = check->GetValue();
  if (const auto* status = dynamic_cast<const wxStatusBar*>(window)) entry["value"] = Utf8(status->GetStatusText(0));
  if (const auto* spin = dynamic_cast<const wxSpinCtrl*>(window)) entry["value"] = std::to_string(spin->GetValue());
  if (const auto* combo = dynamic_cast<const wxComboBox*>(window)) entry["value"] = Utf8(combo->GetValue());
  if (const auto* picker = dynamic_cast<const wxColourPickerCtrl*>(window)) {
    entry["value"] = Utf8(picker->GetColour().GetAsString(wxC2S_HTML_SYNTAX));
  }
  if (const auto* list = dynamic_cast<const wxListCtrl*>(window)) {
    entry["items"] = Json::Value(Json::arrayValue);
    AddListItems(list, entry["items"]);
  }
  if (const auto* view = dynamic_cast<const CHDrawView*>(window)) {
    entry["items"] = Json::Value(Json::arrayValue);
    AddDrawnShapes(view, entry["items"]);
  }
  if (const auto* items = dynamic_cast<const wxItemContainerImmutable*>(window)) {
    entry["items"] = Json::Value(Json::arrayValue);
    for (unsigned i = 0; i < items->GetCount(); ++i) entry["items"].append(Utf8(items->GetString(i)));
    entry["selection"] = items->GetSelection();
  }
  if (const auto* bar = dynamic_cast<const wxToolBar*>(window)) AddTools(bar, entry);
  if (const auto* grid = dynamic_cast<const wxPropertyGrid*>(window)) {
    entry["items"] = Json::Value(Json::arrayValue);
    for (wxPropertyGridConstIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
      entry["items"].append(Utf8((*it)->GetLabel() + "=" + (*it)->GetValueAsString()));
    }
  }
  if (const auto* tree = dynamic_cast<const wxTreeCtrl*>(window)) {
    entry["items"] = Json::Value(Json::arrayValue);
    AddTreeItems(tree, tree->GetRootItem(), entry["items"], 0);
  }
  if (const auto* book = dynamic_cast<const wxBookCtrlBase*>(window)) {
    entry["tabs"] = Json::Value(Json::arrayValue);
    for (std::size_t i = 0; i < book->GetPageCount(); ++i) {
      Json::Value tab(Json::objectValue);
      tab["text"] = Utf8(book->GetPageText(i));
      tab["selected"] = book->GetSelection() == static_cast<int>(i);
      entry["tabs"].append(tab);
    }
  }
  if (const auto* bar = dynamic_cast<const wxRibbonBar*>(window)) {
    entry["pages"] = Json::Value(Json::arrayValue);
    auto* pages = const_cast<wxRibbonBar*>(bar);
    for (std::size_t i = 0; i < bar->GetPageCount(); ++i) {
      Json::Value page(Json::objectValue);
      page["label"] = Utf8(pages->GetPage(static_cast<int>(i))->GetLabel());
      page["shown"] = bar->IsPageShown(i);
      page["active"] = bar->GetActivePage() == static_cast<int>(i);
      page["rect"] = ScreenRect(bar, RibbonTabs::TabRect(bar, i));
      entry["pages"].append(page);
    }
    entry["help"]["rect"] = ScreenRect(bar, RibbonTabs::HelpButtonRect(bar));
  }
  if (const auto* buttons = dynamic_cast<const wxRibbonButtonBar*>(window)) {
    entry["buttons"] = Json::Value(Json::arrayValue);
    for (std::size_t i = 0; i < buttons->GetButtonCount(); ++i) {
      Json::Value button(Json::objectValue);
      const int id = buttons->GetItemId(buttons->GetItem(i));
      button["id"] = CommandOfWxId(id);
      button["rect"] = ScreenRect(buttons, buttons->GetItemRect(id));
      entry["buttons"].append(button);
    }
  }
  entry["children"] = Json::Value(Json::arrayValue);
  for (const wxWindow* child : window->GetChildren()) {
    if (!child->IsTopLevel()) entry["children"].append(Describe(child));
  }
  return entry;
}

}  // namespace

ProgramProbe::ProgramProbe() {
  const char* path = std::getenv("VELA_PROBE_SOCKET");
  if (!path || std::strlen(path) >= sizeof(sockaddr_un::sun_path)) return;
  socket_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path);
  if (socket_ < 0 || connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (socket_ >= 0) close(socket_);
    socket_ = -1;
    return;
  }
  // Timers also fire in the loops of modal dialogs, so the probe answers there too.
  Start(20);
  Register();
  wxEvtHandler::AddFilter(&input_);
  wxEvtHandler::AddFilter(&openMenus_);
}

ProgramProbe::~ProgramProbe() {
  if (socket_ >= 0) {
    wxEvtHandler::RemoveFilter(&openMenus_);
    wxEvtHandler::RemoveFilter(&input_);
    Unregister();
  }
  Stop();
  if (socket_ >= 0) close(socket_);
}

void ProgramProbe::Notify() {
  char buffer[4096];
  for (;;) {
    ssize_t got = recv(socket_, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got <= 0) break;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
  for (std::size_t end = pending_.find('\n'); end != std::string::npos; end = pending_.find('\n')) {
    const std::string request = pending_.substr(0, end);
    pending_.erase(0, end + 1);
    if (RequestWord(request) == "input") {
      // After the events queued before it: what the input set going is done.
      CallAfter([this, request] { Send(Answer(request)); });
    } else {
      Send(Answer(request));
    }
  }
}

void ProgramProbe::Send(const std::string& reply) {
  const std::string line = reply + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    ssize_t wrote = send(socket_, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
    if (wrote <= 0) return;
    sent += static_cast<std::size_t>(wrote);
  }
}

std::string ProgramProbe::Answer(const std::string& line) const {
  Json::Value reply(Json::objectValue);
  std::istringstream words(line);
  std::string request;
  words >> request;
  if (IsNumber(request)) {
    reply["seq"] = Json::Value::Int64(std::stoll(request));
    words >> request;
  }
  if (request == "input") {
    const vela_test::DeliveredInput& seen = input_.delivered;
    reply["motions"] = Json::Value::Int64(seen.motions);
    reply["presses"] = Json::Value::Int64(seen.presses);
    reply["releases"] = Json::Value::Int64(seen.releases);
    reply["doubleClicks"] = Json::Value::Int64(seen.doubleClicks);
    reply["keyUps"] = Json::Value::Int64(seen.keyUps);
    reply["wheelTurns"] = Json::Value::Int64(seen.wheelTurns);
    reply["openMenus"] = Json::Value::Int64(seen.openMenus);
    // A message box is GTK's own dialog: what it is given never reaches wx.
    int boxes = 0;
    for (const Modal& modal : modals_) boxes += dynamic_cast<const wxMessageDialogBase*>(modal.dialog) != nullptr;
    reply["messageBoxes"] = boxes;
    reply["lastMotion"] = Json::Value(Json::arrayValue);
    reply["lastMotion"].append(seen.lastMotion.x);
    reply["lastMotion"].append(seen.lastMotion.y);
    int x = 0, y = 0;
    // A tool bar's tools are GTK's own buttons too: they tell wx nothing of the pointer.
    if (words >> x >> y)
      reply["watched"] = vela_test::WatchesPointerAt(wxPoint(x, y)) &&
                         dynamic_cast<const wxToolBar*>(wxFindWindowAtPoint(wxPoint(x, y))) == nullptr;
  } else if (request == "ping") {
    // Nothing to tell: the answer's coming says the program's thread is free.
  } else if (request == "dump") {
    reply["pid"] = static_cast<int>(getpid());
    reply["windows"] = Json::Value(Json::arrayValue);
    for (const wxWindow* window : wxTopLevelWindows) reply["windows"].append(Describe(window));
    // The window the keys go to, as wx knows it.
    if (const wxWindow* focus = wxWindow::FindFocus()) {
      reply["focus"]["class"] = Utf8(focus->GetClassInfo()->GetClassName());
      reply["focus"]["id"] = focus->GetId();
      reply["focus"]["rect"] = ScreenRect(focus, focus->GetClientRect());
    }
    reply["modals"] = Json::Value(Json::arrayValue);
    for (const Modal& modal : modals_) {
      Json::Value entry(Json::objectValue);
      entry["title"] = modal.title;
      entry["message"] = modal.message;
      // Native dialogs (the file chooser) are no top-level windows of wx: where they lie comes from here.
      entry["class"] = Utf8(modal.dialog->GetClassInfo()->GetClassName());
      const wxRect rect = modal.dialog->GetScreenRect();
      entry["rect"] = Json::Value(Json::arrayValue);
      for (int value : {rect.x, rect.y, rect.width, rect.height}) entry["rect"].append(value);
      reply["modals"].append(entry);
    }
    reply["menus"] = Json::Value(Json::arrayValue);
    for (const wxMenu* menu : openMenus_.menus) reply["menus"].append(DescribeMenu(menu));
  } else {
    reply["error"] = "unknown request";
  }
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  builder["emitUTF8"] = true;
  return Json::writeString(builder, reply);
}

int ProgramProbe::OpenMenus::FilterEvent(wxEvent& event) {
  const wxEventType type = event.GetEventType();
  if (type != wxEVT_MENU_OPEN && type != wxEVT_MENU_CLOSE) return Event_Skip;
  wxMenu* menu = static_cast<wxMenuEvent&>(event).GetMenu();
  std::erase(menus, menu);
  if (type == wxEVT_MENU_OPEN && menu) menus.push_back(menu);
  return Event_Skip;
}

int ProgramProbe::Enter(wxDialog* dialog) {
  std::string message;
  if (const auto* box = dynamic_cast<const wxMessageDialogBase*>(dialog)) message = Utf8(box->GetMessage());
  modals_.push_back({dialog, Utf8(dialog->GetTitle()), message});
  return wxID_NONE;
}

void ProgramProbe::Exit(wxDialog* dialog) {
  std::erase_if(modals_, [dialog](const Modal& modal) { return modal.dialog == dialog; });
}
