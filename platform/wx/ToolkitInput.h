// What holds the program's input in the toolkit: an open menu or a modal
// dialog takes it from every other window (GTK's grab), and GTK then drops
// what the window manager asks of those windows, their close request too.
#pragma once

// Whether a menu, a modal dialog or a popup holds the input now.
bool ToolkitHoldsInput();

// Ends what holds the input as the operator could: a menu is cancelled, a
// modal dialog ended as by its close box (its Cancel). False when nothing
// holds the input, or what does is none of those (a list's popup); that is
// left as it is.
bool DismissWhatHoldsInput();
