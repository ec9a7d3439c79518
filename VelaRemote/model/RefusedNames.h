// Names from outside that cannot be file names, said once: the first time a
// name is refused, one line goes to the output pane's "Error" tab (the
// refusal's text, then the name on one line); the same name refused again for
// the same reason, by another caller or on the next timer tick, says nothing
// more until the session ends. Any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "DataFileName.h"

// `name` as a file name of the data folder, or none after the line of
// `refusalText` (a string of the string table) has been said for it.
std::optional<DataFileName> CheckedFileName(std::wstring_view name, unsigned refusalText);

// The refusals said so far are forgotten: the next session says them again.
void ForgetRefusedNames();

// `text` as one line of the log: a line break shows as "↵", another control
// character as "�".
std::wstring OnOneLine(std::wstring_view text);
