#include "CPropertiesWnd.h"

#include <wx/aui/framemanager.h>
#include <wx/choice.h>
#include <wx/propgrid/advprops.h>
#include <wx/propgrid/manager.h>
#include <wx/propgrid/props.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/toolbar.h>

#include <algorithm>

#include "CommandIds.h"
#include "GlobalHelpers.h"
#include "ViewerLabels.h"
#include "ViewerToolBar.h"

namespace {

// Where the row's identifier rides as the property's client data.
void* IdData(int id) { return reinterpret_cast<void*>(static_cast<std::intptr_t>(id)); }
int IdOf(const wxPGProperty* property) {
  return static_cast<int>(reinterpret_cast<std::intptr_t>(property->GetClientData()));
}

}  // namespace

CPropertiesWnd::CPropertiesWnd(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
  static const bool editorsRegistered = [] {
    wxPropertyGridInterface::RegisterAdditionalEditors();
    return true;
  }();
  (void)editorsRegistered;

  selector_ = new wxChoice(this, IDC_PAGE_SELECTOR);
  for (const std::wstring& text : PropertiesLogic::PageSelectorTexts()) selector_->Append(text);
  selector_->SetSelection(PropertiesLogic::kPageVideoSource);
  selector_->Disable();

  toolBar_ = new wxToolBar(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTB_HORIZONTAL | wxTB_FLAT);
  AddViewerTools(*toolBar_, PropertiesTools());

  // Made at a size that holds its description box: made smaller, it hands GTK a negative height.
  grid_ = new wxPropertyGridManager(this, IDC_GRID, wxDefaultPosition, FromDIP(wxSize(200, 300)),
                                    wxPG_BOLD_MODIFIED | wxPG_TOOLTIPS);
  // The grid draws the texts of a part of itself a pixel or two off from where
  // it draws them whole: what another window uncovered showed a strip of cut
  // texts where that window's edge had been. A part to draw is drawn whole.
  wxPropertyGrid* rows = grid_->GetGrid();
  rows->Bind(wxEVT_PAINT, [rows](wxPaintEvent& event) {
    if (rows->GetUpdateRegion().Contains(wxRect(rows->GetClientSize())) != wxInRegion) rows->Refresh(false);
    event.Skip();
  });
  // The description box comes once the grid knows its width: on its first size event
  // the grid lays the box out at a width it has not been given yet, a negative one.
  grid_->SendSizeEvent();
  grid_->SetWindowStyleFlag(grid_->GetWindowStyleFlag() | wxPG_DESCRIPTION);
  grid_->SetDescBoxHeight(FromDIP(100));
  grid_->AddPage();
  // Never laid out narrower or lower than that either.
  grid_->SetMinSize(FromDIP(wxSize(120, 160)));

  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(selector_, 0, wxEXPAND);
  sizer->Add(toolBar_, 0, wxEXPAND);
  sizer->Add(grid_, 1, wxEXPAND);
  SetSizer(sizer);

  grid_->Bind(wxEVT_PG_CHANGED, &CPropertiesWnd::OnPropertyChanged, this);
  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { grid_->GetGrid()->ExpandAll(); }, WxIdOfCommand(ID_EXPAND));
  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { OnSort(); }, WxIdOfCommand(ID_SORT));
  Bind(
      wxEVT_TOOL, [this](wxCommandEvent&) { OnUndo(); }, WxIdOfCommand(ID_UNDO));
  // "Save" changes nothing: every edit is applied as it is made.
  Bind(
      wxEVT_TOOL, [](wxCommandEvent&) {}, WxIdOfCommand(ID_SAVE));
  Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent&) { grid_->SetFocus(); });
  UpdateTools();
}

void CPropertiesWnd::ShowScreenProperties(int g, int screen, int cell) {
  logic_.ShowScreenProperties(g, screen, cell);
  ShowPage();
}

void CPropertiesWnd::ShowWindowProperties(int g, int screen, int windowId) {
  logic_.ShowWindowProperties(g, screen, windowId);
  ShowPage();
}

void CPropertiesWnd::ShowIpCamProperties(SOURCE_ID id) {
  if (!IsCameraSource(id)) return;
  logic_.ShowIpCamProperties(id);
  ShowPage();
}

void CPropertiesWnd::ShowVideoSourceProperties(SOURCE_ID id) {
  if (!IsInputSource(id)) return;
  logic_.ShowVideoSourceProperties(id);
  ShowPage();
}

wxPGProperty* CPropertiesWnd::PropertyOf(int id) const {
  auto found = byId_.find(id);
  return found == byId_.end() ? nullptr : found->second;
}

void CPropertiesWnd::ShowPage() {
  wxPropertyGrid* grid = grid_->GetGrid();
  grid->Freeze();
  grid_->GetPage(0)->Clear();
  grid_->SetDescription(wxEmptyString, wxEmptyString);
  byId_.clear();
  selector_->SetSelection(logic_.SelectedPage());
  AddRows(nullptr, logic_.Rows());
  if (alphabetical_) grid->Sort();
  grid->ExpandAll();
  grid->ClearModifiedStatus();
  grid->Thaw();
  UpdateTools();
  ShowTextsWhole();
}

void CPropertiesWnd::ShowTextsWhole() {
  wxPropertyGrid* grid = grid_->GetGrid();
  // The label column as wide as its widest text; the values take the rest.
  const int gridWidth = grid->FitColumns().x;
  // What the pane puts round the grid, and room for a vertical scroll bar.
  const int needed = gridWidth + GetSize().x - grid->GetClientSize().x +
                     (grid->HasScrollbar(wxVERTICAL) ? 0 : wxSystemSettings::GetMetric(wxSYS_VSCROLL_X, this));
  if (needed > GetSize().x) WidenDock(needed - GetSize().x);
}

