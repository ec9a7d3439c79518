// GTK's own functions, looked up in the toolkit the program already runs on:
// its headers are not part of the build.
#pragma once

#include <dlfcn.h>

// GLib's type system: a type, what names one, and whether an instance is of it.
using GtkType = unsigned long;
using GetTypeFunction = GtkType (*)();
using IsAFunction = int (*)(void* instance, GtkType type);
// A function of one widget that answers a widget or a window of it.
using WidgetFunction = void* (*)(void* widget);

// The function of that name, as `Function`; null where the toolkit has none.
template <class Function>
Function GtkFunction(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}
