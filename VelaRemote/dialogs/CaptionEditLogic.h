// What the caption editor does without its window: the look a new caption
// starts with or an existing one is read back with, the checks of OK, and the
// two files OK writes in the data folder's "Caption" folder: N".txt" (the
// text in UTF-16LE after its byte-order mark) and the keys of N".cap" that the
// editor owns (a new N".cap" is UTF-16 text too, WriteCaptionSettings). Each
// file is replaced whole, so a failed write leaves the old one; the editor
// then says so and stays open.
//
// A name the ANSI code page cannot carry is refused as one with a character
// file names may not hold (string 227): the controller takes it in that page.
//
// Limits: the controller's caption record holds the name in 512 bytes and the
// text in 10240 bytes of the ANSI code page, each with its NUL. A name of more
// than 512 characters or 511 bytes is refused (string 505), a text of more
// than 10240 characters or 10239 bytes too (string 506).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct CaptionEditFields {
  static constexpr std::uint32_t kAutomaticColour = 0xFF00FF;  // COLORREF 0x00BBGGRR

  std::wstring name;
  std::wstring content;
  unsigned topPosition = 0;  // "Top postion:"
  int speed = 0;             // index in the speed box: 0 "Static" to 4 "Faster"
  int direction = 0;         // index in the direction box: 0 left scroll on top, 1 on bottom, 2 roll up
  std::uint32_t textColor = kAutomaticColour;
  std::uint32_t backgroundColor = kAutomaticColour;
  std::wstring fontName;
  std::wstring fontSize = L"20";  // as typed or chosen
};

class CaptionEditLogic {
 public:
  static constexpr unsigned kMaxTopPosition = 1080;

  // The items of the boxes, in their order.
  static const std::vector<std::wstring>& SizeItems();
  static std::vector<std::wstring> SpeedTexts();
  static std::vector<std::wstring> DirectionTexts();

  // An empty name opens the editor on a new caption. `screen` goes to the
  // window manager's caption reader unchanged.
  CaptionEditLogic(int screen, std::wstring name);

  // A caption that exists keeps its name: the name field is disabled.
  bool IsExistingCaption() const { return existing_; }

  // An existing caption's text and look from its files; a new caption gets
  // the face `defaultFace`.
  void Init(const std::wstring& defaultFace);

  // The faces offered: this machine's, sorted, and the caption's own face
  // when this machine lacks it, so that OK keeps it.
  std::vector<std::wstring> FaceChoices(std::vector<std::wstring> machineFaces) const;

  // OK: the checks in order (each failure shows its message and answers
  // false), the name cleaned of blanks, then both files written.
  bool Apply();

  const std::wstring& GetName() const { return fields.name; }
  const std::wstring& GetContent() const { return fields.content; }

  CaptionEditFields fields;

 private:
  // The file that could not be written, if any.
  std::optional<std::wstring> WriteFiles() const;

  int screen_;
  bool existing_;
};
