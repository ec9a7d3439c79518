// The client's process-wide record of the wall: the one screen group the
// controller drives (CScreenGroup), the window shapes on each of its screens,
// the caption and background-picture shapes, the controller's MAC address, and
// the working copy that the screen-group settings dialog fills before it
// applies it. Views, panes and dialogs read and change the wall only through
// it. It also decides where a window may stand (at most 16 windows on a
// display cell), snaps, fits and grows windows to the cell grid, keeps the
// stacking order in step with the controller, and powers the controller on
// and off.
//
// Every operation takes a screen-group index and accepts only 0 (the wire
// numbers the group 1). Screens are 0 main, 1 display-back, 2 left and 3 right
// independent. Outside the bounds (group 0, screen 0-3, custom size 0-19) an
// operation answers a neutral value and changes nothing. Shape kinds choose a
// list: 0 and 1 the windows of the given screen, 2 the captions, 3 the
// background pictures. A shape is chosen by number: below 0 the first selected
// shape, else the shape with that window identifier.
//
// User-interface thread only. The random source (window colours) and the clock
// (log lines) can be replaced so that tests are repeatable.
#pragma once

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CScreenGroup.h"
#include "CaptionInfo.h"
#include "DataFileName.h"
#include "VelaDll.h"

// What a new window shape is made from.
struct WindowDescription {
  std::wstring name;
  std::wstring pictureFile;
  int sourceId = -1;
  std::wstring url;  // kind 1 only
  int left = 0, top = 0, width = 0, height = 0;
  int alpha = 255;
  int videoWidth = 0, videoHeight = 0;
  int transferMode = 0;  // kind 1 only
};

class CWindowManager {
 public:
  static constexpr int kWindowsPerCell = 16;
  static constexpr int kSnapDistance = 64;
  static constexpr int kFineSnapDistance = 5;

  // Reads the custom sizes, the date display and the background switch of the
  // group from ziv.ini; everything else starts empty.
  CWindowManager();
  ~CWindowManager();
  CWindowManager(const CWindowManager&) = delete;
  CWindowManager& operator=(const CWindowManager&) = delete;

  using RandomSource = std::function<int()>;
  using Clock = std::function<std::chrono::system_clock::time_point()>;
  // Null goes back to the C library's rand() and the system clock.
  void SetRandomSource(RandomSource random);
  void SetClock(Clock clock);

  const CScreenGroup& Group() const { return group_; }

  // --- the screen group from the controller ---------------------------------------
  // Copies the controller's settings; counts, modes and output maps that could
  // not be real are refused or kept in range. False for a group other than 0.
  bool SetScreenGroup(int g, const S_SCREEN_PARA& para);
  std::wstring GetGroupName(int g) const;
  int IsScreenEnabled(int g, int s) const;
  int GetPhyScreenRows(int g, int s) const;
  int GetPhyScreenCols(int g, int s) const;
  // The main screen's split; 1 on the other screens.
  int GetSplitRows(int g, int s) const;
  int GetSplitCols(int g, int s) const;
  int GetScreenVideoMode(int g, int s) const;
  bool IsCustomMode(int g) const;
  // One display's size from its video mode (1920 x 1080 for the main screen in
  // custom mode), plus both borders when asked; 0 for a screen not enabled.
  int GetScreenWidth(int g, int s, bool withBorders) const;
  int GetScreenHeight(int g, int s, bool withBorders) const;
  // Borders count 0 on every screen while the main screen is in custom mode.
  int GetBorderH(int g, int s) const;
  int GetBorderV(int g, int s) const;
  int GetBorderH2(int g, int s) const { return 2 * GetBorderH(g, s); }
  int GetBorderV2(int g, int s) const { return 2 * GetBorderV(g, s); }
  int GetCustomColWidth(int g, int i) const;
  int GetCustomRowHeight(int g, int i) const;
  // Sums of the first n custom sizes (entries from 20 on count 0).
  int SumColWidths(int g, int n) const;
  int SumRowHeights(int g, int n) const;
  int GetColOffset(int g, int n) const { return SumColWidths(g, n); }
  int GetRowOffset(int g, int n) const { return SumRowHeights(g, n); }
  int GetMinColWidth(int g, int n) const;
  int GetMinRowHeight(int g, int n) const;
  ShapeRect GetCustomCellRect(int g, int row, int col) const;
  bool GetOutputCell(int g, int s, int cellIndex, int& frame, int& card, int& sub, int& port) const;
  bool CellIndexToRowCol(int g, int s, int index, int& col, int& row) const;

