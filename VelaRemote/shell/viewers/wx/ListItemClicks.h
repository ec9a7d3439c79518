// A click on an item of a list control as the operator means it: the button
// pressed and let go on the same item, off its check box. It comes also for
// the item already selected, and never from the keys that move the selection.
#pragma once

#include <functional>

class wxListCtrl;

// `onClick` gets the item's index once the list has handled the click (its
// selection and focus moved).
void BindItemClick(wxListCtrl& list, std::function<void(long item)> onClick);
