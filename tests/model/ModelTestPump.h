// The model's tests make their calls to the controller through the worker, as
// the program does (ControllerCalls.h), with a pump that reads what the
// program's windows would draw while a call waits: the wall's screen group and
// shapes, the card manager's input tree, outputs, caption and decoder
// settings, the custom input sizes. A call whose result the library writes
// straight into the model, while the program may paint, is then a data race
// that ThreadSanitizer reports. Installed for the whole program.
#pragma once

#include <functional>

class CCardManager;
class CWindowManager;

// The pump, run every 0.2 ms while a call lasts, so that it reads
// during calls to a controller on the loopback too; a test that installed a
// pump of its own installs this one again after.
void InstallModelTestPump();

// What the pump reads besides the program's own objects while this lives: a
// manager of the test's own.
class ReadWhileCallsWait {
 public:
  explicit ReadWhileCallsWait(std::function<long()> read);
  ~ReadWhileCallsWait();
  ReadWhileCallsWait(const ReadWhileCallsWait&) = delete;
  ReadWhileCallsWait& operator=(const ReadWhileCallsWait&) = delete;

 private:
  std::function<long()> read_;
};

// Sums what a repaint reads of each: the wall's group and shapes; the input
// tree, outputs, caption and decoder settings.
long ReadAsDrawn(const CWindowManager& windows);
long ReadAsDrawn(const CCardManager& cards);
