// Starting the program again in place, as a language change asks: once the
// event loop has ended, the settings are written and the single-instance
// lock is released, the process executes its own file again with the same
// arguments, keeping its process id and leaving no descriptor but the
// standard three open.
#pragma once

#include <string>
#include <vector>

// Asked by the main frame as it closes; read by the application at its end.
void RequestRestart();
bool RestartRequested();
void ClearRestartRequest();

// Executes /proc/self/exe with `arguments` (the first is the program's name).
// Returns only when that failed; the process then ends as it would have.
void RestartProgram(const std::vector<std::string>& arguments);

// Marks every descriptor above 2 to be closed by the next exec; false when the
// descriptors could not be listed.
bool CloseDescriptorsOnExec();
