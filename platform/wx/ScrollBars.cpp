#include "ScrollBars.h"

#include <dlfcn.h>
#include <wx/window.h>

namespace {

// GTK's own functions, looked up in the toolkit the program already runs on:
// its headers are not part of the build.
using GType = unsigned long;
using GetTypeFunction = GType (*)();
using IsAFunction = int (*)(void* instance, GType type);
using SetOverlayFunction = void (*)(void* scrolledWindow, int overlay);

template <class Function>
Function Lookup(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}

}  // namespace

bool KeepScrollBarsShown(wxWindow* window) {
#ifdef __WXGTK3__
  static const auto scrolledWindowType = Lookup<GetTypeFunction>("gtk_scrolled_window_get_type");
  static const auto isA = Lookup<IsAFunction>("g_type_check_instance_is_a");
  static const auto setOverlay = Lookup<SetOverlayFunction>("gtk_scrolled_window_set_overlay_scrolling");
  void* widget = window ? window->GetHandle() : nullptr;
  if (!widget || !scrolledWindowType || !isA || !setOverlay || !isA(widget, scrolledWindowType())) return false;
  setOverlay(widget, 0);
  return true;
#else
  (void)window;
  return false;
#endif
}
