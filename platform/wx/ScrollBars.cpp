/*
 * Turns GTK 3's overlay scrolling off for a window whose handle is a GtkScrolledWindow; builds for
 * another toolkit answer false.
 */
#include "ScrollBars.h"

#include <wx/window.h>

#include "GtkFunctions.h"

namespace {

using SetOverlayFunction = void (*)(void* scrolledWindow, int overlay);

}  // namespace

bool KeepScrollBarsShown(wxWindow* window) {
#ifdef __WXGTK3__
  static const auto scrolledWindowType = GtkFunction<GetTypeFunction>("gtk_scrolled_window_get_type");
  static const auto isA = GtkFunction<IsAFunction>("g_type_check_instance_is_a");
  static const auto setOverlay = GtkFunction<SetOverlayFunction>("gtk_scrolled_window_set_overlay_scrolling");
  void* widget = window ? window->GetHandle() : nullptr;
  // The type check stands last: it calls two of the looked-up functions and needs a real widget.
  if (!widget || !scrolledWindowType || !isA || !setOverlay || !isA(widget, scrolledWindowType())) return false;
  setOverlay(widget, 0);
  return true;
#else
  (void)window;
  return false;
#endif
}
