#include "CommandIds.h"

#include <wx/debug.h>
#include <wx/defs.h>
#include <wx/string.h>

namespace {

// The program's commands, moved down below wx's limit as one block.
constexpr int kFirstCommand = 0x8000;
constexpr int kFirstCommandWxId = 0x6000;
// wx takes ids below this one.
constexpr int kWxIdLimit = 0x7fff;
constexpr int kLastCommand = kFirstCommand + (kWxIdLimit - 1 - kFirstCommandWxId);

// The framework's commands that wx has ids of its own for.
struct StockCommand {
  int command;
  int wxId;
};
constexpr StockCommand kStockCommands[] = {
    {57632, wxID_CLEAR}, {57634, wxID_COPY}, {57635, wxID_CUT}, {57637, wxID_PASTE}, {57664, wxID_ABOUT},
};

}  // namespace

bool IsIdWxTakes(int id) { return id > 0 && id < kWxIdLimit; }

int WxIdOfCommand(int command) {
  bool stockId = false;
  for (const StockCommand& stock : kStockCommands) {
    if (stock.command == command) return stock.wxId;
    stockId = stockId || stock.wxId == command;
  }
  // A stock id handed out as it stands would come back as the framework's command.
  if (!stockId && command > 0 && command < kFirstCommandWxId) return command;
  if (command >= kFirstCommand && command <= kLastCommand) return command - kFirstCommand + kFirstCommandWxId;
  wxFAIL_MSG(wxString::Format("command %d has no wx id", command));
  return wxID_NONE;
}

int CommandOfWxId(int wxId) {
  for (const StockCommand& stock : kStockCommands) {
    if (stock.wxId == wxId) return stock.command;
  }
  if (wxId > 0 && wxId < kFirstCommandWxId) return wxId;
  if (wxId >= kFirstCommandWxId && wxId < kWxIdLimit) return wxId - kFirstCommandWxId + kFirstCommand;
  return 0;
}
