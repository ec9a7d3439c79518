// Scroll bars that show whenever a window's content does not fit, as the
// operator knows them from Windows. GTK 3 draws them as thin overlays that
// appear only while the pointer moves over the window, so a wall cut off at
// the view's edge gave no sign that more of it lay beyond.
#pragma once

class wxWindow;

// For a window made with wxHSCROLL or wxVSCROLL: its scroll bars take their
// own room beside the content and stay drawn. False where the toolkit has no
// such choice (the window is left as it was).
bool KeepScrollBarsShown(wxWindow* window);
