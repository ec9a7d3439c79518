// What the main frame's session asks of the controller, free of widgets: the
// log-out and the end of the connection, the keep-alive, and the queries after
// a log-in whose answers the program keeps (the main screen group, the custom
// input sizes, whether sub-frames exist). The log-in itself is LoginRules'.
#pragma once

#include <string>

class CWindowManager;
struct AppState;

// Logs `loginName` out. Nothing is sent to a controller that left the last
// call unanswered: it would hold the log-out, and a closing program, for the
// call's whole time-out.
void LogOutUser(const std::wstring& loginName);
// Ends the connection, before a log-in as another user.
void EndConnection();
// One keep-alive; true when the controller answered it.
bool KeepAliveAnswered();
// Screen group 0 as the controller describes it, into the wall model; a failed
// query keeps the group the client has. Needs the connection (RequireConnection).
void LoadMainScreenGroup(CWindowManager& windows);
// The custom input sizes into the program's state. The call fills buffers of
// its own, taken once it has ended: the worker never writes the program's state.
void LoadCustomInputSizes(AppState& app);
// Whether the controller has sub-frames. It lists frames 2 to 4 whether they
// exist or not: a sub-frame counts only when its entry says it exists.
bool ControllerHasSubFrames();
