// The pictures of the window buttons that every window shape draws on its
// title bar: five strips, the four buttons at rest (table entry 4) and with one
// of them under the mouse (entries 0 to 3, the button's number). Loaded once
// for the whole program into the shapes' table (TitleBarImageTable); a strip
// that does not decode stays null.
#pragma once

void LoadTitleBarPictures();
