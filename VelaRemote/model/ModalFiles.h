// The files of a saved layout (a modal) of screen group g (0-based): per
// screen that has them (main, left and right independent) a layout file
// ".ziv" and a snapshot ".jpg", in the group's folder "Modals/Group<g + 1>" of
// the data folder and under the same names on the controller. The side
// screens' files carry "_left" and "_right" after the modal's name; the
// display-back screen has none.
#pragma once

#include <string>
#include <string_view>

// "_left" for the left independent screen (2), "_right" for the right one (3), else "".
std::wstring_view ModalFileSuffix(int screenKind);

// "Modals/Group<g + 1>/" of the data folder.
std::wstring LocalModalFolder(int g);
// "Modals/Group<g + 1>/<name><suffix><extension>" of the data folder; the
// extension with its dot (".ziv", ".jpg").
std::wstring LocalModalFile(int g, int screenKind, std::wstring_view name, std::wstring_view extension);

// The controller's names over HTTP: "\Modals\Group%d\%s.jpg" for a snapshot,
// ".\Modals\Group%d\%s.ziv" for a layout file, each sent as it stands.
std::wstring HttpModalSnapshot(int g, int screenKind, std::wstring_view name);
std::wstring HttpModalLayout(int g, int screenKind, std::wstring_view name);
// By FTP: "./Modals/Group%d/%s" and the extension.
std::wstring FtpModalFile(int g, int screenKind, std::wstring_view name, std::wstring_view extension);