  ShapeList* GetCaptionShapes(int g);
  ShapeList* GetBackgroundShapes(int g);
  ShapeList* GetScreenWindowShapes(int g, int s);
  CRasterImage* GetBackgroundImage(int g);
  CRasterImage* GetCellBackgroundImage(int g, int i);

  // Flags of memory only: set to `value`, or toggled when `set` is false.
  void SetShowDate(int g, bool set, int value);
  int GetShowDate(int g) const;
  void SetMatrixMode(int g, bool set, int value);
  int GetMatrixMode(int g) const;
  void SetShowBackground(int g, bool set, int value);
  int GetShowBackground(int g) const;
  void MarkBackgroundChanged(int g);

  // --- the working copy of the screen-group settings dialog -------------------------
  void ResetEditedSizes(int g);
  void SetEditedColWidths(int g, int n, const int* values);
  void SetEditedRowHeights(int g, int n, const int* values);
  // The edited value when it is at least 64, else the stored custom size.
  int GetEditedColWidth(int g, int i) const;
  int GetEditedRowHeight(int g, int i) const;
  int GetMinEditedColWidth(int g, int n) const;
  int GetMinEditedRowHeight(int g, int n) const;
  void ApplyEditedSizes(int g, int rows, int cols);
  void SetScreenOutputFlag(int g, int s, int value);
  int GetScreenOutputFlag(int g, int s) const;
  void SetScreenOutputMode(int g, int s, int value);
  int GetScreenOutputMode(int g, int s) const;
  // A copy of {columns, rows, codes}; a null or impossible map changes nothing.
  bool SetScreenOutputMap(int g, int s, const int* map);
  // The edited map of the screen; null while it has none.
  const OutputMap* GetScreenOutputMap(int g, int s) const;
  // Searches the edited maps for an output code; mode 1 every screen in use,
  // 2 only when `flag` is set, 3 when `flag` is set or the screen is not `screen`.
  bool FindOutputInScreens(int code, int flag, int screen, int& outGroup, int& outScreen, int mode) const;
  static bool IsValidGroup(int g) { return g < 1; }

  // --- shapes ----------------------------------------------------------------------------
  // Screen s, or every screen when s is negative; empties the layout name.
  void ClearWindows(int g, int s);
  void ClearCaptions(int g);
  void ClearBackgroundPictures(int g);
  void ReleaseAll();

  // --- refresh from the controller ----------------------------------------------------
  void LoadScreenControl(int g);
  void LoadWindowList(int g);
  void LoadCurrentOsd(int g);
  // The background picture of each display of the main screen (null where
  // there is none), made the size of a display with its borders, and the
  // picture of the whole screen, from the data folder.
  void LoadBackgroundPictures(int g);
  // Window shapes of one screen from the controller's list.
  void RebuildScreenWindows(int g, int s, const std::vector<S_WINDOW_INFO>& windows);
  void RebuildCaptions(int g, const std::vector<S_OSD_TEXT>& captions);

  // --- caption files ---------------------------------------------------------------------
  // Every caption has three files in the data folder's "Caption" folder: N".cap"
  // (section "CapProperty"), N".txt" (the text, UTF-16LE after FF FE, or from
  // an FTP controller percent-encoded UTF-8) and, in FTP device mode, N".dat"
  // (the rendered caption, CaptionRender.h).

