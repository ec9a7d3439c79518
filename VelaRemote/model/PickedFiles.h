// The files the operator chose in a file chooser in this run of the program,
// and with them the rule for what may go to the controller. A path written in
// a file the controller sent (a background set names the file each picture
// came from) may name any file of the operator's: such a path is read or sent
// back only when it names a file of the data folder or one the operator chose
// here.
#pragma once

#include <string>

// Remembers a file the operator chose (the path as the chooser gave it).
void RememberPickedFile(const std::wstring& path);

// Whether the operator chose this very file in this run: the same file once
// links are resolved, so that a link put in its place later names no other.
bool WasPickedThisRun(const std::wstring& path);

// Whether a local file may be sent to the controller: it lies in the data
// folder, or the operator chose it in this run.
bool MayGoToController(const std::wstring& path);

// Forgets every choice (tests, which play several runs in one process).
void ForgetPickedFilesForTesting();
