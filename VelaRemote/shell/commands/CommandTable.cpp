#include "CommandTable.h"

#include <stdexcept>
#include <string>

void CommandTable::Add(int id, Handler handler) {
  if (!handlers_.emplace(id, std::move(handler)).second) {
    throw std::logic_error("command " + std::to_string(id) + " has two handlers");
  }
}

bool CommandTable::Run(int id) const {
  const auto found = handlers_.find(id);
  if (found == handlers_.end()) return false;
  // A copy: a handler may end what made the table (the frame closing).
  const Handler handler = found->second;
  handler();
  return true;
}

std::vector<int> CommandTable::Ids() const {
  std::vector<int> ids;
  ids.reserve(handlers_.size());
  for (const auto& [id, handler] : handlers_) ids.push_back(id);
  return ids;
}
