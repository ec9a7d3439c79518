/*
 * Fills the address boxes from the controller and sends them back after testing them. Apply tests
 * the connection, then address and gateway, then the mask, and the first failure returns before
 * anything is sent. The restart is offered only once the controller has taken the record.
 */
#include "ServerIpSetLogic.h"

#include <optional>

#include "CWindowManager.h"
#include "DialogFields.h"
#include "DialogTexts.h"
#include "GlobalHelpers.h"
#include "LibraryRecords.h"
#include "ShellServices.h"
#include "VelaDll.h"

namespace {

constexpr unsigned kIllegalAddressText = 231;
constexpr unsigned kRestartAfterIpText = 524;
constexpr unsigned kBadMaskText = 525;

bool IsOfferedMask(const std::wstring& mask) {
  return mask == L"255.255.255.0" || mask == L"255.255.0.0" || mask == L"255.0.0.0";
}

}  // namespace

void ServerIpSetLogic::Init() {
  S_SERVER_IP address{};
  if (!Vela_GetServerIpAddr(&address)) return;
  ip = AddressForBox(FieldText(address.IP));
  gateway = AddressForBox(FieldText(address.Gateway));
  mask = AddressForBox(FieldText(address.Mask));
}

bool ServerIpSetLogic::Apply() {
  if (!RequireConnection()) return false;
  // Blank boxes read 0.0.0.0, which would leave the restarted controller unreachable.
  if (ip.empty() || gateway.empty() || !IsValidIpAddress(ip) || !IsValidIpAddress(gateway) || ParseDottedIp(ip) == 0) {
    Shell().ShowMessageBox(LoadResString(kIllegalAddressText), MessageIcon::Error);
    return false;
  }
  // From here on the text that CheckAddressBox gives back is compared and sent, not the mask field
  // itself.
  const std::optional<std::wstring> maskText = CheckAddressBox(mask);
  if (!maskText) return false;
  if (!IsOfferedMask(*maskText)) {
    Shell().ShowMessageBox(LoadResString(kBadMaskText), MessageIcon::None);
    return false;
  }
  S_SERVER_IP address{};
  SetFieldText(address.IP, ip);
  SetFieldText(address.Gateway, gateway);
  SetFieldText(address.Mask, *maskText);
  if (!Vela_SetServerIpAddr(address)) {
    Shell().ShowMessageBox(RefusalText(kSettingsRefusedText), MessageIcon::Error);
    return false;
  }
  // The settings are already accepted, so a No still ends the dialog and only leaves out the
  // restart.
  if (Shell().AskYesNo(LoadResString(kRestartAfterIpText), MessageIcon::Question)) TheWindowManager().PowerOn();
  return true;
}
