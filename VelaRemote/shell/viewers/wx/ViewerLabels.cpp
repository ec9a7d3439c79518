/*
 * Looks up a viewer text in the current interface language as a wxString.
 */
#include "ViewerLabels.h"

#include <string>

wxString ViewerLabel(ViewerText text) { return std::wstring(ViewerTextIn(text, resources::InterfaceLanguage())); }
