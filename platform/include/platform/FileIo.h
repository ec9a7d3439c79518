// Whole-file reads and safe whole-file replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// File names are UTF-8 bytes here, whatever the ANSI code page is.
std::filesystem::path NativePath(std::wstring_view wide);

// Reads the whole file into `bytes`. Returns 0 or the errno of the failure
// (ENOENT for a missing file).
int ReadFileBytes(const std::filesystem::path& file, std::string& bytes);

// Writes `bytes` to a new file beside `file` and renames it over `file`, so
// readers see either the old or the new contents, never a part. The file gets
// `mode` when given, else the mode of the file it replaces, else the default
// mode of new files (0666 less the umask). False, and `file` unchanged, on failure.
bool ReplaceFile(const std::filesystem::path& file, std::string_view bytes,
                 std::optional<unsigned> mode = std::nullopt);

}  // namespace platform
