// The files of a saved layout (a modal) of screen group g (0-based): per
// screen that has them (main, left and right independent) a layout file
// ".ziv" and a snapshot ".jpg", in the group's folder "Modals/Group<g + 1>" of
// the data folder and under the same names on the controller. The side
// screens' files carry "_left" and "_right" after the modal's name; the
// display-back screen has none. The modal's name is a checked file name
// (DataFileName.h), here and on the controller alike.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "DataFileName.h"

// A modal's name as a file name; once refused, the "Error" tab says so once
// (string 570, RefusedNames.h).
std::optional<DataFileName> CheckedModalName(std::wstring_view name);

// "Modals/Group<g + 1>/" of the data folder.
std::wstring LocalModalFolder(int g);
// "Modals/Group<g + 1>/<name><suffix><extension>" of the data folder; the
// extension with its dot (".ziv", ".jpg").
std::wstring LocalModalFile(int g, int screenKind, const DataFileName& name, FileNamePiece extension);

// The controller's names over HTTP: "\Modals\Group%d\%s.jpg" for a snapshot,
// ".\Modals\Group%d\%s.ziv" for a layout file, each sent as it stands.
std::wstring HttpModalSnapshot(int g, int screenKind, const DataFileName& name);
std::wstring HttpModalLayout(int g, int screenKind, const DataFileName& name);
// By FTP: "./Modals/Group%d/%s" and the extension.
std::wstring FtpModalFile(int g, int screenKind, const DataFileName& name, FileNamePiece extension);
