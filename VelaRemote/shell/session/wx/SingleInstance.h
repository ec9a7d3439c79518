// One running copy of the program per program file name.
#pragma once

#include <wx/defs.h>  // before snglinst.h, which tests a setting of it
#include <wx/snglinst.h>
#include <wx/string.h>

#include <memory>

// The lock that keeps further copies named `programName` out, or nothing when
// such a copy already runs: then the user is told so ("Existing procedures are
// in progress!") and this copy is to end.
std::unique_ptr<wxSingleInstanceChecker> ClaimSingleInstance(const wxString& programName);
