// Lanseek's debug trace: one line on standard error per call, at most 1023
// characters, written only when LANSEEK_TRACE is set in the environment (as the
// trace went nowhere when no trace viewer was open).
#pragma once

namespace lanseek {

void TraceOut(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace lanseek
