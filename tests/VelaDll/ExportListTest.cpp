// The symbol table of libVelaDll.so is its contract with the programs built
// against VelaDll.h: nothing but Vela_ names may leave the library, each of
// them must be declared in the header, and the header must declare exactly the
// interface those programs were written for.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using NameSet = std::set<std::string>;

// The session, transfer, last-error and list-freeing exports: the part of the
// interface built so far.
const NameSet kSessionExports = {
    "Vela_Connect", "Vela_DisConnect", "Vela_KeepAlive", "Vela_GetLastErrorMsg", "Vela_UploadFile",
    "Vela_DownloadFile", "Vela_FreeComList", "Vela_FreeDecoderList", "Vela_FreeDisplayModeList",
    "Vela_FreeFontList", "Vela_FreeIPCList", "Vela_FreeIpEncList", "Vela_FreeModalGroupList",
    "Vela_FreeModalList", "Vela_FreeOsdTextList", "Vela_FreeOsdTextScrollParaList",
    "Vela_FreeUsersList", "Vela_FreeVideoList", "Vela_FreeVideoModeList", "Vela_FreeVideoTreeList",
    "Vela_FreeWindowList", "Vela_FreeWindowRectList",
};

// A download bounded in size, which tells why no file came: what the program
// fetches with, where Vela_DownloadFile would take a file of any size.
const NameSet kBoundedTransferExports = {"Vela_DownloadFileWithin"};

// The controller commands, by family.
const NameSet kCommandExports = {
    // users and log-in
    "Vela_LogIn", "Vela_LogOut", "Vela_ModifyPwd", "Vela_AddUser", "Vela_DeleteUser",
    "Vela_ModifyUserRole", "Vela_GetAllUsers", "Vela_GetUserRole",
    // system and maintenance
    "Vela_GetDebugInfo", "Vela_GetVersion", "Vela_GetMacAddress", "Vela_ShutDownHost",
    "Vela_GetSysFonts", "Vela_RemoveAllSettings", "Vela_SetCOMPara", "Vela_GetCOMList",
    "Vela_GetScreenPowerSwitchInfo", "Vela_SetScreenPowerSwitchInfo", "Vela_GetSystemStatus",
    "Vela_ResetSystemServer", "Vela_SetFan", "Vela_GetPowerStatus", "Vela_GetFrameInfo",
    "Vela_GetDisplayModeList", "Vela_GetVideoModeList",
    // network addresses
    "Vela_GetServerIpAddr", "Vela_SetServerIpAddr", "Vela_GetSubFrameIpAddr",
    "Vela_SetSubFrameIpAddr",
    // screen groups
    "Vela_GetScreenPara", "Vela_GetGroupsSettings", "Vela_SetScreenPara",
    // screen control, brightness, background
    "Vela_ScreenCtrl", "Vela_GetScrControl", "Vela_GetScrBrightness", "Vela_LoadBGImage",
    // video outputs
    "Vela_GetVOList", "Vela_SetVOMap", "Vela_ShowVODisplay",
    // video inputs
    "Vela_GetVideoParam", "Vela_SetViName", "Vela_SetViMode", "Vela_SetViProperty",
    "Vela_SetViPhase", "Vela_SetVgaParam", "Vela_SetViClip",
    // video tree, active sources, preview addresses
    "Vela_GetVideoTreeList", "Vela_GetActiveVideo", "Vela_GetVideoPreviewUrl",
    // EDID, custom sizes, input preview
    "Vela_ImportEdid", "Vela_GetViCustomWH", "Vela_SetViCustomWH", "Vela_PreviewViList",
    // windows
    "Vela_GetWindowList", "Vela_NewVelaWindow", "Vela_NewWindowList", "Vela_RefreshModal",
    "Vela_RestoreWindow", "Vela_EnlargeWindow", "Vela_FullScreenVelaWindow", "Vela_CloseVelaWindow",
    "Vela_ClearScreenWindow", "Vela_MoveVelaWindow", "Vela_ChangeVideo", "Vela_SetWinPos",
    // quick window layouts
    "Vela_OneScreenQuickWindow", "Vela_FullScreenQuickWindow",
    // modals
    "Vela_GetCurrModal", "Vela_GetAllModals", "Vela_SaveModal", "Vela_LoadModal",
    "Vela_RemoveModal",
    // modal groups
    "Vela_GetAllModalGroup", "Vela_NewModalGroup", "Vela_ModifyModalGroup", "Vela_RemoveModalGroup",
    "Vela_RemoveModalFromGroup", "Vela_AddModalToGroup",
    // IP cameras
    "Vela_GetAllIpCam", "Vela_GetAllIpCamGroup", "Vela_GetOneIpCam", "Vela_AddOneIpCam",
    "Vela_FindIpCam", "Vela_RemoveIpCam", "Vela_RemoveIpCamGroup", "Vela_AddIpCamGroup",
    "Vela_ChangeIpCamGroup",
    // IP encoders
    "Vela_GetAllIpEnc", "Vela_SetEncoderPara",
    // IP decoders
    "Vela_GetAllDecoder", "Vela_GetDecoderInfo", "Vela_SetDecoderGeneral", "Vela_SetSubDecoderList",
    // captions
    "Vela_CaptionCtrl", "Vela_GetCaptionParam", "Vela_GetOsdTextList", "Vela_GetCurrentOSD",
    "Vela_GetScrollDirection", "Vela_GetScrollSpeed", "Vela_SetOsdText", "Vela_ImportOsdText",
    "Vela_CloseOsdText", "Vela_ClearOsdText",
};