  // Once per connection: fetches N".txt" and N".cap" of every caption the
  // controller lists (N".dat" too, by FTP, in FTP device mode). Names that
  // cannot be file names (DataFileName.h) are skipped with a log line.
  void SyncCaptions();
  // Reads N".cap" into the record (the key table's defaults for what is
  // missing; without the file, the caption as LoadCurrentOsd last read it from
  // the controller, when it was there) and, for a holder that renders in FTP
  // device mode, N".dat" into its buffer, or renders it anew (always with
  // `reRender`, or when the file is missing or too big).
  void LoadCaption(int g, const std::wstring& name, S_CAPTION_INFO* info, int reRender);
  // The text of N".txt"; empty when there is none.
  std::wstring ReadCaptionText(const std::wstring& name) const;
  // In FTP device mode renders `text`, or N".txt" when it is null, into the
  // record's buffer; for N".txt" it also writes N".dat" and the keys
  // "TextLines" and "RowHeight". `spare` has no use.
  void SaveCaption(int g, int spare, S_CAPTION_INFO* info, const std::wstring* text);
  // Shows the caption on the wall (Vela_SetOsdText); in FTP device mode with
  // `sendBits` N".dat" is uploaded first. A name or text too long for the
  // controller's record is not sent; a log line says so.
  void SendCaption(int g, const S_CAPTION_INFO* info, int sendBits);
  // The controller's record of the caption, its text read from N".txt"; false
  // when the name, text or font name is too long for the record.
  bool MakeOsdText(const S_CAPTION_INFO& info, int sendBits, S_OSD_TEXT& osd) const;

  // --- layout files ---------------------------------------------------------------------
  // A saved layout (a modal) keeps the windows of each screen in a layout file
  // of the data folder (ModalFiles.h): section "BasicSetting" (the screen's
  // displays, video mode and "ScrGroup"), one "Window%d" section per window
  // in list order and, for the main screen, one "Caption%d" per caption box.
  // Files are written as UTF-8 with the window and caption names and the
  // stream address percent-encoded; files of the controller and of older
  // clients read alike.

  // Writes the file of screen s (0, 2 or 3; any other is the main screen) anew.
  // `text` is not written. A name that cannot be a file name writes nothing.
  void SaveLayoutFile(int g, int s, const std::wstring& name, const std::wstring& text);
  // Replaces the screen's windows (and for the main screen the caption boxes)
  // with those of the file; a missing file leaves none. False, with nothing
  // changed, when the file's "ScrGroup" is not g or the name cannot be a file name.
  bool LoadLayoutFile(int g, int s, const std::wstring& name);
  // The main screen's file, then for group 0 those of the left and right
  // screens that are enabled. A non-empty `text` becomes the layout text; the
  // name becomes the layout name.
  void SaveLayout(int g, const std::wstring& name, const std::wstring& text);
  // Reads the files SaveLayout writes; false when one of them was refused.
  bool LoadLayout(int g, const std::wstring& name);

  // --- backgrounds -------------------------------------------------------------------------
  // The background pictures of group g (the background-picture shapes, each
  // with a picture and a real rectangle in wall units) rendered into one JPEG
  // per display of the main screen ("Background_<n>_<k>.jpg") and a 1920 x 1080
  // overview of the wall ("Background_<n>.jpg"), listed in the set file
  // "Background_<n>.ini", all in the data folder's "BGPics" (n = g + 1).

  // Renders the tiles and the overview, reloads them, sends them, the
  // pictures and the set file to the controller and has it load them
  // (Vela_LoadBGImage). Each picture is drawn at its rectangle and cut at the
  // wall's edges; a wall without size gets no pictures.
  void ApplyBackground(int g);
  // Sends every tile of the grid, the overview and each shape's picture; in
  // FTP device mode picture i goes as "BG_<n>.jpg" and as "BG_<n>_<i>.jpg".
  // False when not connected.
  bool UploadBackgroundPictures(int g, int cols, int rows);
  // Writes the set file (section "BGPic%d" per shape) anew and sends it.
  void SaveBackgroundSet(int g);
  // Fetches the set file, the overview and the tiles of the main screen.
  void DownloadBackgrounds(int g);
  // Rebuilds group 0's background-picture shapes from the set file, each
  // picture fetched from the controller first unless the controller is this
  // PC or `fetchPictures` is false (the pictures already here are used);
  // picture names that cannot be file names are skipped with a log line.
  bool LoadBackgroundSet(bool fetchPictures = true);
  // After log-in: DownloadBackgrounds when the main screen is enabled and the
  // user has rights on screen group 1.
  void RefreshBackgrounds(int g);

