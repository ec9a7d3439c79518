// A TCP connection made with a time-out, so that an absent controller never
// holds the user interface for longer than that.
#pragma once

#include <string>

// The connected socket (blocking mode), or -1 when the host cannot be looked
// up or does not accept within timeoutMs.
int ConnectTcp(const std::string& host, const std::string& port, int timeoutMs);

// Waits until the socket is ready for `events` (poll flags) within timeoutMs.
bool WaitSocketReady(int fd, short events, int timeoutMs);
