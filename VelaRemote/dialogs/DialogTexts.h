// Messages that several dialogs show, by their number in the string table.
#pragma once

inline constexpr unsigned kSettingsRefusedText = 601;
inline constexpr unsigned kNameEmptyText = 212;
inline constexpr unsigned kModesInconsistentText = 519;