// The whole exported interface.
NameSet Interface() {
  NameSet all = kSessionExports;
  all.insert(kBoundedTransferExports.begin(), kBoundedTransferExports.end());
  all.insert(kCommandExports.begin(), kCommandExports.end());
  return all;
}

// Dynamic symbols that libVelaDll.so defines, as nm lists them.
NameSet DefinedDynamicSymbols() {
  NameSet names;
  FILE* nm = popen("nm -D --defined-only -P '" VELA_DLL_PATH "'", "r");
  if (!nm) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, nm)) {
    std::istringstream fields(line);
    std::string name;
    if (fields >> name) names.insert(name);
  }
  EXPECT_EQ(pclose(nm), 0) << "nm failed on " VELA_DLL_PATH;
  return names;
}

// A versioned symbol reads "name@VERSION" or "name@@VERSION".
std::string WithoutVersion(const std::string& symbol) { return symbol.substr(0, symbol.find('@')); }

// The header's code alone: comments and preprocessor lines (with their
// continuations) become blanks, so that neither a remark nor the VELA_API
// macro itself reads as a declaration.
std::string CodeOf(const std::string& source) {
  std::string code;
  bool lineStart = true;
  for (std::size_t i = 0; i < source.size();) {
    if (source.compare(i, 2, "/*") == 0) {
      const auto end = source.find("*/", i + 2);
      i = end == std::string::npos ? source.size() : end + 2;
      code += ' ';
    } else if (source.compare(i, 2, "//") == 0 || (lineStart && source[i] == '#')) {
      while (i < source.size() && !(source[i] == '\n' && source[i - 1] != '\\')) ++i;
    } else {
      if (source[i] == '\n') lineStart = true;
      else if (!std::isspace(static_cast<unsigned char>(source[i]))) lineStart = false;
      code += source[i++];
    }
  }
  return code;
}

bool IsIdentifierChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Every function name the header declares with VELA_API: the identifier just
// before the first "(" that follows the macro.
NameSet HeaderExports() {
  std::ifstream file(VELA_DLL_HEADER);
  EXPECT_TRUE(file) << "cannot read " VELA_DLL_HEADER;
  const std::string code =
      CodeOf(std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()));
  NameSet names;
  const std::string macro = "VELA_API";
  for (auto at = code.find(macro); at != std::string::npos; at = code.find(macro, at + macro.size())) {
    if (at > 0 && IsIdentifierChar(code[at - 1])) continue;
    if (IsIdentifierChar(code[at + macro.size()])) continue;
    auto end = code.find('(', at);
    if (end == std::string::npos) break;
    while (end > at && std::isspace(static_cast<unsigned char>(code[end - 1]))) --end;
    auto begin = end;
    while (begin > at && IsIdentifierChar(code[begin - 1])) --begin;
    names.insert(code.substr(begin, end - begin));
  }
  return names;
}

// Every export the header declares must exist in the library.
NameSet ExportsThatMustBeDefined() { return HeaderExports(); }

std::string Listed(const std::vector<std::string>& names) {
  std::string text;
  for (const auto& name : names) text += "\n  " + name;
  return text;
}

std::vector<std::string> Missing(const NameSet& wanted, const NameSet& present) {
  std::vector<std::string> missing;
  for (const auto& name : wanted)
    if (!present.count(name)) missing.push_back(name);
  return missing;
}

}  // namespace

TEST(ExportList, LibraryExportsOnlyVelaNames) {
  const NameSet symbols = DefinedDynamicSymbols();
  ASSERT_FALSE(symbols.empty()) << "nm found no defined symbols in " VELA_DLL_PATH;
  std::vector<std::string> foreign;
  for (const auto& symbol : symbols)
    if (symbol.rfind("Vela_", 0) != 0) foreign.push_back(symbol);
  EXPECT_TRUE(foreign.empty()) << "exported without the Vela_ prefix:" << Listed(foreign);
}

TEST(ExportList, EveryExportIsDeclaredInTheHeader) {
  NameSet exported;
  for (const auto& symbol : DefinedDynamicSymbols()) exported.insert(WithoutVersion(symbol));
  const auto undeclared = Missing(exported, HeaderExports());
  EXPECT_TRUE(undeclared.empty()) << "exported but not declared in VelaDll.h:" << Listed(undeclared);
}

TEST(ExportList, HeaderDeclaresExactlyTheInterface) {
  const NameSet declared = HeaderExports();
  const NameSet interface = Interface();
  const auto undeclared = Missing(interface, declared);
  const auto extra = Missing(declared, interface);
  EXPECT_TRUE(undeclared.empty()) << "not declared in VelaDll.h:" << Listed(undeclared);
  EXPECT_TRUE(extra.empty()) << "declared in VelaDll.h but not part of the interface:" << Listed(extra);
}

TEST(ExportList, BuiltExportsAreDefined) {
  NameSet exported;
  for (const auto& symbol : DefinedDynamicSymbols()) exported.insert(WithoutVersion(symbol));
  const auto undefined = Missing(ExportsThatMustBeDefined(), exported);
  EXPECT_TRUE(undefined.empty()) << "declared but not exported by libVelaDll.so:" << Listed(undefined);
}

TEST(ExportList, LibraryExportsExactlyTheInterface) {
  NameSet exported;
  for (const auto& symbol : DefinedDynamicSymbols()) exported.insert(WithoutVersion(symbol));
  const NameSet interface = Interface();
  const auto missing = Missing(interface, exported);
  const auto extra = Missing(exported, interface);
  EXPECT_TRUE(missing.empty()) << "not exported by libVelaDll.so:" << Listed(missing);
  EXPECT_TRUE(extra.empty()) << "exported beyond the interface:" << Listed(extra);
}