void CPropertiesWnd::WidenDock(int more) {
  wxAuiManager* docks = wxAuiManager::GetManager(this);
  if (!docks) return;
  // The docked window that holds the pane: the pane, or the notebook it is a page of.
  for (wxWindow* window = this; window && window != docks->GetManagedWindow(); window = window->GetParent()) {
    wxAuiPaneInfo& dock = docks->GetPane(window);
    if (!dock.IsOk()) continue;
    if (!dock.IsDocked()) return;
    // Never more than half the frame; the operator may make it narrower again.
    const int width = std::min(window->GetSize().x + more, docks->GetManagedWindow()->GetClientSize().x / 2);
    const wxSize minimum = dock.min_size;
    dock.MinSize(width, minimum.y);
    docks->Update();
    dock.MinSize(minimum);
    docks->Update();
    return;
  }
}

void CPropertiesWnd::AddRows(wxPGProperty* parent, const PropertyPageRows& rows) {
  for (const auto& row : rows) {
    const wxString name = wxString::Format("p%d", ++nextName_);
    wxPGProperty* property = nullptr;
    switch (row->kind) {
      case PropertyRow::Kind::Group: property = new wxPropertyCategory(row->name, name); break;
      // A value-list group shows its sub-values joined in its own value cell.
      case PropertyRow::Kind::ValueListGroup: property = new wxStringProperty(row->name, name, "<composed>"); break;
      case PropertyRow::Kind::Number: property = new wxIntProperty(row->name, name, row->number); break;
      case PropertyRow::Kind::Text: property = new wxStringProperty(row->name, name, row->text); break;
      case PropertyRow::Kind::Flag: property = new wxBoolProperty(row->name, name, row->number != 0); break;
      case PropertyRow::Kind::Choice: {
        wxArrayString labels;
        for (const std::wstring& option : row->options) labels.Add(option);
        property = new wxEnumProperty(row->name, name, labels);
        const int index = labels.Index(row->text);
        if (index != wxNOT_FOUND) property->SetChoiceSelection(index);
        break;
      }
    }
    if (parent) {
      grid_->GetPage(0)->AppendIn(parent, property);
    } else {
      grid_->GetPage(0)->Append(property);
    }
    property->SetHelpString(row->description);
    property->SetClientData(IdData(row->id));
    if (row->id != 0 && row->id != PropertiesLogic::kScreenReadOnly) byId_[row->id] = property;
    if (row->kind == PropertyRow::Kind::Number && row->spin) {
      property->SetEditor(wxPGEditor_SpinCtrl);
      // The limits of an entry are the logic's, some beyond the spin's range: a
      // typed value is taken as it is and corrected in the grid afterwards.
    }
    if (row->kind == PropertyRow::Kind::Flag) property->SetAttribute(wxPG_BOOL_USE_CHECKBOX, true);
    if (!row->IsGroup() && !row->editable) property->ChangeFlag(wxPG_PROP_READONLY, true);
    if (!row->enabled) property->Enable(false);
    AddRows(property, row->children);
    if (row->kind == PropertyRow::Kind::ValueListGroup) property->ChangeFlag(wxPG_PROP_READONLY, true);
  }
}

void CPropertiesWnd::RefreshValues() {
  for (const auto& [id, property] : byId_) {
    const PropertyRow* row = logic_.Row(id);
    if (!row) continue;
    switch (row->kind) {
      case PropertyRow::Kind::Number: property->SetValue(wxVariant(static_cast<long>(row->number))); break;
      case PropertyRow::Kind::Flag: property->SetValue(wxVariant(row->number != 0)); break;
      case PropertyRow::Kind::Text: property->SetValue(wxVariant(wxString(row->text))); break;
      case PropertyRow::Kind::Choice: property->SetValueFromString(row->text); break;
      default: break;
    }
    property->Enable(row->enabled);
  }
  grid_->GetGrid()->RefreshGrid();
  ShowTextsWhole();
}

void CPropertiesWnd::OnPropertyChanged(wxPropertyGridEvent& event) {
  wxPGProperty* property = event.GetProperty();
  if (!property) return;
  const int id = IdOf(property);
  PropertyRow* row = logic_.Row(id);
  if (!row) return;
  const wxVariant value = property->GetValue();
  switch (row->kind) {
    case PropertyRow::Kind::Number: row->number = value.GetLong(); break;
    case PropertyRow::Kind::Flag: row->number = value.GetBool() ? 1 : 0; break;
    case PropertyRow::Kind::Text: row->text = property->GetValueAsString().ToStdWstring(); break;
    case PropertyRow::Kind::Choice: row->text = property->GetValueAsString().ToStdWstring(); break;
    default: return;
  }
  // The change is applied after the grid is done with its event, as the grid's own editor may still be open.
  CallAfter([this, id] {
    if (logic_.OnPropertyChanged(id)) RefreshValues();
  });
}

void CPropertiesWnd::OnUndo() {
  logic_.OnUndo();
  RefreshValues();
}

void CPropertiesWnd::OnSort() {
  alphabetical_ = !alphabetical_;
  // The original order comes back from the logic's rows.
  ShowPage();
}

void CPropertiesWnd::UpdateTools() {
  toolBar_->ToggleTool(WxIdOfCommand(ID_SORT), alphabetical_);
  toolBar_->EnableTool(WxIdOfCommand(ID_UNDO), logic_.CanUndo());
  toolBar_->EnableTool(WxIdOfCommand(ID_SAVE), logic_.CanSave());
}
