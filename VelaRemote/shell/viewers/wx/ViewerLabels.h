// The viewers' own texts (ViewerTexts.h) in the interface language.
#pragma once

#include <wx/string.h>

#include "ViewerTexts.h"

wxString ViewerLabel(ViewerText text);
