/*
 * Finds the widget that holds GTK's grab and ends it as its kind needs: a menu shell is cancelled,
 * a modal wxDialog leaves its loop, a GtkDialog gets a response. Both calls share one table of GTK
 * functions looked up by name. Asking needs only the grab lookup, while dismissing does nothing
 * unless the whole table was found.
 */
#include "ToolkitInput.h"

#include <wx/dialog.h>
#include <wx/toplevel.h>

#include "GtkFunctions.h"

namespace {

using GrabFunction = void* (*)();
using CancelFunction = void (*)(void* menuShell);
using ResponseFunction = void (*)(void* dialog, int response);

// GTK_RESPONSE_DELETE_EVENT: the answer of a dialog closed by its close box.
constexpr int kResponseDeleteEvent = -4;

struct ToolkitFunctions {
  GrabFunction grabHolder = GtkFunction<GrabFunction>("gtk_grab_get_current");
  WidgetFunction toplevel = GtkFunction<WidgetFunction>("gtk_widget_get_toplevel");
  IsAFunction isA = GtkFunction<IsAFunction>("g_type_check_instance_is_a");
  GetTypeFunction menuShellType = GtkFunction<GetTypeFunction>("gtk_menu_shell_get_type");
  CancelFunction cancelMenu = GtkFunction<CancelFunction>("gtk_menu_shell_cancel");
  GetTypeFunction dialogType = GtkFunction<GetTypeFunction>("gtk_dialog_get_type");
  ResponseFunction respond = GtkFunction<ResponseFunction>("gtk_dialog_response");

  bool Whole() const { return grabHolder && toplevel && isA && menuShellType && cancelMenu && dialogType && respond; }
};

const ToolkitFunctions& Toolkit() {
  // Filled on the first call and kept, so the lookups by name happen once.
  static const ToolkitFunctions gtk;
  return gtk;
}

}  // namespace

bool ToolkitHoldsInput() {
  const ToolkitFunctions& gtk = Toolkit();
  return gtk.grabHolder && gtk.grabHolder() != nullptr;
}

bool DismissWhatHoldsInput() {
  const ToolkitFunctions& gtk = Toolkit();
  if (!gtk.Whole()) return false;
  void* holder = gtk.grabHolder();
  if (!holder) return false;
  if (gtk.isA(holder, gtk.menuShellType())) {
    gtk.cancelMenu(holder);
    return true;
  }
  // The grab may lie with a widget inside a dialog, so its toplevel is compared with the dialogs'
  // handles.
  void* window = gtk.toplevel(holder);
  // A dialog of the program's own runs wx's modal loop; GTK's own (a message
  // box) runs GTK's, which its answer ends.
  for (wxWindow* topLevel : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(topLevel);
    if (dialog && dialog->GetHandle() == window && dialog->IsModal()) {
      dialog->EndModal(wxID_CANCEL);
      return true;
    }
  }
  // Reached only when no modal wxDialog owns the window.
  if (gtk.isA(window, gtk.dialogType())) {
    gtk.respond(window, kResponseDeleteEvent);
    return true;
  }
  return false;
}
