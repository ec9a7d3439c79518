// Files the simulated controller holds: what clients uploaded, what tests put
// there, and what commands leave (the layout files of saved modals), by path
// as the controller names them (the request's path percent-decoded). A
// factory reset ("RemoveAllSettings") removes them with the settings.
#pragma once

#include <map>
#include <string>

namespace vela::test {

struct SimFiles {
  std::map<std::string, std::string> byPath;
};

// Texts of layout files and names of files on FTP as the controller keeps
// them: UTF-8 with ASCII letters and digits kept, white space as "+", every
// other byte as "%XX".
std::string EncodedText(const std::string& utf8);
// Where the controller's FTP service shows a file it holds at `path`
// ("\\Modals\\Group1\\a_b.jpg": "Modals/Group1/a%5Fb.jpg"): relative to its
// root, with "/", the names of modal and caption files encoded.
std::string FtpPathOf(const std::string& path);

}  // namespace vela::test
