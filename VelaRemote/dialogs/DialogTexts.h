// Messages and words that several dialogs show, by their number in the string table.
#pragma once

inline constexpr unsigned kSettingsRefusedText = 601;
inline constexpr unsigned kNameEmptyText = 212;
inline constexpr unsigned kModesInconsistentText = 519;
// "Row" and "Col": the screen settings' boxes and the custom sizes' lists.
inline constexpr unsigned kRowText = 377;
inline constexpr unsigned kColText = 378;