  // --- placement ------------------------------------------------------------------------
  // True, with a log line for the main frame, when a display cell under the
  // rectangle already holds 16 windows (selected ones left out with `skipSelected`).
  bool ExceedsWindowLimit(int g, int s, int left, int top, int width, int height, bool skipSelected);
  // Snaps the edges to cell edges within 64 units (5 with `fine`) and gives
  // the shape that rectangle. False when the shape is not found.
  bool SnapWindowRect(int g, int s, int kind, int left, int top, int right, int bottom, ShapeRect& out,
                      int number, bool keepSize, bool fine);
  // The same over a list of the caller's own (a cloud screen): the cell is the
  // picture of the card manager's encoder at `encoderIndex`, one cell without
  // borders. False, and nothing changed, when the shape is not found or the
  // encoder is not there or its mode has no size.
  bool SnapWindowRect(int encoderIndex, ShapeList& list, int left, int top, int right, int bottom, ShapeRect& out,
                      int number, bool keepSize, bool fine);
  // The road of a window the user dragged on screen s: refused (log line, old
  // rectangle kept) when a cell would hold too many windows, else snapped and
  // sent to the controller (Vela_MoveVelaWindow); the shape then holds the
  // rectangle the controller applied. False when refused, not found or when
  // the controller did not take it (the old rectangle is kept).
  bool MoveWindow(int g, int s, int number, const ShapeRect& dragged, bool keepSize, bool setTopMost);
  bool FitWindowToScreen(int g, int s, int kind, int number);
  bool EnlargeWindowToCells(int g, int s, int kind, int number);
  void PointToCell(int g, int x, int y, double zoom, int rows, int cols, int& row, int& col) const;
  void PointToSubCell(int g, int x, int y, double zoom, int rows, int cols, int splitRows, int splitCols,
                      int& subRow, int& subCol) const;
  int GetSubColX(int g, int k) const;
  int GetSubRowY(int g, int k) const;
  bool GetCellRangeRect(int g, int s, int col, int row, int subCol, int subRow, ShapeRect& out) const;
  // False when the limit refuses the window or there is no such list.
  bool AddWindow(int g, int s, int kind, int number, const WindowDescription& description);
  bool GetFreeShapeId(int g, int s, int kind, int& number);
  int GetSelectedShapeId(int g, int s, int kind);
  // The new shape takes the place (and the stacking index) of the one with the number.
  bool ReplaceShapeById(int g, int s, int number, std::unique_ptr<HStrokeWindow> shape);
  bool RemoveWindow(int g, int s, int kind, int number);
  HStrokeWindow* FindWindowById(int number, int& g, int& s);
  // Deletes the windows of screen s whose rectangle on the wall meets the rectangle (wall units); how many.
  int RemoveWindowsInRect(int g, int s, const ShapeRect& rect);
  bool CaptionIntersects(int g, const ShapeRect& rect) const;
  std::wstring GetSelectedCaptionName(int g) const;
  void SetSelectedCaptionsText(int g, const std::wstring& text);

  // --- stacking ---------------------------------------------------------------------------
  // 1 when the local order changed. Each tells the controller (Vela_SetWinPos)
  // about the first selected shape of the list.
  int MoveWindowUp(int g, int s, int kind, int number);
  int MoveWindowDown(int g, int s, int kind, int number);
  int MoveWindowToBottom(int g, int s, int kind, int number);
  int MoveWindowToTop(int g, int s, int kind, bool send);
  static void NormalizeZOrder(ShapeList& list);

  // --- display-number pictures ---------------------------------------------------------------
  // One picture per numbered output port of the card manager's output table
  // (frame 0, while the card tree holds it): "O<card - 1>:Port<port - 1>" in
  // grey on black, g_nVoMinWidth x g_nVoMinHeight capped at 640 x 120, stored as
  // "DisplayNO/DisplayNO_F<f + 1>_O<card>_P<port>.jpg" and, in FTP device mode,
  // uploaded as "./DisplayNO/DisplayNO_F<f + 1>_O<card - 1>_P<port>.jpg".
  void MakeDisplayNumberImages();

  // --- MAC address and power ------------------------------------------------------------
  // Keeps the six bytes and the setting "Mac" only when the text parses.
  bool SetMacAddress(const std::wstring& text);
  const std::array<int, 6>& GetMacAddress() const;
  // Asks the controller; an answer that does not parse changes nothing.
  bool LoadMacAddress();
  // False when nothing could be sent.
  bool PowerOn();
  bool PowerOff();
  bool SendPowerCommand(bool on);

