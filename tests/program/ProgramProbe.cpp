#include "ProgramProbe.h"

#include <dlfcn.h>
#include <json/value.h>
#include <json/writer.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <wx/aui/auibook.h>
#include <wx/bookctrl.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/combobox.h>
#include <wx/ctrlsub.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/notebook.h>
#include <wx/propgrid/propgrid.h>
#include <wx/radiobut.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/gallery.h>
#include <wx/spinctrl.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/toplevel.h>
#include <wx/treectrl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "../support/RibbonBarInside.h"
#include "CHDrawView.h"
#include "CommandIds.h"
#include "ControllerCalls.h"
#include "HStrokeWindow.h"

namespace {

// A view notebook's tabs keep their close buttons to themselves, reached the same
// way as the ribbon bar's tabs (RibbonBarInside.h).
struct AuiTabs : wxAuiTabContainer {
  static const wxAuiTabContainerButtonArray& CloseButtons(const wxAuiTabContainer& tabs) {
    constexpr auto buttons = &AuiTabs::m_tabCloseButtons;
    return tabs.*buttons;
  }
};

// And a gallery how it laid its pictures out: the area between its scroll
// buttons, each picture's padded size, how far it is scrolled.
struct Gallery : wxRibbonGallery {
  static wxRect ClientRect(const wxRibbonGallery* gallery) {
    constexpr auto client = &Gallery::m_client_rect;
    return gallery->*client;
  }
  static wxSize Cell(const wxRibbonGallery* gallery) {
    constexpr auto cell = &Gallery::m_bitmap_padded_size;
    return gallery->*cell;
  }
  static int Scrolled(const wxRibbonGallery* gallery) {
    constexpr auto scrolled = &Gallery::m_scroll_amount;
    return gallery->*scrolled;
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

// Where GTK shows each tab of a notebook: its tab label's place (GTK keeps
// that to itself); a null value for a tab not shown.
Json::Value NotebookTabRect(const wxBookCtrlBase* book, std::size_t page) {
  static auto* const nthPage = GtkFunction<GtkWidget*(GtkWidget*, int)>("gtk_notebook_get_nth_page");
  static auto* const tabLabel = GtkFunction<GtkWidget*(GtkWidget*, GtkWidget*)>("gtk_notebook_get_tab_label");
  static auto* const mapped = GtkFunction<int(GtkWidget*)>("gtk_widget_get_mapped");
  static auto* const allocation = GtkFunction<void(GtkWidget*, GtkBox*)>("gtk_widget_get_allocation");
  static auto* const translate =
      GtkFunction<int(GtkWidget*, GtkWidget*, int, int, int*, int*)>("gtk_widget_translate_coordinates");
  GtkWidget* notebook = book->GetHandle();
  if (!nthPage || !tabLabel || !mapped || !allocation || !translate || !notebook) return {};
  GtkWidget* child = nthPage(notebook, static_cast<int>(page));
  GtkWidget* label = child ? tabLabel(notebook, child) : nullptr;
  int x = 0, y = 0;
  if (!label || !mapped(label) || !translate(label, notebook, 0, 0, &x, &y)) return {};
  GtkBox box{};
  allocation(label, &box);
  const wxPoint origin = book->GetScreenPosition();
  Json::Value rect(Json::arrayValue);
  for (int part : {origin.x + x, origin.y + y, box.width, box.height}) rect.append(part);
  return rect;
}

// A property grid's rows in their order: label, value, whether a category,
// how many rows it holds and whether they show, and where it lies while shown;
// with the width of the grid's margin and where its value column starts.
void AddGridRows(const wxPropertyGrid* grid, Json::Value& entry) {
  entry["rows"] = Json::Value(Json::arrayValue);
  entry["margin"] = grid->GetMarginWidth();
  entry["splitter"] = grid->GetSplitterPosition();
  for (wxPropertyGridConstIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
    const wxPGProperty* property = *it;
    Json::Value row(Json::objectValue);
    row["label"] = Utf8(property->GetLabel());
    row["value"] = Utf8(property->GetValueAsString());
    row["category"] = property->IsCategory();
    row["children"] = property->GetChildCount();
    row["expanded"] = property->GetChildCount() > 0 && property->IsExpanded();
    row["shown"] = property->IsVisible();
    if (property->IsVisible()) {
      const wxRect inGrid = grid->GetPropertyRect(property, property);
      const wxPoint client = grid->CalcScrolledPosition(inGrid.GetPosition());
      row["rect"] = ScreenRect(grid, wxRect(client, inGrid.GetSize()));
    }
    entry["rows"].append(row);
  }
}

// A view notebook's tabs: caption, whether active, where each lies, and its
// close button where one is shown.
void AddAuiTabs(const wxAuiTabCtrl* control, Json::Value& entry) {
  auto& tabs = const_cast<wxAuiTabCtrl&>(*control);
  const wxAuiTabContainerButtonArray& closeButtons = AuiTabs::CloseButtons(tabs);
  entry["tabs"] = Json::Value(Json::arrayValue);
  for (std::size_t i = 0; i < tabs.GetPageCount(); ++i) {
    const wxAuiNotebookPage& page = tabs.GetPage(i);
    Json::Value tab(Json::objectValue);
    tab["text"] = Utf8(page.caption);
    tab["selected"] = page.active;
    tab["rect"] = ScreenRect(control, page.rect);
    if (i < closeButtons.GetCount()) {
      const wxAuiTabContainerButton& close = closeButtons.Item(i);
      if (!(close.curState & wxAUI_BUTTON_STATE_HIDDEN) && !close.rect.IsEmpty()) {
        tab["close"]["rect"] = ScreenRect(control, close.rect);
      }
    }
    entry["tabs"].append(tab);
  }
}

// A gallery's pictures by place, where each lies as the gallery lays them
// out (in rows across its area, a new row where one is full, the rows
// scrolled; a flow down the page turns that round) and which one is chosen.
void AddGallery(const wxRibbonGallery* gallery, Json::Value& entry) {
  auto& pictures = const_cast<wxRibbonGallery&>(*gallery);
  const wxRect client = Gallery::ClientRect(gallery);
  const wxSize cell = Gallery::Cell(gallery);
  const wxRibbonArtProvider* art = gallery->GetArtProvider();
  const bool down = art && (art->GetFlags() & wxRIBBON_BAR_FLOW_VERTICAL);
  const int room = down ? client.height : client.width;
  const int step = down ? cell.y : cell.x;
  entry["selection"] = -1;
  entry["items"] = Json::Value(Json::arrayValue);
  int along = 0, across = 0;
  for (unsigned i = 0; i < pictures.GetCount(); ++i) {
    if (pictures.GetItem(i) == gallery->GetSelection()) entry["selection"] = i;
  }
  for (unsigned i = 0; i < pictures.GetCount(); ++i) {
    if (step <= 0 || (along + step > room && along == 0)) break;
    if (along + step > room) {
      along = 0;
      across += down ? cell.x : cell.y;
    }
    const int scrolled = across - Gallery::Scrolled(gallery);
    const wxRect at = down ? wxRect(client.x + scrolled, client.y + along, cell.x, cell.y)
                           : wxRect(client.x + along, client.y + scrolled, cell.x, cell.y);
    along += step;
    Json::Value item(Json::objectValue);
    // Only the part in view, which a click reaches.
    item["rect"] = ScreenRect(gallery, at.Intersect(client));
    entry["items"].append(item);
  }
}

// The toolkit's own windows that wx does not know of (GTK's colour chooser):
// their kind, title and where they lie, while shown, with their buttons and
// colour swatches (label, where each lies).
struct ToolkitWalk {
  using Visit = void(GtkWidget*, void*);
  int (*isA)(void*, unsigned long) = GtkFunction<int(void*, unsigned long)>("g_type_check_instance_is_a");
  unsigned long (*containerType)() = GtkFunction<unsigned long()>("gtk_container_get_type");
  unsigned long (*buttonType)() = GtkFunction<unsigned long()>("gtk_button_get_type");
  void (*forAll)(GtkWidget*, Visit*, void*) = GtkFunction<void(GtkWidget*, Visit*, void*)>("gtk_container_forall");
  const char* (*typeName)(void*) = GtkFunction<const char*(void*)>("g_type_name_from_instance");
  int (*mapped)(GtkWidget*) = GtkFunction<int(GtkWidget*)>("gtk_widget_get_mapped");
  const char* (*buttonLabel)(GtkWidget*) = GtkFunction<const char*(GtkWidget*)>("gtk_button_get_label");
  void (*allocation)(GtkWidget*, GtkBox*) = GtkFunction<void(GtkWidget*, GtkBox*)>("gtk_widget_get_allocation");
  int (*translate)(GtkWidget*, GtkWidget*, int, int, int*, int*) =
      GtkFunction<int(GtkWidget*, GtkWidget*, int, int, int*, int*)>("gtk_widget_translate_coordinates");

  bool Ready() const {
    return isA && containerType && buttonType && forAll && typeName && mapped && buttonLabel && allocation && translate;
  }

  // The buttons and swatches inside `widget`, where they lie on the screen, `top` lying at `origin`.
  void AddControls(GtkWidget* widget, GtkWidget* top, wxPoint origin, Json::Value& controls) const {
    if (!isA(widget, containerType())) return;
    struct Visiting {
      const ToolkitWalk* walk;
      GtkWidget* top;
      wxPoint origin;
      Json::Value* controls;
    } visiting{this, top, origin, &controls};
    forAll(
        widget,
        [](GtkWidget* child, void* data) {
          const auto& at = *static_cast<Visiting*>(data);
          if (!at.walk->mapped(child)) return;
          const std::string kind = at.walk->typeName(child);
          const bool button = at.walk->isA(child, at.walk->buttonType());
          int x = 0, y = 0;
          if ((button || kind == "GtkColorSwatch") && at.walk->translate(child, at.top, 0, 0, &x, &y)) {
            GtkBox box{};
            at.walk->allocation(child, &box);
            Json::Value control(Json::objectValue);
            control["class"] = kind;
            const char* label = button ? at.walk->buttonLabel(child) : nullptr;
            control["label"] = label ? label : "";
            control["rect"] = Json::Value(Json::arrayValue);
            for (int part : {at.origin.x + x, at.origin.y + y, box.width, box.height}) control["rect"].append(part);
            at.controls->append(control);
          }
          at.walk->AddControls(child, at.top, at.origin, *at.controls);
        },
        &visiting);
  }
};

// Whether GTK's own window holds the input, so that wx is told nothing: a
// dialog of its own made modal (a colour chooser, a message box), or a popup
// of its own that grabbed the pointer (a choice's list; a menu).
bool ToolkitHoldsInput() {
  static auto* const current = GtkFunction<GtkWidget*()>("gtk_grab_get_current");
  static auto* const typeName = GtkFunction<const char*(void*)>("g_type_name_from_instance");
  static auto* const display = GtkFunction<void*()>("gdk_display_get_default");
  static auto* const seatOf = GtkFunction<void*(void*)>("gdk_display_get_default_seat");
  static auto* const pointerOf = GtkFunction<void*(void*)>("gdk_seat_get_pointer");
  static auto* const grabbed = GtkFunction<int(void*, void*)>("gdk_display_device_is_grabbed");
  if (!current || !typeName || !display || !seatOf || !pointerOf || !grabbed) return false;
  // wx's own windows are plain GTK windows.
  if (GtkWidget* modal = current(); modal && std::strcmp(typeName(modal), "GtkWindow") != 0) return true;
  void* const screen = display();
  void* const seat = screen ? seatOf(screen) : nullptr;
  void* const pointer = seat ? pointerOf(seat) : nullptr;
  return pointer && grabbed(screen, pointer);
}

Json::Value ToolkitWindows() {
  struct List {
    void* data;
    List* next;
    List* prev;
  };
  static auto* const toplevels = GtkFunction<List*()>("gtk_window_list_toplevels");
  static auto* const freeList = GtkFunction<void(List*)>("g_list_free");
  static auto* const title = GtkFunction<const char*(GtkWidget*)>("gtk_window_get_title");
  static auto* const windowOf = GtkFunction<void*(GtkWidget*)>("gtk_widget_get_window");
  static auto* const origin = GtkFunction<int(void*, int*, int*)>("gdk_window_get_origin");
  static const ToolkitWalk walk;
  Json::Value windows(Json::arrayValue);
  if (!toplevels || !freeList || !title || !windowOf || !origin || !walk.Ready()) return windows;
  List* all = toplevels();
  for (List* at = all; at; at = at->next) {
    auto* widget = static_cast<GtkWidget*>(at->data);
    const std::string kind = walk.typeName(widget);
    // wx's own top-level windows and popups are plain GTK windows.
    if (kind == "GtkWindow" || !walk.mapped(widget)) continue;
    Json::Value window(Json::objectValue);
    window["class"] = kind;
    const char* text = title(widget);
    window["title"] = text ? text : "";
    GtkBox box{};
    walk.allocation(widget, &box);
    int x = 0, y = 0;
    origin(windowOf(widget), &x, &y);
    window["rect"] = Json::Value(Json::arrayValue);
    for (int part : {x, y, box.width, box.height}) window["rect"].append(part);
    window["controls"] = Json::Value(Json::arrayValue);
    walk.AddControls(widget, widget, wxPoint(x, y), window["controls"]);
    windows.append(window);
  }
  freeList(all);
  return windows;
}

// A menu's items as GTK shows them now: label, command, state (enabled,
// checked) and where each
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
    described["checked"] = item->IsCheckable() && item->IsChecked();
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
  if (const auto* tabs = dynamic_cast<const wxAuiTabCtrl*>(window)) AddAuiTabs(tabs, entry);
  if (const auto* gallery = dynamic_cast<const wxRibbonGallery*>(window)) AddGallery(gallery, entry);
  if (const auto* grid = dynamic_cast<const wxPropertyGrid*>(window)) {
    entry["items"] = Json::Value(Json::arrayValue);
    for (wxPropertyGridConstIterator it = grid->GetIterator(wxPG_ITERATE_ALL); !it.AtEnd(); ++it) {
      entry["items"].append(Utf8((*it)->GetLabel() + "=" + (*it)->GetValueAsString()));
    }
    AddGridRows(grid, entry);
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
      if (dynamic_cast<const wxNotebook*>(book)) {
        if (const Json::Value rect = NotebookTabRect(book, i); rect.isArray()) tab["rect"] = rect;
      }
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
      page["rect"] = ScreenRect(bar, vela_test::RibbonBarInside::TabRect(bar, i));
      entry["pages"].append(page);
    }
    entry["help"]["rect"] = ScreenRect(bar, vela_test::RibbonBarInside::HelpButtonRect(bar));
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
    // After the events queued before it: what the input set going is done. Not
    // while a call to the controller waits: posted events wait for its end,
    // while the input it lets through is handled, and counted, as it comes.
    if (RequestWord(request) == "input" && !ControllerCalls::Instance().Waiting()) {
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
    reply["toolkitHolds"] = ToolkitHoldsInput();
    reply["lastMotion"] = Json::Value(Json::arrayValue);
    reply["lastMotion"].append(seen.lastMotion.x);
    reply["lastMotion"].append(seen.lastMotion.y);
    int x = 0, y = 0;
    // A tool bar's tools are GTK's own buttons too: they tell wx nothing of the
    // pointer; nor does a window of GTK's own over the program's (a colour chooser).
    if (words >> x >> y) {
      bool overToolkitWindow = false;
      for (const Json::Value& window : ToolkitWindows()) {
        const Json::Value& rect = window["rect"];
        overToolkitWindow = overToolkitWindow ||
                            wxRect(rect[0].asInt(), rect[1].asInt(), rect[2].asInt(), rect[3].asInt()).Contains(x, y);
      }
      reply["watched"] = vela_test::WatchesPointerAt(wxPoint(x, y)) && !overToolkitWindow &&
                         dynamic_cast<const wxToolBar*>(wxFindWindowAtPoint(wxPoint(x, y))) == nullptr;
    }
  } else if (request == "ping") {
    // Nothing to tell: the answer's coming says the program's thread is free.
  } else if (request == "dump") {
    reply["pid"] = static_cast<int>(getpid());
    // The program's own clock, for counting what its timers do over a span of it.
    reply["clockMs"] = Json::Value::Int64(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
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
    reply["toolkitWindows"] = ToolkitWindows();
    // Whether a call to the controller is out now, and whether the program takes the controller as not answering.
    reply["controller"]["callOut"] = ControllerCalls::Instance().Busy();
    reply["controller"]["notAnswering"] = ControllerCalls::Instance().NotAnswering();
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
