// The main frame's one table of commands: each identifier that a ribbon
// element, a menu item or a key raises, with what it does. Whoever carries
// out commands adds its own when the frame is made: the frame itself (its
// panes, views, session and looks), the frame's host of the wall commands
// (the commands that only open a dialog) and the wall commands. An identifier
// added twice is a fault of the program, stopped where it is made rather than
// settled in silence by whichever handler came first.
#pragma once

#include <functional>
#include <map>
#include <vector>

class CommandTable {
 public:
  using Handler = std::function<void()>;

  // Throws std::logic_error, naming `id`, when `id` has a handler already.
  void Add(int id, Handler handler);
  // Runs the handler of `id`; false when it has none.
  bool Run(int id) const;
  bool Has(int id) const { return handlers_.count(id) != 0; }
  // Every identifier with a handler, in increasing order.
  std::vector<int> Ids() const;

 private:
  std::map<int, Handler> handlers_;
};