 private:
  // The caption of that name as the controller last reported it; null when it did not.
  const S_OSD_TEXT* FindWallCaption(const std::wstring& name) const;
  bool ValidScreen(int g, int s) const { return g == 0 && s >= 0 && s < kScreenCount; }
  // The list of a kind on a screen, or null.
  ShapeList* ListFor(int g, int s, int kind);
  static HStrokeWindow* FindShape(ShapeList& list, int number);
  // Puts `shape` in the place (and at the stacking index) of the one with the
  // number; `shape` is taken only then.
  static bool ReplaceInList(ShapeList& list, int number, std::unique_ptr<HStrokeWindow>& shape);
  int CountWindowsOn(int s, const ShapeRect& cell, bool skipSelected) const;
  void PostWindowLimitLine();
  // Each channel between 64 and 255, or 0, from the random source.
  std::uint32_t RandomWindowColour();
  void PostLogLine(const std::wstring& message);
  // Says that a picture's name or path was not stored whole in a layout or set
  // file; its line breaks are shown, not written into the log.
  void PostUnstorablePictureLine(const std::wstring& text);
  // Cell geometry: the width and height of a display with its borders.
  int CellWidth(int g, int s) const { return GetScreenWidth(g, s, true); }
  int CellHeight(int g, int s) const { return GetScreenHeight(g, s, true); }
  bool IsCustomGrid(int g, int s) const { return s == kMainScreen && IsCustomMode(g); }
  // Column (row) holding a coordinate of the custom grid, and where it starts.
  void CustomIndexAt(int coordinate, double zoom, int count, const std::array<int, 20>& sizes, int& index,
                     int& start) const;
  int SendStackingMove(int g, int s, int kind, int code);

  CScreenGroup group_;
  std::vector<S_OSD_TEXT> wallCaptions_;  // of group 0, as LoadCurrentOsd last read them
  std::array<int, 20> editedWidths_;
  std::array<int, 20> editedHeights_;
  std::array<int, kScreenCount> editedScreenFlags_{};
  std::array<int, kScreenCount> editedOutputModes_{kVideoModeNone, kVideoModeNone, kVideoModeNone, kVideoModeNone};
  std::array<OutputMap, kScreenCount> editedOutputMaps_;

  RandomSource random_;
  Clock clock_;
};

// The background files of screen group g in "BGPics", here and on the
// controller: "Background_<g + 1>.jpg" (the overview of the wall),
// "Background_<g + 1>_<n>.jpg" (display n) and "Background_<g + 1>.ini" (the set).
DataFileName BackgroundOverviewName(int g);
DataFileName BackgroundTileName(int g, int n);
DataFileName BackgroundSetName(int g);
// The local path of a file of "BGPics".
std::wstring BackgroundFilePath(const DataFileName& name);
std::wstring BackgroundPicturePath(int g, int n);
std::wstring BackgroundSetPath(int g);

// A caption's settings from the controller's record of it: the inverse of MakeOsdText.
void CaptionFromOsdText(const S_OSD_TEXT& osd, S_CAPTION_INFO& info);

// A caption's name as a file name of the "Caption" folder; once refused, the
// "Error" tab says so once (string 560, RefusedNames.h).
std::optional<DataFileName> CheckedCaptionName(std::wstring_view name);

// Whether a name the user gives a caption can be one: a file name here
// (IsValidFileName, DataFileName) that the ANSI code page, in which the
// controller takes it, carries whole; else it would arrive with "?" in place
// of what the page lacks.
bool IsValidCaptionName(std::wstring_view name);

// Writes texts into section "CapProperty" of caption `name`'s settings file
// (N".cap"), its other keys and lines kept. A new file is UTF-16 text (a
// "Unicode" profile file), and a file in the ANSI code page is turned into
// one when a value holds a character the page lacks: a name or face is never
// kept as "?". False when the file cannot be read or written, or a value holds
// a line break.
bool WriteCaptionSettings(const DataFileName& name, const std::vector<std::pair<std::wstring, std::wstring>>& keys);

// The one window manager of the process.
CWindowManager& TheWindowManager();

// The smallest display size that the output numbers are drawn for, set by the
// screen-settings dialog before it calls MakeDisplayNumberImages; 1920 x 1080 at start.
extern int g_nVoMinWidth;
extern int g_nVoMinHeight;
