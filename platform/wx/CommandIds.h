// The one way between the program's command numbers and the ids wx is given.
// Commands keep their own numbers everywhere in the program (the ribbon's
// description, the menu tables, the frame's and the viewers' handlers, the
// tests): the commands of the program run from 0x8000 and the framework's
// edit commands from 0xE000, while wx refuses every menu, tool and window id
// from 0x7fff up. So every menu item, tool and ribbon button is given
// WxIdOfCommand(command), and every handler of their events reads
// CommandOfWxId(event.GetId()) or binds to WxIdOfCommand(command); nothing
// else turns one into the other.
//
//   commands 0x8000 to 0x9ffe        wx ids 0x6000 to 0x7ffe
//   the framework's cut, copy,       wx's own wxID_CUT, wxID_COPY, wxID_PASTE,
//   paste, clear and about           wxID_CLEAR, wxID_ABOUT
//   commands from 1 to 0x5fff        the same number (control ids, the
//                                    viewers' small command numbers)
#pragma once

// The wx id of a command; wxID_NONE (and a failed wx check) for a number no
// wx id stands for.
int WxIdOfCommand(int command);

// The command a wx id stands for; 0 for an id no command maps to.
int CommandOfWxId(int wxId);

// Whether wx takes `id` for a menu item, a tool or a window of its own.
bool IsIdWxTakes(int id);
