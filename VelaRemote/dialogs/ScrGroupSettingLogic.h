// What the screen-group settings page does without its window: it takes the
// group's settings from the controller when it opens, keeps the window
// manager's working copy (output flags, output modes, output maps, edited
// custom sizes) in step with what the user changes, runs "Port set" and
// "Custom resolution set", and writes its values back into a settings record
// for the screen settings dialog to send.
//
// The fields hold what the controls show. A box that cannot show a value the
// controller gave (video mode 41, or a count outside its list) shows no
// selection, and its field keeps the controller's value, which then goes
// back unchanged.
#pragma once

#include <array>
#include <functional>
#include <optional>

#include "OutputMaps.h"
#include "VelaDll.h"

struct ScreenGroupFields {
  std::wstring name;
  // Per screen kind: enable box, video mode, physical rows and columns.
  std::array<int, kScreenKinds> enable{};
  std::array<int, kScreenKinds> mode{};
  std::array<int, kScreenKinds> phyRows{};
  std::array<int, kScreenKinds> phyCols{};
  int logRows = 0;
  int logCols = 0;
  // The border edits, 0 to 100: "Up down" and "Left right" of the main and
  // the display-back screen.
  int mainUpDown = 0;
  int mainLeftRight = 0;
  int backUpDown = 0;
  int backLeftRight = 0;
};

// What "Port set" hands the output-map dialog.
struct VoMapRequest {
  int group = 0;
  // Columns and rows of each screen kind's displays; -1 for a screen not in use.
  std::array<int, kScreenKinds> cols{};
  std::array<int, kScreenKinds> rows{};
  OutputMaps maps;
  std::array<int, kScreenKinds> modes{};
};

class ScrGroupSettingLogic {
 public:
  // The video modes the mode boxes offer, in their order: 1, 12, 5, 32, 18,
  // 19, 30, 20, 21, 23 and the custom mode 42.
  static const std::array<int, 11> kOfferedModes;
  static constexpr int kBorderMax = 100;
  // The items of the count boxes: rows and columns of the main screen's
  // displays, its split rows and columns, and the other screens' rows and columns.
  static constexpr int kMainCountMax = 20;
  static constexpr int kLogRowsMax = 6;
  static constexpr int kLogColsMax = 10;
  static constexpr int kOtherRowsMax = 6;
  static constexpr int kOtherColsMax = 10;

  // The output-map dialog, run modally: the maps after OK, nothing after Cancel.
  using MapDialogRunner = std::function<std::optional<OutputMaps>(const VoMapRequest&)>;
  // The custom-size dialog for (group, rows, columns), run modally: true after OK.
  using CustomDialogRunner = std::function<bool(int group, int rows, int cols)>;

  explicit ScrGroupSettingLogic(int group) : group_(group) {}

  // The page's start: fetches the settings and fills the fields and the
  // window manager's working copy. False, with the page left empty, when
  // there is no connection (the user is told) or the controller gave none.
  bool Init();
  bool IsLoaded() const { return loaded_; }

  // The name a mode box shows for a mode (string 500 for the custom mode).
  static std::wstring ModeName(int mode);

  ScreenGroupFields fields;

  // After the user changed an enable box or a mode box of screen `screen`:
  // the window manager's output flag or output mode follows. Choosing the
  // custom mode for the main screen sets its borders to 0.
  void EnableChanged(int screen);
  void ModeChanged(int screen);

  // Which controls are usable now. The enable boxes of the other screens
  // follow the main screen's; a screen's controls want both boxes checked.
  bool IsScreenBoxEnabled(int screen) const;
  bool AreScreenControlsEnabled(int screen) const;
  // The main screen's border edits, which the custom mode has no use for.
  bool AreMainBordersEnabled() const;
  bool IsCustomSetShown() const;
  bool IsCustomSetEnabled() const;

  // "Port set": the controller shows its output numbers while the
  // output-map dialog edits the maps; after OK the page and the window
  // manager take them. A main screen of more displays than a map holds is
  // refused with a message, and nothing is shown or sent.
  void PortSet(const MapDialogRunner& runMapDialog);
  // "Custom resolution set": after OK the edited sizes count.
  void CustomSet(const CustomDialogRunner& runCustomDialog);
  bool AreCustomSizesConfirmed() const { return customConfirmed_ != 0; }
  const OutputMaps& Maps() const { return maps_; }

  // Writes the fields into `record` (holding the controller's settings);
  // `changed` tells whether any value differs. 0, with the record untouched,
  // when the page never loaded.
  int CollectSettings(S_SCREEN_PARA& record, int& changed) const;

 private:
  void StoreMap(int screen);

  int group_;
  bool loaded_ = false;
  int customConfirmed_ = 0;
  OutputMaps maps_;
};
