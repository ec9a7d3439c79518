// Keeping an exception from leaving a thread, where it would end the program
// (std::terminate). A thread that handles what the LAN, a controller or a
// camera sends runs its body, or each piece of work it takes on, through
// RunGuarded: whatever is thrown (std::bad_alloc under a flood, say) costs
// that piece of work, leaves one line on standard error, and the thread goes
// on, or ends, in a state its owner knows.
#pragma once

#include <exception>
#include <utility>

namespace platform {

// Writes "<where>: <what>, dropped" as one line on standard error, in one
// write and without allocating (it may run because memory ran out).
void ReportDroppedException(const char* where, const char* what) noexcept;

// Runs `body`; true when it returned, false when it threw (reported, dropped).
template <class Body>
bool RunGuarded(const char* where, Body&& body) noexcept {
  try {
    std::forward<Body>(body)();
    return true;
  } catch (const std::exception& error) {
    ReportDroppedException(where, error.what());
  } catch (...) {
    ReportDroppedException(where, "an exception of unknown type");
  }
  return false;
}

}  // namespace platform
